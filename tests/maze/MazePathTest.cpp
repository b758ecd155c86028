#include "maze/MazePath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MazeTestSupport.h"

namespace {

using mazetest::BG;
using mazetest::bytesOf;
using mazetest::FG;
using Pixels = std::vector<std::pair<int, int>>;

std::pair<int, int> endOf(const Image& image) {
    return {image.width % 2 == 0 ? image.width - 3 : image.width - 2,
            image.height % 2 == 0 ? image.height - 3 : image.height - 2};
}

// The shortest way from (1, 1) to the end over passage pixels, each joined
// to the four around it, by a breadth-first search; empty when there is none.
Pixels breadthFirstPath(const Image& image) {
    const int width = image.width;
    const int height = image.height;
    const auto [endX, endY] = endOf(image);
    if (width < 3 || height < 3 || image.getPixel32(1, 1) != FG) return {};
    const auto index = [width](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); };
    std::vector<int> from(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
    std::deque<std::pair<int, int>> queue{{1, 1}};
    from[index(1, 1)] = static_cast<int>(index(1, 1));
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        if (x == endX && y == endY) {
            Pixels path;
            for (std::size_t at = index(x, y);; at = static_cast<std::size_t>(from[at])) {
                path.emplace_back(static_cast<int>(at % static_cast<std::size_t>(width)), static_cast<int>(at / static_cast<std::size_t>(width)));
                if (at == index(1, 1)) break;
            }
            return {path.rbegin(), path.rend()};
        }
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (image.getPixel32(nx, ny) != FG || nx < 0 || ny < 0 || nx >= width || ny >= height || from[index(nx, ny)] >= 0) continue;
            from[index(nx, ny)] = static_cast<int>(index(x, y));
            queue.emplace_back(nx, ny);
        }
    }
    return {};
}

Pixels pixelsOf(const MazePath& path) {
    Pixels pixels;
    path.forEachPixel([&](int x, int y) { pixels.emplace_back(x, y); });
    return pixels;
}

// One chain of passage pixels from (1, 1) to the end, each beside the one
// before, none twice, with a cell at every other pixel; and the path's
// counts and bounds are those of its pixels.
::testing::AssertionResult isSimpleChainThroughPassages(const Image& image, const MazePath& path) {
    const Pixels pixels = pixelsOf(path);
    if (pixels.empty()) return ::testing::AssertionFailure() << "no pixels";
    if (pixels.front() != std::pair{1, 1}) return ::testing::AssertionFailure() << "does not start at (1, 1)";
    if (pixels.back() != endOf(image)) return ::testing::AssertionFailure() << "does not end at the end";
    std::set<std::pair<int, int>> seen;
    int left = pixels[0].first, right = left, top = pixels[0].second, bottom = top;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const auto [x, y] = pixels[i];
        if (image.getPixel32(x, y) != FG) return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is no passage";
        if (!seen.insert(pixels[i]).second) return ::testing::AssertionFailure() << "(" << x << ", " << y << ") twice";
        if (i % 2 == 0 && (x % 2 == 0 || y % 2 == 0)) return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is no cell";
        if (i > 0 && std::abs(x - pixels[i - 1].first) + std::abs(y - pixels[i - 1].second) != 1)
            return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is not beside the pixel before";
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (path.pixels() != static_cast<std::int64_t>(pixels.size()) || path.cells() != (path.pixels() + 1) / 2)
        return ::testing::AssertionFailure() << path.pixels() << " pixels and " << path.cells() << " cells for " << pixels.size();
    if (!(path.bounds() == PixelRect::spanning(left, top, right, bottom)))
        return ::testing::AssertionFailure() << "bounds are not the pixels'";
    return ::testing::AssertionSuccess();
}

void carve(Image& image, std::uint64_t seed) {
    RandomSource source{Lcg64(seed)};
    carving::carve<carving::Form::ITER>(image, 1, 1, source);
}

// In a perfect maze the way through is unique: the shortest one.
void expectTheBreadthFirstPath(const Image& image, const std::string& where) {
    const MazePath path = MazePath::find(image);
    if (image.width < 3 || image.height < 3) {
        EXPECT_TRUE(path.empty()) << where;
        EXPECT_EQ(path.cells(), 0) << where;
        EXPECT_TRUE(path.bounds().empty()) << where;
        return;
    }
    EXPECT_TRUE(isSimpleChainThroughPassages(image, path)) << where;
    EXPECT_EQ(pixelsOf(path), breadthFirstPath(image)) << where;
}

TEST(MazePath, IsTheBreadthFirstPathInEveryMazeUpToTwelveSquare) {
    for (int width = 1; width <= 12; ++width)
        for (int height = 1; height <= 12; ++height)
            for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
                ImageExtended image(nullptr, 0, 0, width, height);
                carve(image, seed);
                expectTheBreadthFirstPath(image, std::to_string(width) + " x " + std::to_string(height) + ", seed " +
                                                     std::to_string(seed));
            }
}

TEST(MazePath, IsTheBreadthFirstPathInLargeMazes) {
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{801, 599}, std::pair{3, 401}, std::pair{300, 4}}) {
        ImageExtended image(nullptr, 0, 0, width, height);
        carve(image, 9);
        expectTheBreadthFirstPath(image, std::to_string(width) + " x " + std::to_string(height));
    }
}

