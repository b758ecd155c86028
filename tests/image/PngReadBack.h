// Reads a PNG back with a decoder that shares no code with the encoder under
// test, for the tests of what the program writes.
#pragma once

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The PNG's pixels as RGBA rows, and its size; empty when it is no PNG.
inline std::vector<std::uint8_t> readPngBack(const std::vector<std::uint8_t>& png, int& width, int& height) {
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (!pixels) return {};
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return rgba;
}
