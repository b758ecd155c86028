#pragma once

#include <memory>

#include "image/UInt8Array.h"

struct ImageBuffer {
    explicit ImageBuffer(std::shared_ptr<UInt8Array> data = nullptr, int width = 0, int height = 0, int bitsPerPixel = 4);

    int bitsPerPixel;
    const std::shared_ptr<UInt8Array> data;
    const int height;
    bool premultiplied = false;
    bool transparent = true;
    const int width;
};
