// The randomized depth-first search behind ImageExtended's carving
// operations, written once over the source of random numbers so that the
// program runs it on the process-wide source and tests on numbers of their own.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "maze/Image.h"
#include "maze/RandomSource.h"

namespace carving {

enum class Form {
    LABYRINTH,  // recursive: every cell draws until its directions run out
    INSET,      // the same, never entering row 0 or column 0
    ITER,       // stops the moment the last cell is carved
};

constexpr std::int32_t FG_COLOR = static_cast<std::int32_t>(0xFF000000u);

// A cell's direction list as a bit set: bit d stands for the pair at positions
// 2d and 2d + 1 of the fresh list (towards smaller x, larger y, larger x,
// smaller y). Removing a pair keeps the others in order, so the k-th pair
// still in the list is the k-th set bit.
constexpr unsigned ALL_DIRECTIONS = 0xF;
constexpr int DX[4] = {-2, 0, 2, 0};
constexpr int DY[4] = {0, 2, 0, -2};

constexpr std::array<std::uint8_t, 16> PAIRS_LEFT = [] {
    std::array<std::uint8_t, 16> table{};
    for (unsigned set = 0; set < 16; ++set)
        for (unsigned d = 0; d < 4; ++d) table[set] = static_cast<std::uint8_t>(table[set] + (set >> d & 1));
    return table;
}();

constexpr std::array<std::array<std::uint8_t, 4>, 16> NTH_PAIR = [] {
    std::array<std::array<std::uint8_t, 4>, 16> table{};
    for (unsigned set = 0; set < 16; ++set) {
        unsigned k = 0;
        for (unsigned d = 0; d < 4; ++d)
            if (set >> d & 1) table[set][k++] = static_cast<std::uint8_t>(d);
    }
    return table;
}();

// Chooses pair k out of the `pairs` still in a list from one random number
// r: k = floor(r * n * 0.5) for a list of n = 2 * pairs entries.
template <class Source>
class Picker {
public:
    explicit Picker(Source& source) : source(source) {}

    int operator()(int pairs) {
        const double k = std::floor(source.next() * (pairs * 2) * 0.5);
        // A scripted source may stray outside [0, 1); the pick must not.
        return k < 0 ? 0 : k >= pairs ? pairs - 1 : static_cast<int>(k);
    }

private:
    Source& source;
};

// The process-wide source's numbers are u * 2^-32 for a 32-bit u, so the
// same floor is (u * pairs) >> 32, exactly, with no double arithmetic.
template <>
class Picker<RandomSource> {
public:
    explicit Picker(RandomSource& source) : source(source), next(source.unread()), end(source.blockEnd()) {}
    ~Picker() { source.consumedUpTo(next); }
    Picker(const Picker&) = delete;
    Picker& operator=(const Picker&) = delete;

    int operator()(int pairs) {
        if (next == end) next = source.refill();
        return static_cast<int>(std::uint64_t{*next++} * static_cast<unsigned>(pairs) >> 32);
    }

private:
    RandomSource& source;
    const std::uint32_t* next;
    const std::uint32_t* end;
};

// Cells waiting to resume, each as one word: grid column, grid row and the
// directions it has left. Chunks are kept until the search ends, so a path
// that grows and shrinks around a chunk edge does not allocate again.
class CellStack {
public:
    static constexpr std::size_t CHUNK = std::size_t{1} << 16;

    static std::uint64_t pack(std::uint32_t column, std::uint32_t row, unsigned directions) {
        return std::uint64_t{column} << 34 | std::uint64_t{row} << 4 | directions;
    }
    static std::uint32_t column(std::uint64_t cell) { return static_cast<std::uint32_t>(cell >> 34); }
    static std::uint32_t row(std::uint64_t cell) { return static_cast<std::uint32_t>(cell >> 4) & 0x3FFFFFFFu; }
    static unsigned directions(std::uint64_t cell) { return static_cast<unsigned>(cell) & ALL_DIRECTIONS; }

