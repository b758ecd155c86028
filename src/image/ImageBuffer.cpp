#include "image/ImageBuffer.h"

#include <utility>

ImageBuffer::ImageBuffer(std::shared_ptr<UInt8Array> data, int width, int height, int bitsPerPixel)
    : bitsPerPixel(bitsPerPixel), data(std::move(data)), height(height), width(width) {}
