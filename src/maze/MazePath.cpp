#include "maze/MazePath.h"

#include <algorithm>
#include <cstring>

#include "maze/ImageExtended.h"

namespace {

constexpr unsigned opposite(unsigned dir) { return dir ^ 2; }

// A cell's byte while searching: whether the search has been there, and the
// direction back to the cell it came from. The map is framed by entries that
// read as seen, a column between rows and a row above and below, so a step
// off the grid needs no bounds test.
constexpr std::uint8_t SEEN = 4;
constexpr std::uint8_t BACK_MASK = 3;

// Directions in the order they are tried: towards the end, which lies right
// and down, first. RANK[d] is where d comes in ORDER.
constexpr unsigned ORDER[4] = {2, 1, 0, 3};
constexpr unsigned RANK[4] = {2, 1, 0, 3};

// Reads pixels as passage or not, as getPixel32 compares them with
// FG_COLOR: the alpha byte of a buffer that is not transparent reads as 255.
class Passages {
public:
    explicit Passages(const Image& image)
        : mask(image.buffer->transparent ? 0xFFFFFFFFu : ImageDataUtil::pixelWord(0x00FFFFFF, true)),
          passage(ImageDataUtil::pixelWord(ImageExtended::FG_COLOR, true) & mask) {}
    bool at(const std::uint8_t* pixel) const {
        std::uint32_t word;
        std::memcpy(&word, pixel, 4);
        return (word & mask) == passage;
    }

private:
    std::uint32_t mask;
    std::uint32_t passage;
};

std::uint8_t* pixelAt(const Image& image, int x, int y) {
    const ImageBuffer& buffer = *image.buffer;
    return buffer.data->bytes() + ((static_cast<std::size_t>(y) + static_cast<std::size_t>(image.offsetY)) *
                                       static_cast<std::size_t>(buffer.width) +
                                   static_cast<std::size_t>(x) + static_cast<std::size_t>(image.offsetX)) *
                                      4;
}

}  // namespace

// A depth-first search over the cells that keeps, for each cell it reaches,
// only the direction back: it backs out of a dead end along those, so it
// needs no stack, and the path is read backwards from the end along them.
MazePath MazePath::find(const Image& image) {
    MazePath path;
    const int width = image.width;
    const int height = image.height;
    if (!image.buffer || width < 3 || height < 3) return path;
    const int endX = width - 2 - (width & 1 ? 0 : 1);
    const int endY = height - 2 - (height & 1 ? 0 : 1);
    const Passages passages(image);
    std::uint8_t* const startPixel = pixelAt(image, 1, 1);
    if (!passages.at(startPixel) || !passages.at(pixelAt(image, endX, endY))) return path;

    // Every pixel with odd x and odd y is a cell: the path may pass through
    // the column or row of them that an even width or height has beyond the end.
    const auto columns = static_cast<std::size_t>(width / 2);
    const auto rows = static_cast<std::size_t>(height / 2);
    const std::size_t stride = columns + 1;
    std::vector<std::uint8_t> map(stride * (rows + 2) + 1, SEEN);
    for (std::size_t row = 0; row < rows; ++row) std::memset(map.data() + (row + 1) * stride, 0, columns);
    const auto entryOf = [&](int x, int y) {
        return map.data() + (static_cast<std::size_t>(y / 2) + 1) * stride + static_cast<std::size_t>(x / 2);
    };
    std::uint8_t* const start = entryOf(1, 1);
    std::uint8_t* const end = entryOf(endX, endY);
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(image.buffer->width) * 4;
    const std::ptrdiff_t pixelStep[4] = {-4, rowBytes, 4, -rowBytes};
    const auto entryRow = static_cast<std::ptrdiff_t>(stride);
    const std::ptrdiff_t entryStep[4] = {-1, entryRow, 1, -entryRow};

    std::uint8_t* at = start;
    std::uint8_t* pixel = startPixel;
    *at = SEEN;
    unsigned next = 0;  // the place in ORDER of the next direction to try
    while (at != end) {
        for (; next < 4; ++next) {
            const unsigned dir = ORDER[next];
            std::uint8_t* const neighbour = at + entryStep[dir];
            if (*neighbour != 0) continue;
            // Only now is the neighbour known to be a cell of the image, and
            // the pixel between a pixel of it.
            std::uint8_t* const wall = pixel + pixelStep[dir];
            if (!passages.at(wall) || !passages.at(wall + pixelStep[dir])) continue;
            *neighbour = static_cast<std::uint8_t>(SEEN | opposite(dir));
            at = neighbour;
            pixel = wall + pixelStep[dir];
            break;
        }
        if (next < 4) {
            next = 0;
            continue;
        }
        // Every direction tried: back to where the cell was reached from.
        if (at == start) return path;
        const unsigned back = *at & BACK_MASK;
        at += entryStep[back];
        pixel += 2 * pixelStep[back];
        next = RANK[opposite(back)] + 1;
    }

    std::size_t length = 0;
    for (const std::uint8_t* cell = end; cell != start; cell += entryStep[*cell & BACK_MASK]) ++length;
    path.moves.resize(length);
    int x = endX;
    int y = endY;
    int left = x;
    int right = x;
    int top = y;
    int bottom = y;
    for (const std::uint8_t* cell = end; cell != start;) {
        const unsigned back = *cell & BACK_MASK;
        path.moves[--length] = static_cast<std::uint8_t>(opposite(back));
        cell += entryStep[back];
        x += 2 * STEP_X[back];
        y += 2 * STEP_Y[back];
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    path.found = true;
    path.box = PixelRect::spanning(left, top, right, bottom);
    return path;
}

PixelRect MazePath::paint(Image& image, std::int32_t color) const {
    if (!found || !image.buffer || box.x + box.width > image.width || box.y + box.height > image.height) return {};
    const std::uint32_t word = ImageDataUtil::pixelWord(color, image.buffer->transparent);
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(image.buffer->width) * 4;
    const std::ptrdiff_t pixelStep[4] = {-4, rowBytes, 4, -rowBytes};
    std::uint8_t* pixel = pixelAt(image, 1, 1);
    std::memcpy(pixel, &word, 4);
    for (const std::uint8_t move : moves) {
        pixel += pixelStep[move];
        std::memcpy(pixel, &word, 4);
        pixel += pixelStep[move];
        std::memcpy(pixel, &word, 4);
    }
    image.dirty = true;
    return box;
}

PixelRect MazePath::restore(Image& image) const { return paint(image, ImageExtended::FG_COLOR); }
