#include "maze/ImageExtended.h"

#include <gtest/gtest.h>

#include <string>

#include "MazeTestSupport.h"

namespace {

using mazetest::BG;
using mazetest::FG;

TEST(ImageExtended, StartsAsADataImageFilledWithTheWallColour) {
    ImageExtended image(nullptr, 0, 0, 5, 3, 0x12345678);  // the colour argument is ignored
    EXPECT_EQ(ImageExtended::FG_COLOR, -16777216);
    EXPECT_EQ(ImageExtended::BG_COLOR, -4608);
    EXPECT_EQ(image.type, ImageType::DATA);
    ASSERT_NE(image.buffer, nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(image.getPixel32(x, y), BG);
    const auto data = image.get_data();
    EXPECT_EQ((*data)[0], 0xFF);
    EXPECT_EQ((*data)[1], 0xEE);
    EXPECT_EQ((*data)[2], 0x00);
    EXPECT_EQ((*data)[3], 0xFF);
}

struct Size {
    int width;
    int height;
};

class EveryCarve : public ::testing::TestWithParam<Size> {};

// Every operation, on the process-wide source, carves a perfect maze over the
// pixels with odd x and odd y.
TEST_P(EveryCarve, CarvesAPerfectMazeFromOneOne) {
    const Size size = GetParam();
    using Carve = void (ImageExtended::*)(int, int);
    const std::pair<const char*, Carve> carves[] = {
        {"carveLabyrinthIter", &ImageExtended::carveLabyrinthIter},
        {"carveLabyrinth", &ImageExtended::carveLabyrinth},
        {"carveLabyrinthInset", &ImageExtended::carveLabyrinthInset},
    };
    for (const auto& [name, carve] : carves) {
        SCOPED_TRACE(name);
        ImageExtended image(nullptr, 0, 0, size.width, size.height);
        (image.*carve)(1, 1);
        EXPECT_TRUE(mazetest::isPerfectMazeFromOneOne(image));
        if (size.width >= 2 && size.height >= 2) {
            EXPECT_TRUE(image.dirty);
            EXPECT_EQ(image.getPixel32(1, 1), FG);
        }
        // A second carve finds every cell carved.
        if (image.buffer) {
            const auto before = mazetest::bytesOf(image);
            (image.*carve)(1, 1);
            EXPECT_EQ(mazetest::bytesOf(image), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryCarve,
                         ::testing::Values(Size{0, 0}, Size{0, 7}, Size{7, 0}, Size{1, 1}, Size{1, 9}, Size{9, 1},
                                           Size{2, 2}, Size{3, 3}, Size{2, 3}, Size{4, 4}, Size{5, 5}, Size{6, 6},
                                           Size{7, 4}, Size{4, 7}, Size{10, 3}, Size{11, 12}, Size{33, 17},
                                           Size{64, 64}, Size{800, 600}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(ImageExtended, FourByFourCarvesAllCellsAndThreeOfTheFourWalls) {
    ImageExtended image(nullptr, 0, 0, 4, 4);
    image.carveLabyrinthIter(1, 1);
    for (const auto& cell : {std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 3}, std::pair{3, 3}})
        EXPECT_EQ(image.getPixel32(cell.first, cell.second), FG);
    int walls = 0;
    for (const auto& wall : {std::pair{2, 1}, std::pair{1, 2}, std::pair{3, 2}, std::pair{2, 3}})
        walls += image.getPixel32(wall.first, wall.second) == FG;
    EXPECT_EQ(walls, 3);
    // With an even size the last row and column hold cells and reach the edge.
    EXPECT_EQ(image.getPixel32(0, 3), BG);
    EXPECT_EQ(image.getPixel32(3, 0), BG);
}

TEST(ImageExtended, AStartOutsideTheImagePaintsNothingThere) {
    ImageExtended image(nullptr, 0, 0, 5, 5);
    image.dirty = false;
    image.carveLabyrinthIter(-7, 9);
    EXPECT_FALSE(image.dirty);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(image.getPixel32(x, y), BG);
}

}  // namespace
