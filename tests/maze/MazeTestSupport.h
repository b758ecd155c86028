// Sources of numbers, literal reference carves and maze checks shared by the
// maze tests.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "maze/Carving.h"
#include "image/Image.h"
#include "maze/ImageExtended.h"

namespace mazetest {

constexpr std::int32_t FG = ImageExtended::FG_COLOR;
constexpr std::int32_t BG = ImageExtended::BG_COLOR;

// The carve looks up to three numbers ahead (peek) and then consumes those
// it used (skip); `drawn` counts the consumed ones. next() is peek(0) and
// skip(1), for the reference carves.

// Uniform doubles in [0, 1) with 53 random bits, so they are not the
// multiples of 2^-32 the process-wide source makes.
class SequenceSource {
public:
    explicit SequenceSource(std::uint64_t seed) : engine(seed) {}
    double peek(int ahead) {
        while (static_cast<int>(ahead_.size()) <= ahead) ahead_.push_back(static_cast<double>(engine() >> 11) * 0x1p-53);
        return ahead_[static_cast<std::size_t>(ahead)];
    }
    void skip(unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            peek(0);
            ahead_.pop_front();
            ++drawn;
        }
    }
    double next() {
        const double value = peek(0);
        skip(1);
        return value;
    }
    std::int64_t drawn = 0;

private:
    std::mt19937_64 engine;
    std::deque<double> ahead_;
};

class ConstantSource {
public:
    explicit ConstantSource(double value) : value(value) {}
    double peek(int) const { return value; }
    void skip(unsigned count) { drawn += count; }
    double next() {
        skip(1);
        return value;
    }
    std::int64_t drawn = 0;

private:
    double value;
};

// Hands out the process-wide kind of source's values as plain doubles, so a
// carve over it takes the floating-point road to the same picks.
class DoublesOf {
public:
    explicit DoublesOf(RandomSource& source) : source(source) {}
    double peek(int ahead) {
        if (source.unreadEnd() - source.unread() <= ahead) source.topUp(source.unread());
        return source.unread()[ahead] * 0x1p-32;
    }
    void skip(unsigned count) {
        for (unsigned i = 0; i < count; ++i) source.nextBits();
    }

private:
    RandomSource& source;
};

// The carving rules written out as plainly as possible: a direction list of
// eight integers, true recursion, 64-bit coordinates.
template <class Source>
class ReferenceCarve {
public:
    ReferenceCarve(Image& image, Source& source) : image(image), source(source) {}

    void labyrinth(std::int64_t x, std::int64_t y) {
        paintCell(x, y);
        std::vector<int> list = freshList();
        while (!list.empty()) {
            const auto [dx, dy] = pick(list);
            const std::int64_t nx = x + dx;
            const std::int64_t ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height || get(nx, ny) == FG) continue;
            if (nx != x)
                set(static_cast<std::int64_t>(std::floor(static_cast<double>(x) + static_cast<double>(nx - x) * 0.5)), ny);
            else
                set(nx, static_cast<std::int64_t>(std::floor(static_cast<double>(y) + static_cast<double>(ny - y) * 0.5)));
            labyrinth(nx, ny);
        }
    }

    void inset(std::int64_t x, std::int64_t y) {
        paintCell(x, y);
        std::vector<int> list = freshList();
        while (!list.empty()) {
            const auto [dx, dy] = pick(list);
            const std::int64_t nx = x + dx;
            const std::int64_t ny = y + dy;
            if (nx < 1 || ny < 1 || nx >= image.width || ny >= image.height || get(nx, ny) == FG) continue;
            set(x + dx - static_cast<std::int64_t>(std::floor(dx * 0.5)),
                y + dy - static_cast<std::int64_t>(std::floor(dy * 0.5)));
            inset(nx, ny);
        }
    }

    void iter(std::int64_t x, std::int64_t y) {
        const std::int64_t evenWidth = image.width % 2 != 0 ? image.width - 1 : image.width;
        const std::int64_t evenHeight = image.height % 2 != 0 ? image.height - 1 : image.height;
        const auto limit = static_cast<std::int64_t>(std::floor(static_cast<double>(evenWidth * evenHeight) * 0.25));
        std::int64_t count = 0;
        struct Record {
            std::int64_t x, y;
            std::vector<int> list;
        };
        std::vector<Record> stack;
        stack.push_back({x, y, freshList()});
        while (!stack.empty()) {
            Record record = std::move(stack.back());
            stack.pop_back();
            if (record.list.size() == 8) {
                set(record.x, record.y);
                if (++count >= limit) return;
            }
            const auto [dx, dy] = pick(record.list);
            const std::int64_t nx = record.x + dx;
            const std::int64_t ny = record.y + dy;
            const std::int64_t cx = record.x;
            const std::int64_t cy = record.y;
            if (!record.list.empty()) stack.push_back(std::move(record));
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height || get(nx, ny) == FG) continue;
            if (nx != cx)
                set(static_cast<std::int64_t>(std::floor(static_cast<double>(cx) + static_cast<double>(nx - cx) * 0.5)), ny);
            else
                set(nx, static_cast<std::int64_t>(std::floor(static_cast<double>(cy) + static_cast<double>(ny - cy) * 0.5)));
            stack.push_back({nx, ny, freshList()});
        }
    }

    // How many numbers had been drawn when the given cell count was first
    // reached by the recursive forms; -1 if it never was.
    std::int64_t watchedCells = -1;
    std::int64_t drawnAtWatchedCells = -1;

