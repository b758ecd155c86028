#pragma once

#include <string>

// The payload of a CANVAS render context: a 2D drawing context of a canvas,
// reduced to what the system calls. Images are handed over as their platform
// source handle (Image::get_src()).
class CanvasRenderContext {
public:
    virtual ~CanvasRenderContext() = default;

    // A CSS colour, e.g. "#FF336699"; used by the next fill.
    std::string fillStyle;

    virtual void fillRect(double x, double y, double width, double height) = 0;
    virtual void drawImage(const void* image, double x, double y, double width, double height) = 0;
};
