#include "ViewTransform.h"

#include "Matrix4.h"

std::array<float, 16> ViewTransform::matrix(int width, int height) const {
    // The surface seen in image pixels: surface pixel p shows image point
    // (p - offset) / scale, so each texel spans exactly `scale` pixels.
    const double k = scale;
    return Matrix4::createOrtho(-offsetX / k, (width - offsetX) / k, (height - offsetY) / k, -offsetY / k, -1000,
                                1000);
}
