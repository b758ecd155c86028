#include "image/Image.h"

#include "frame/Error.h"
#include "frame/PageElements.h"

#include <climits>
#include <new>
#include <string>
#include <utility>

struct Image::Parts {
    std::shared_ptr<ImageBuffer> buffer;
    int offsetX;
    int offsetY;
    int width;
    int height;
    ImageType type;
    bool created;
};

namespace {

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Pixel access indexes the buffer without further checks, so an adopted buffer
// must cover every pixel the image can address.
void checkFits(const ImageBuffer& buffer, int offsetX, int offsetY, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const auto needed = std::int64_t{buffer.width} * buffer.height * 4;
    const std::int64_t held = buffer.data ? buffer.data->length : 0;
    if (offsetX < 0 || offsetY < 0 || std::int64_t{offsetX} + width > buffer.width ||
        std::int64_t{offsetY} + height > buffer.height || held < needed)
        throw Error("Image of " + sizeText(width, height) + " at (" + std::to_string(offsetX) + ", " +
                    std::to_string(offsetY) + ") does not fit its buffer of " + sizeText(buffer.width, buffer.height) +
                    " holding " + std::to_string(held) + " bytes");
}

}  // namespace

Image::Image(std::shared_ptr<ImageBuffer> buffer, int offsetX, int offsetY, int width, int height,
             std::optional<std::int32_t> color, std::optional<ImageType> type)
    : Image(
          [&] {
              Parts parts{std::move(buffer), offsetX, offsetY, width, height, type ? *type : defaultImageType(), false};
              if (parts.buffer) {
                  if (parts.width == 0) parts.width = parts.buffer->width;
                  if (parts.height == 0) parts.height = parts.buffer->height;
                  checkFits(*parts.buffer, parts.offsetX, parts.offsetY, parts.width, parts.height);
              } else if (parts.width > 0 && parts.height > 0 && holdsPixels(parts.type)) {
                  parts.buffer = createBuffer(parts.width, parts.height, color.has_value());
                  parts.created = true;
              }
              return parts;
          }(),
          color) {}

Image::Image(Parts parts, std::optional<std::int32_t> color)
    : buffer(std::move(parts.buffer)),
      height(parts.height),
      offsetX(parts.offsetX),
      offsetY(parts.offsetY),
      type(parts.type),
      width(parts.width) {
    // An adopted buffer keeps its pixels; only a new one is filled.
    if (parts.created && color) {
        Rectangle whole(0, 0, width, height);
        fillRect(whole, *color);
    }
}

std::shared_ptr<ImageBuffer> Image::createBuffer(int width, int height, bool filled) {
    const auto bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    if (bytes > static_cast<std::uint64_t>(INT_MAX))
        throw Error("Image of " + sizeText(width, height) + " needs " + std::to_string(bytes) + " bytes, more than the " +
                    std::to_string(INT_MAX) + " an image can hold");
    try {
        const int length = static_cast<int>(bytes);
        auto data = filled ? std::shared_ptr<UInt8Array>(new UInt8Array(length, UInt8Array::Unfilled{}))
                           : std::make_shared<UInt8Array>(length);
        return std::make_shared<ImageBuffer>(std::move(data), width, height);
    } catch (const std::bad_alloc&) {
        throw Error("Out of memory for an image of " + sizeText(width, height) + " (" + std::to_string(bytes) +
                    " bytes)");
    }
}

bool Image::set_transparent(bool value) {
    if (buffer) buffer->transparent = value;
    return value;
}

bool Image::get_powerOfTwo() const {
    const auto isPowerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    return buffer && isPowerOfTwo(buffer->width) && isPowerOfTwo(buffer->height);
}

Image::~Image() {
    if (srcElement_ != 0) pageElements::release(srcElement_);
}

bool Image::holdsPixels(ImageType kind) {
    return kind == ImageType::DATA || (kind == ImageType::CANVAS && pageElements::supported());
}

const void* Image::get_src() {
    if (type != ImageType::CANVAS || !buffer) return nullptr;
    if (srcElement_ == 0) {
        srcElement_ = pageElements::createCanvas(width, height);
        if (srcElement_ == 0) return nullptr;
        dirty = true;
    }
    if (dirty) {
        pageElements::putPixels(srcElement_, buffer->data->bytes(), buffer->width, buffer->height, offsetX, offsetY,
                                width, height);
        dirty = false;
    }
    return pageElements::handleOf(srcElement_);
}