    // The hot loop keeps top, begin and end in locals and calls these only at
    // chunk edges.
    std::uint64_t* nextChunk() {
        if (chunks.empty() || current + 1 == chunks.size()) {
            chunks.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(CHUNK));
            current = chunks.size() - 1;
        } else {
            ++current;
        }
        return chunks[current].get();
    }
    std::uint64_t* previousChunk() { return chunks[--current].get(); }
    bool atBottom() const { return current == 0; }

private:
    std::vector<std::unique_ptr<std::uint64_t[]>> chunks;
    std::size_t current = 0;
};

// Carves from cell (x, y) with the rules of `form`, drawing from `source`.
//
// The recursive forms run on an explicit stack: the current cell lives in
// locals, a cell is pushed only when it moves on to a neighbour with
// directions still left, and popped when its child's search is done, so the
// picks and the draws are those of the recursion, including the draws made
// while it unwinds. The start cell may lie anywhere, even outside the image,
// and is handled on its own in 64-bit coordinates; every other cell lies on
// the grid of in-bounds pixels two apart, where bounds become grid tests.
template <Form form, class Source>
void carve(Image& image, int x, int y, Source& source) {
    // Without pixels no cell can be marked, and the recursive search would
    // never end.
    if (!image.buffer) return;

    const ImageBuffer& buffer = *image.buffer;
    const int width = image.width;
    const int height = image.height;
    const std::int64_t low = form == Form::INSET ? 1 : 0;

    const std::uint32_t fgWord = ImageDataUtil::pixelWord(FG_COLOR, true);
    // getPixel32 reads every alpha as 255 when the buffer is not transparent.
    const std::uint32_t readMask = buffer.transparent ? 0xFFFFFFFFu : ImageDataUtil::pixelWord(0x00FFFFFF, true);
    const std::uint32_t carvedWord = fgWord & readMask;

    std::int64_t count = 0;
    std::int64_t limit = 0;
    if constexpr (form == Form::ITER) {
        const std::int64_t evenWidth = width - (width & 1);
        const std::int64_t evenHeight = height - (height & 1);
        limit = static_cast<std::int64_t>(std::floor(static_cast<double>(evenWidth * evenHeight) * 0.25));
    }

    // The grid of in-bounds cells: pixels of the start's parity at or above
    // `low` and inside the image.
    const std::int64_t startX = x;
    const std::int64_t startY = y;
    const std::int64_t gridX = low + ((startX + low) & 1);
    const std::int64_t gridY = low + ((startY + low) & 1);
    const std::int64_t columns = width > gridX ? (width - gridX + 1) / 2 : 0;
    const std::int64_t rows = height > gridY ? (height - gridY + 1) / 2 : 0;
    // With two grid rows or more, two buffer rows fit in the buffer, so the
    // step fits a pointer difference even on 32-bit systems.
    const std::ptrdiff_t rowStep = rows > 1 ? static_cast<std::ptrdiff_t>(buffer.width) * 8 : 0;
    const std::ptrdiff_t offset[4] = {-8, rowStep, 8, -rowStep};
    constexpr int DCOLUMN[4] = {-1, 0, 1, 0};
    constexpr int DROW[4] = {0, 1, 0, -1};
    std::uint8_t* origin = nullptr;
    if (columns > 0 && rows > 0)
        origin = buffer.data->bytes() + ((static_cast<std::size_t>(gridY) + static_cast<std::size_t>(image.offsetY)) *
                                             static_cast<std::size_t>(buffer.width) +
                                         static_cast<std::size_t>(gridX) + static_cast<std::size_t>(image.offsetX)) *
                                            4;

    const auto paint = [&image](std::int64_t px, std::int64_t py) {
        if (px >= 0 && py >= 0 && px < image.width && py < image.height)
            image.setPixel32(static_cast<int>(px), static_cast<int>(py), FG_COLOR);
    };

    Picker<Source> pick(source);
    CellStack chunks;
    std::uint64_t* top = nullptr;
    std::uint64_t* bottom = nullptr;
    std::uint64_t* end = nullptr;

    try {
        paint(startX, startY);
        if constexpr (form == Form::ITER) {
            if (++count >= limit) return;
        }
        unsigned startLeft = ALL_DIRECTIONS;
        while (startLeft != 0) {
            const int d = NTH_PAIR[startLeft][pick(PAIRS_LEFT[startLeft])];
            startLeft ^= 1u << d;
            const std::int64_t nx = startX + DX[d];
            const std::int64_t ny = startY + DY[d];
            if (nx < low || ny < low || nx >= width || ny >= height ||
                image.getPixel32(static_cast<int>(nx), static_cast<int>(ny)) == FG_COLOR)
                continue;
            if constexpr (form == Form::INSET) {
                paint(startX + DX[d] - static_cast<std::int64_t>(std::floor(DX[d] * 0.5)),
                      startY + DY[d] - static_cast<std::int64_t>(std::floor(DY[d] * 0.5)));
            } else if (nx != startX) {
                paint(static_cast<std::int64_t>(std::floor(static_cast<double>(startX) + static_cast<double>(nx - startX) * 0.5)), ny);
            } else {
                paint(nx, static_cast<std::int64_t>(std::floor(static_cast<double>(startY) + static_cast<double>(ny - startY) * 0.5)));
            }

            // The neighbour is on the grid; search from it with the stack empty.
            image.dirty = true;
            auto column = static_cast<std::uint32_t>((nx - gridX) / 2);
            auto row = static_cast<std::uint32_t>((ny - gridY) / 2);
            std::uint8_t* cell = origin + static_cast<std::ptrdiff_t>(row) * rowStep + static_cast<std::ptrdiff_t>(column) * 8;
            unsigned left = 0;
            unsigned open = 0;
            bool entered = true;
            for (;;) {
                if (entered) {
                    std::memcpy(cell, &fgWord, 4);
                    if constexpr (form == Form::ITER) {
                        if (++count >= limit) return;
                    }
                    left = ALL_DIRECTIONS;
                    open = unsigned{column > 0} | unsigned{row + 1 < rows} << 1 | unsigned{column + 1 < columns} << 2 |
                           unsigned{row > 0} << 3;
                }
                const int dir = NTH_PAIR[left][pick(PAIRS_LEFT[left])];
                left ^= 1u << dir;
                // Off the grid the cell reads itself, which is carved.
                const std::ptrdiff_t step = (open >> dir & 1) ? offset[dir] : 0;
                std::uint32_t word;
                std::memcpy(&word, cell + step, 4);
                if ((word & readMask) != carvedWord) {
                    if (left != 0) {
                        if (top == end) {
                            bottom = chunks.nextChunk();
                            top = bottom;
                            end = bottom + CellStack::CHUNK;
                        }
                        *top++ = CellStack::pack(column, row, left);
                    }
                    std::memcpy(cell + step / 2, &fgWord, 4);
                    cell += step;
                    column += DCOLUMN[dir];
                    row += DROW[dir];
                    entered = true;
                    continue;
                }
                entered = false;
                if (left == 0) {
                    if (top == bottom) {
                        if (top == nullptr || chunks.atBottom()) break;
                        bottom = chunks.previousChunk();
                        end = bottom + CellStack::CHUNK;
                        top = end;
                    }
                    const std::uint64_t resumed = *--top;
                    column = CellStack::column(resumed);
                    row = CellStack::row(resumed);
                    left = CellStack::directions(resumed);
                    cell = origin + static_cast<std::ptrdiff_t>(row) * rowStep + static_cast<std::ptrdiff_t>(column) * 8;
                    open = unsigned{column > 0} | unsigned{row + 1 < rows} << 1 | unsigned{column + 1 < columns} << 2 |
                           unsigned{row > 0} << 3;
                }
            }
        }
    } catch (const std::bad_alloc&) {
        throw std::runtime_error("Out of memory while carving a maze into an image of " + std::to_string(width) +
                                 " x " + std::to_string(height) + " pixels");
    }
}

}  // namespace carving
