// The program's icon: a small maze carved by the maze's own carve, drawn in
// the program's two colours at each size desktops ask for, and its PNG and
// Windows icon (.ico) encodings.
#pragma once

#include <cstdint>
#include <vector>

namespace mazeicon {

// The sizes, in pixels a side, of the icon family.
inline constexpr int SIZES[] = {16, 24, 32, 48, 64, 128, 256};

// The same 15 x 15 pixel maze (7 x 7 cells) at every size, each maze pixel
// drawn as a scale x scale square; the square is centred (`offset` pixels
// from the left and top) and the pixels around it are wall.
struct Layout {
    int mazeSide = 0;
    int scale = 0;
    int offset = 0;
};
Layout layoutFor(int size);

// Straight RGBA, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The icon at `size` pixels a side. Every size shows the same maze, and
// every build the same one: the carve draws from a source of a fixed seed,
// so packages built twice from the same sources are alike.
Picture draw(int size);

// An 8-bit RGBA PNG, its rows unfiltered.
std::vector<std::uint8_t> encodePng(const Picture& picture);

// A Windows icon file holding the pictures (each at most 256 a side) in the
// order given: 256-pixel ones as PNG, smaller ones as 32-bit DIBs, which
// every Windows version reads.
std::vector<std::uint8_t> encodeIco(const std::vector<Picture>& pictures);

}  // namespace mazeicon
