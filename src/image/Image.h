// The in-memory raster: four bytes per pixel (red, green, blue, alpha), rows
// from the top with no gaps, read and written as 0xAARRGGBB colour integers.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "image/ImageBuffer.h"
#include "image/ImageType.h"
#include "image/Rectangle.h"
#include "image/UInt8Array.h"

class Image;

// The pixel work of DATA images. Callers have checked that the image has a
// buffer and that the coordinates lie inside it.
struct ImageDataUtil {
    static std::int32_t getPixel32(const Image& image, int x, int y);
    static void setPixel32(Image& image, int x, int y, std::int32_t color);
    static void fillRect(Image& image, const Rectangle& rect, std::int32_t color);

    // The four bytes of a colour in memory order as one word.
    static std::uint32_t pixelWord(std::int32_t color, bool transparent);
    static void fillWords(std::uint8_t* bytes, std::size_t count, std::uint32_t word);
};

class Image {
public:
    // An absent colour leaves the new pixels alone; a colour of 0 fills them
    // with transparent black. An absent type takes defaultImageType().
    // Throws Error when width x height x 4 bytes do not fit a signed 32-bit count,
    // when the memory cannot be had, or when a given buffer is too small for
    // the offsets and size asked for.
    explicit Image(std::shared_ptr<ImageBuffer> buffer = nullptr, int offsetX = 0, int offsetY = 0, int width = 0,
                   int height = 0, std::optional<std::int32_t> color = std::nullopt,
                   std::optional<ImageType> type = std::nullopt);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Coordinates outside the image read 0 and write nothing.
    std::int32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::int32_t color);
    // Clips rect in place to the image, then fills what is left.
    void fillRect(Rectangle& rect, std::int32_t color);

    Rectangle get_rect() const { return Rectangle(0, 0, width, height); }
    std::shared_ptr<UInt8Array> get_data() const { return buffer ? buffer->data : nullptr; }
    bool get_transparent() const { return buffer && buffer->transparent; }
    bool set_transparent(bool value);
    bool get_premultiplied() const { return buffer && buffer->premultiplied; }
    bool get_powerOfTwo() const;
    // The platform's source object for the pixels, or null where there is
    // none. On a web page a CANVAS image is a canvas element as well as its
    // bytes: the handle of that element (frame/PageElements.h), made when
    // first asked for, which shows the bytes as they are now: when the image
    // is dirty it takes them over with one copy and the image is clean again.
    // Elsewhere, and for the other kinds, there is none.
    const void* get_src();

    const std::shared_ptr<ImageBuffer> buffer;
    bool dirty = false;
    const int height;
    const int offsetX;
    const int offsetY;
    const ImageType type;
    const int width;

    // Whether images of the kind hold their pixels in a buffer: DATA images
    // everywhere, and CANVAS ones on a web page, where their canvas element
    // shows what the buffer holds.
    static bool holdsPixels(ImageType kind);

private:
    int srcElement_ = 0;

    struct Parts;
    Image(Parts parts, std::optional<std::int32_t> color);
    static std::shared_ptr<ImageBuffer> createBuffer(int width, int height, bool filled);

    bool holds(int x, int y) const { return buffer && x >= 0 && y >= 0 && x < width && y < height; }

    friend struct ImageDataUtil;
    std::uint8_t* pixelAt(int x, int y) const {
        const std::size_t row = static_cast<std::size_t>(y + offsetY);
        const std::size_t column = static_cast<std::size_t>(x + offsetX);
        return buffer->data->bytes() + (row * static_cast<std::size_t>(buffer->width) + column) * 4;
    }
};

inline std::uint32_t ImageDataUtil::pixelWord(std::int32_t color, bool transparent) {
    const auto argb = static_cast<std::uint32_t>(color);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                   static_cast<std::uint8_t>(argb), transparent ? static_cast<std::uint8_t>(argb >> 24)
                                                                                : std::uint8_t{255}};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

inline std::int32_t ImageDataUtil::getPixel32(const Image& image, int x, int y) {
    const std::uint8_t* p = image.pixelAt(x, y);
    const std::uint32_t alpha = image.buffer->transparent ? p[3] : 255u;
    return static_cast<std::int32_t>(alpha << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
}

inline void ImageDataUtil::setPixel32(Image& image, int x, int y, std::int32_t color) {
    const std::uint32_t word = pixelWord(color, image.buffer->transparent);
    std::memcpy(image.pixelAt(x, y), &word, 4);
    image.dirty = true;
}

inline void ImageDataUtil::fillWords(std::uint8_t* bytes, std::size_t count, std::uint32_t word) {
    for (std::size_t i = 0; i < count; ++i) std::memcpy(bytes + i * 4, &word, 4);
}

inline void ImageDataUtil::fillRect(Image& image, const Rectangle& rect, std::int32_t color) {
    const ImageBuffer& buffer = *image.buffer;
    const std::uint32_t word = pixelWord(color, buffer.transparent);
    if (rect.x == 0 && rect.y == 0 && rect.width == buffer.width && rect.height == buffer.height &&
        image.offsetX == 0 && image.offsetY == 0) {
        fillWords(buffer.data->bytes(), static_cast<std::size_t>(buffer.width) * static_cast<std::size_t>(buffer.height), word);
    } else {
        // The clipped rectangle lies inside the image; the clamps only guard
        // against rounding at the far edge.
        const auto firstRow = std::max<std::int64_t>(static_cast<std::int64_t>(rect.y + image.offsetY), image.offsetY);
        const auto endRow = std::min<std::int64_t>(static_cast<std::int64_t>(rect.get_bottom() + image.offsetY),
                                                   std::int64_t{image.offsetY} + image.height);
        const auto firstColumn = std::max<std::int64_t>(static_cast<std::int64_t>(rect.x + image.offsetX), image.offsetX);
        const auto endColumn = std::min<std::int64_t>(static_cast<std::int64_t>(rect.get_right() + image.offsetX),
                                                      std::int64_t{image.offsetX} + image.width);
        if (firstColumn < endColumn) {
            for (std::int64_t row = firstRow; row < endRow; ++row) {
                const auto start = static_cast<std::size_t>(row) * static_cast<std::size_t>(buffer.width) +
                                   static_cast<std::size_t>(firstColumn);
                fillWords(buffer.data->bytes() + start * 4, static_cast<std::size_t>(endColumn - firstColumn), word);
            }
        }
    }
    image.dirty = true;
}

inline std::int32_t Image::getPixel32(int x, int y) const {
    return holds(x, y) ? ImageDataUtil::getPixel32(*this, x, y) : 0;
}

inline void Image::setPixel32(int x, int y, std::int32_t color) {
    if (holds(x, y)) ImageDataUtil::setPixel32(*this, x, y, color);
}

inline void Image::fillRect(Rectangle& rect, std::int32_t color) {
    if (rect.x < 0) {
        rect.width = rect.x + rect.width;
        rect.x = 0;
        if (rect.width <= 0) return;
    }
    if (rect.y < 0) {
        rect.height = rect.y + rect.height;
        rect.y = 0;
        if (rect.height <= 0) return;
    }
    if (rect.x + rect.width >= width) {
        rect.width -= rect.x + rect.width - width;
        if (rect.width <= 0) return;
    }
    if (rect.y + rect.height >= height) {
        rect.height -= rect.y + rect.height - height;
        if (rect.height <= 0) return;
    }
    if (!buffer) return;
    // NaN or infinite edges clip to nothing rather than to an index.
    if (!(std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height)))
        return;
    ImageDataUtil::fillRect(*this, rect, color);
}
