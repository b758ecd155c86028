// PNG files of straight RGBA pixels: the program's icon at build time, and a
// picture the user keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An 8-bit RGBA PNG of width x height pixels read from `rgba`, rows from the
// top, each `stride` bytes apart. Rows are stored unfiltered: the same pixels
// always give the same bytes. Throws std::invalid_argument for an empty or
// oversized picture and std::bad_alloc when the encoder runs out of memory.
std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int width, int height, std::size_t stride);
