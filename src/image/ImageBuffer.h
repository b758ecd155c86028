#pragma once

#include <memory>

#include "image/UInt8Array.h"

struct ImageBuffer {
    // Red, green, blue and alpha, a byte each.
    static constexpr int BYTES_PER_PIXEL = 4;

    explicit ImageBuffer(std::shared_ptr<UInt8Array> data = nullptr, int width = 0, int height = 0,
                         int bitsPerPixel = BYTES_PER_PIXEL);

    // Despite its name, bytes: BYTES_PER_PIXEL unless given. Nothing reads it.
    int bitsPerPixel;
    const std::shared_ptr<UInt8Array> data;
    const int height;
    bool premultiplied = false;
    bool transparent = true;
    const int width;
};
