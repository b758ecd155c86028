#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "presentation/Matrix4.h"

TEST(Matrix4, OrthoForTheWindowMapsPixelsDownwardsFromTheTopLeft) {
    std::array<float, 16> m = Matrix4::createOrtho(0, 800, 600, 0, -1000, 1000);
    const std::array<float, 16> expected = {
        0.0025f, 0, 0, 0,  //
        0, -1 / 300.0f, 0, 0,  //
        0, 0, -0.001f, 0,  //
        -1, 1, 0, 1,
    };
    EXPECT_EQ(m, expected);

    // (0, 0) lands on the top-left corner of clip space, (800, 600) on the bottom-right.
    auto apply = [&](float x, float y) {
        return std::array<float, 2>{m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13]};
    };
    EXPECT_EQ(apply(0, 0), (std::array<float, 2>{-1, 1}));
    EXPECT_EQ(apply(800, 600), (std::array<float, 2>{1, -1}));
}

TEST(Matrix4, OrthoIsColumnMajorWithTheTranslationLast) {
    std::array<float, 16> m = Matrix4::createOrtho(10, 30, 5, 45, 1, 3);
    const std::array<float, 16> expected = {
        0.1f, 0, 0, 0,  //
        0, 0.05f, 0, 0,  //
        0, 0, -1, 0,  //
        -2, -1.25f, -2, 1,
    };
    EXPECT_EQ(m, expected);
}

TEST(Matrix4, ZeroSizeGivesNonFiniteEntriesInsteadOfFailing) {
    std::array<float, 16> m = Matrix4::createOrtho(0, 0, 0, 0, -1000, 1000);
    EXPECT_TRUE(std::isinf(m[0]));
    EXPECT_TRUE(std::isnan(m[12]));
    EXPECT_EQ(m[10], -0.001f);
}
