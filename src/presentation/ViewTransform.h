// How the image lies on the drawing surface: each texel a square of `scale`
// whole pixels, the image's top-left corner at pixel (offsetX, offsetY). The
// default is the image at the top-left, one texel per pixel.
#pragma once

#include <array>

struct ViewTransform {
    int scale = 1;
    int offsetX = 0;
    int offsetY = 0;

    // The projection from image pixels to a width × height surface, y downwards,
    // column-major for uniformMatrix4fv.
    std::array<float, 16> matrix(int width, int height) const;
};
