// The recursive forms on the largest square image the pixel image holds with
// a power-of-two side: an explicit stack, so no call stack to exhaust.
#include "maze/ImageExtended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

std::int64_t carvedPixels(const ImageExtended& image) {
    const std::uint8_t* bytes = image.get_data()->bytes();
    const std::uint8_t carved[4] = {0, 0, 0, 0xFF};
    std::int64_t count = 0;
    const std::int64_t pixels = std::int64_t{image.width} * image.height;
    for (std::int64_t i = 0; i < pixels; ++i) count += std::memcmp(bytes + i * 4, carved, 4) == 0;
    return count;
}

constexpr int SIDE = 16384;
constexpr std::int64_t CELLS = std::int64_t{SIDE / 2} * (SIDE / 2);

TEST(HeavyCarve, CarveLabyrinthOnSixteenThousandSquare) {
    ImageExtended image(nullptr, 0, 0, SIDE, SIDE);
    image.carveLabyrinth(1, 1);
    EXPECT_EQ(carvedPixels(image), 2 * CELLS - 1);
    EXPECT_EQ(image.getPixel32(SIDE - 1, SIDE - 1), ImageExtended::FG_COLOR);
}

TEST(HeavyCarve, CarveLabyrinthInsetOnSixteenThousandSquare) {
    ImageExtended image(nullptr, 0, 0, SIDE, SIDE);
    image.carveLabyrinthInset(1, 1);
    EXPECT_EQ(carvedPixels(image), 2 * CELLS - 1);
    EXPECT_EQ(image.getPixel32(SIDE - 1, SIDE - 1), ImageExtended::FG_COLOR);
}

}  // namespace