// The pixels a view at an offset into a larger buffer shows, and those of a
// buffer that is not transparent, where any alpha reads as opaque.
TEST(MazePath, ReadsAViewAndAnOpaqueBufferAsItsPixelsRead) {
    auto buffer = std::make_shared<ImageBuffer>(std::make_shared<UInt8Array>(40 * 30 * 4), 40, 30);
    Image whole(buffer, 0, 0, 0, 0);
    Rectangle all = whole.get_rect();
    whole.fillRect(all, BG);
    Image view(buffer, 5, 3, 31, 21);
    carve(view, 6);
    expectTheBreadthFirstPath(view, "view");

    ImageExtended opaque(nullptr, 0, 0, 25, 19);
    carve(opaque, 7);
    opaque.set_transparent(false);
    const auto data = opaque.get_data();
    for (int i = 3; i < data->length; i += 8) (*data)[i] = 0x20;
    expectTheBreadthFirstPath(opaque, "opaque");
}

// Images drawn by hand: '#' wall, anything else passage.
enum class Expect { NONE, BREADTH_FIRST, SOME_SIMPLE_CHAIN };
struct Drawn {
    const char* name;
    std::vector<std::string> rows;
    Expect expect;
};

TEST(MazePath, FollowsCellsAndThePixelsBetweenThemInAnyImage) {
    const Drawn cases[] = {
        {"loops: one way of several",
         {"#######", "#     #", "# ### #", "#     #", "# ### #", "#     #", "#######"},
         Expect::SOME_SIMPLE_CHAIN},
        {"round by the cells beyond the end of an even size",
         {"########", "#       ", "####### ", "####### ", "####### ", "#####   ", "########", "########"},
         Expect::BREADTH_FIRST},
        {"the end walled off",
         {"#######", "#     #", "# ### #", "#     #", "# #####", "#   # #", "#######"},
         Expect::NONE},
        {"the end is a wall",
         {"#######", "#     #", "# ### #", "#     #", "# ### #", "#    ##", "#######"},
         Expect::NONE},
        {"the start is a wall",
         {"#######", "##    #", "# ### #", "#     #", "# ### #", "#     #", "#######"},
         Expect::NONE},
        // Joined only through (2, 2), which lies between no two cells.
        {"joined off the cells",
         {"#######", "# #####", "#  ####", "##    #", "##### #", "##### #", "#######"},
         Expect::NONE},
    };
    for (const Drawn& drawn : cases) {
        const int width = static_cast<int>(drawn.rows[0].size());
        const int height = static_cast<int>(drawn.rows.size());
        ImageExtended image(nullptr, 0, 0, width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (drawn.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#') image.setPixel32(x, y, FG);
        const MazePath path = MazePath::find(image);
        switch (drawn.expect) {
            case Expect::NONE:
                EXPECT_TRUE(path.empty()) << drawn.name;
                EXPECT_TRUE(pixelsOf(path).empty()) << drawn.name;
                break;
            case Expect::BREADTH_FIRST:
                EXPECT_TRUE(isSimpleChainThroughPassages(image, path)) << drawn.name;
                EXPECT_EQ(pixelsOf(path), breadthFirstPath(image)) << drawn.name;
                break;
            case Expect::SOME_SIMPLE_CHAIN:
                EXPECT_TRUE(isSimpleChainThroughPassages(image, path)) << drawn.name;
                break;
        }
    }
}

TEST(MazePath, ImagesWithoutCellsHaveNoPath) {
    Image flash(nullptr, 0, 0, 10, 10, BG, ImageType::FLASH);
    ImageExtended none(nullptr, 0, 0, 0, 0);
    ImageExtended line(nullptr, 0, 0, 0, 9);
    for (const Image* image : {static_cast<const Image*>(&flash), static_cast<const Image*>(&none),
                               static_cast<const Image*>(&line)}) {
        const MazePath path = MazePath::find(*image);
        EXPECT_TRUE(path.empty());
        EXPECT_EQ(path.pixels(), 0);
    }
    // Nor does an empty path paint anything.
    ImageExtended image(nullptr, 0, 0, 2, 9);
    carve(image, 1);
    const auto before = bytesOf(image);
    image.dirty = false;
    EXPECT_TRUE(MazePath::find(image).paint(image, 0xFFFF0000).empty());
    EXPECT_EQ(bytesOf(image), before);
    EXPECT_FALSE(image.dirty);
}

// Painting changes exactly the path's pixels, inside the rectangle it
// answers; restoring brings the maze back.
TEST(MazePath, PaintsItsPixelsAndPaintsThemBackAsPassages) {
    constexpr std::int32_t RED = static_cast<std::int32_t>(0xFFFF0000u);
    ImageExtended image(nullptr, 0, 0, 800, 600);
    carve(image, 12);
    const auto maze = bytesOf(image);
    const MazePath path = MazePath::find(image);
    ASSERT_FALSE(path.empty());
    image.dirty = false;
    EXPECT_EQ(path.paint(image, RED), path.bounds());
    EXPECT_TRUE(image.dirty);
    std::set<std::pair<int, int>> onPath;
    path.forEachPixel([&](int x, int y) { onPath.emplace(x, y); });
    const auto painted = bytesOf(image);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)) * 4;
            if (onPath.count({x, y}) != 0) {
                ASSERT_EQ(image.getPixel32(x, y), RED) << x << ", " << y;
            } else {
                ASSERT_TRUE(std::equal(painted.begin() + static_cast<std::ptrdiff_t>(at),
                                       painted.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                                       maze.begin() + static_cast<std::ptrdiff_t>(at)))
                    << x << ", " << y;
            }
        }
    EXPECT_EQ(path.restore(image), path.bounds());
    EXPECT_EQ(bytesOf(image), maze);

    // An image the path does not fit is left alone.
    ImageExtended small(nullptr, 0, 0, 300, 200);
    const auto smallBefore = bytesOf(small);
    EXPECT_TRUE(path.paint(small, RED).empty());
    EXPECT_EQ(bytesOf(small), smallBefore);
}

}  // namespace
