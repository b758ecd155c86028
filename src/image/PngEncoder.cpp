#include "image/PngEncoder.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

void appendTo(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int width, int height, std::size_t stride) {
    // The encoder keeps every row, and its filter byte, in one int-sized
    // buffer. Counted in 64 bits, which a 32-bit size_t would wrap.
    const std::uint64_t rowBytes = std::uint64_t(width < 0 ? 0 : width) * 4;
    if (width <= 0 || height <= 0 || stride < rowBytes ||
        (rowBytes + 1) * std::uint64_t(height) > std::uint64_t(std::numeric_limits<int>::max() / 2) ||
        stride > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::invalid_argument("a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels cannot be written");
    }
    // Filter 0 for every row, rather than the encoder's guess per row.
    stbi_write_force_png_filter = 0;
    std::vector<std::uint8_t> out;
    if (stbi_write_png_to_func(&appendTo, &out, width, height, 4, rgba, static_cast<int>(stride)) == 0) {
        throw std::bad_alloc();
    }
    return out;
}