private:
    static std::vector<int> freshList() { return {-2, 0, 0, 2, 2, 0, 0, -2}; }

    std::pair<int, int> pick(std::vector<int>& list) {
        const auto k = static_cast<std::size_t>(std::floor(source.next() * static_cast<double>(list.size()) * 0.5));
        ++drawn;
        const std::pair<int, int> d{list[2 * k], list[2 * k + 1]};
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(2 * k), list.begin() + static_cast<std::ptrdiff_t>(2 * k + 2));
        return d;
    }

    void paintCell(std::int64_t x, std::int64_t y) {
        set(x, y);
        if (++cells == watchedCells) drawnAtWatchedCells = drawn;
    }

    static bool fitsInt(std::int64_t v) { return v >= INT_MIN && v <= INT_MAX; }
    std::int32_t get(std::int64_t x, std::int64_t y) const {
        return fitsInt(x) && fitsInt(y) ? image.getPixel32(static_cast<int>(x), static_cast<int>(y)) : 0;
    }
    void set(std::int64_t x, std::int64_t y) {
        if (fitsInt(x) && fitsInt(y)) image.setPixel32(static_cast<int>(x), static_cast<int>(y), FG);
    }

    Image& image;
    Source& source;
    std::int64_t drawn = 0;
    std::int64_t cells = 0;
};

template <carving::Form form, class Source>
void referenceCarve(ReferenceCarve<Source>& reference, std::int64_t x, std::int64_t y) {
    if constexpr (form == carving::Form::LABYRINTH) reference.labyrinth(x, y);
    if constexpr (form == carving::Form::INSET) reference.inset(x, y);
    if constexpr (form == carving::Form::ITER) reference.iter(x, y);
}

inline std::vector<std::uint8_t> bytesOf(const Image& image) {
    const auto data = image.get_data();
    return std::vector<std::uint8_t>(data->bytes(), data->bytes() + data->length);
}

// After a carve from (1, 1): every cell with odd x and odd y is carved, the
// carved walls are one fewer than the cells, every carved pixel is reached
// from (1, 1), nothing in row 0, column 0 or at even x and even y is carved,
// and every other pixel is still BG.
inline ::testing::AssertionResult isPerfectMazeFromOneOne(const Image& image) {
    const int width = image.width;
    const int height = image.height;
    const std::int64_t cells = std::int64_t{width / 2} * (height / 2);
    std::int64_t carved = 0;
    std::int64_t carvedWalls = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::int32_t color = image.getPixel32(x, y);
            const bool isCell = x % 2 == 1 && y % 2 == 1;
            if (color != FG && color != BG)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << color;
            if (color != FG) {
                if (isCell) return ::testing::AssertionFailure() << "cell (" << x << ", " << y << ") is not carved";
                continue;
            }
            if (x == 0 || y == 0 || (x % 2 == 0 && y % 2 == 0))
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is carved";
            ++carved;
            if (!isCell) ++carvedWalls;
        }
    }
    if (carvedWalls != std::max<std::int64_t>(cells - 1, 0))
        return ::testing::AssertionFailure() << carvedWalls << " walls carved for " << cells << " cells";
    if (carved == 0) return ::testing::AssertionSuccess();

    std::vector<bool> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::deque<std::pair<int, int>> queue{{1, 1}};
    seen[static_cast<std::size_t>(width) + 1] = true;
    std::int64_t reached = 0;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        ++reached;
        const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& step : steps) {
            const int nx = x + step[0];
            const int ny = y + step[1];
            const std::size_t at = static_cast<std::size_t>(ny) * static_cast<std::size_t>(width) + static_cast<std::size_t>(nx);
            if (image.getPixel32(nx, ny) != FG || seen[at]) continue;
            seen[at] = true;
            queue.emplace_back(nx, ny);
        }
    }
    if (reached != carved)
        return ::testing::AssertionFailure() << "only " << reached << " of " << carved << " carved pixels reach (1, 1)";
    return ::testing::AssertionSuccess();
}

}  // namespace mazetest
