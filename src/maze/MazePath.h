// The way through a maze: the passage from cell (1, 1) to the bottom-right
// cell, for the caller to draw over the maze and take away again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/Image.h"
#include "maze/PixelRect.h"

class MazePath {
public:
    // The path through the passages of `image` (pixels that read as
    // ImageExtended::FG_COLOR) from cell (1, 1) to the cell with the largest
    // odd x <= width - 2 and the largest odd y <= height - 2. It moves from
    // cell to cell (pixels with odd x and odd y) through the pixel between
    // them. In a perfect maze it is the only such path; in any other image it
    // is one of them, and visits no cell twice. Empty when there is none: the
    // image is narrower or lower than 3 pixels or holds no pixels, an end is
    // not a passage, or nothing joins them.
    //
    // Besides the path it needs one byte for every cell: a sixteenth of the
    // image's bytes.
    static MazePath find(const Image& image);

    bool empty() const { return !found; }
    // The cells on the path, ends included, and all its pixels: the cells and
    // the pixels between them.
    std::int64_t cells() const { return found ? static_cast<std::int64_t>(moves.size()) + 1 : 0; }
    std::int64_t pixels() const { return found ? 2 * static_cast<std::int64_t>(moves.size()) + 1 : 0; }
    // The smallest rectangle holding the path.
    const PixelRect& bounds() const { return box; }

    // Calls visit(x, y) for each of the path's pixels in order, from (1, 1)
    // to the end.
    template <class Visit>
    void forEachPixel(Visit&& visit) const {
        if (!found) return;
        int x = 1;
        int y = 1;
        visit(x, y);
        for (const std::uint8_t move : moves) {
            for (int half = 0; half < 2; ++half) {
                x += STEP_X[move];
                y += STEP_Y[move];
                visit(x, y);
            }
        }
    }

    // Paints the path's pixels in `color` into the image it was found in (or
    // one of the same size), and answers the rectangle painted: bounds().
    // Paints nothing into an image the path does not fit.
    PixelRect paint(Image& image, std::int32_t color) const;
    // Paints them back as passages.
    PixelRect restore(Image& image) const;

private:
    // A move's direction: towards smaller x, larger y, larger x, smaller y.
    static constexpr int STEP_X[4] = {-1, 0, 1, 0};
    static constexpr int STEP_Y[4] = {0, 1, 0, -1};

    bool found = false;
    std::vector<std::uint8_t> moves;  // from cell to cell, from (1, 1) on
    PixelRect box;
};
