#include "image/PngEncoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Decoded by another reader than the encoder's own code.
Bytes decode(const Bytes& png, int& width, int& height) {
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (!pixels) return {};
    Bytes rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return rgba;
}

TEST(PngEncoder, WritesTheRowsOfItsRectangleAndNothingBeside) {
    // 3 x 2 pixels inside rows of 5, each byte its own value, alpha included.
    constexpr int STRIDE = 5 * 4;
    Bytes source(STRIDE * 2);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 7 + 1);
    int width = 0, height = 0;
    const Bytes decoded = decode(encodePng(source.data(), 3, 2, STRIDE), width, height);
    ASSERT_EQ(width, 3);
    ASSERT_EQ(height, 2);
    Bytes expected(source.begin(), source.begin() + 12);
    expected.insert(expected.end(), source.begin() + STRIDE, source.begin() + STRIDE + 12);
    EXPECT_EQ(decoded, expected);
}

TEST(PngEncoder, TheSamePixelsGiveTheSameBytes) {
    const Bytes pixels(64 * 48 * 4, 0x5A);
    EXPECT_EQ(encodePng(pixels.data(), 64, 48, 64 * 4), encodePng(pixels.data(), 64, 48, 64 * 4));
}

TEST(PngEncoder, RefusesPicturesItCannotWrite) {
    const Bytes pixels(16, 0);
    struct Case {
        int width, height;
        std::size_t stride;
    };
    for (const Case& c : {Case{0, 1, 4}, Case{1, 0, 4}, Case{-1, 1, 4}, Case{2, 1, 4}, Case{1 << 16, 1 << 16, 1u << 18}}) {
        EXPECT_THROW(encodePng(pixels.data(), c.width, c.height, c.stride), std::invalid_argument)
            << c.width << " x " << c.height << ", rows " << c.stride << " bytes apart";
    }
}

}  // namespace
