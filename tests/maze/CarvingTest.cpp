#include "maze/Carving.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "MazeTestSupport.h"

namespace {

using carving::Form;
using mazetest::BG;
using mazetest::bytesOf;
using mazetest::ConstantSource;
using mazetest::FG;
using mazetest::SequenceSource;

// The images the carve may meet: a fresh one, a view at an offset into a
// larger buffer with a few cells already carved, and a buffer that is not
// transparent, where pixels with zero colour bytes read as carved.
enum class Fixture { FRESH, VIEW, OPAQUE };

std::unique_ptr<Image> makeImage(Fixture setup, int width, int height) {
    switch (setup) {
        case Fixture::FRESH:
            return std::make_unique<ImageExtended>(nullptr, 0, 0, width, height);
        case Fixture::VIEW: {
            const int bufferWidth = width + 3;
            const int bufferHeight = height + 4;
            auto buffer = std::make_shared<ImageBuffer>(
                std::make_shared<UInt8Array>(bufferWidth * bufferHeight * 4), bufferWidth, bufferHeight);
            Image whole(buffer, 0, 0, 0, 0);
            Rectangle all = whole.get_rect();
            whole.fillRect(all, BG);
            auto view = std::make_unique<Image>(buffer, 2, 1, width, height);
            for (int i = 0; i < width * height; i += 7) view->setPixel32(i % width, i / width, FG);
            return view;
        }
        case Fixture::OPAQUE: {
            auto image = std::make_unique<ImageExtended>(nullptr, 0, 0, width, height);
            image->set_transparent(false);
            const auto data = image->get_data();
            for (int i = 0; i < width * height; i += 5)
                for (int b = 0; b < 4; ++b) (*data)[static_cast<std::size_t>(i) * 4 + static_cast<std::size_t>(b)] = 0;
            image->setPixel32(width / 2, height / 2, 0x00000001);
            return image;
        }
    }
    return nullptr;
}

template <Form form>
void expectSameAsReference(Fixture setup, int width, int height, int x, int y, std::uint64_t seed) {
    const std::string where = "setup " + std::to_string(static_cast<int>(setup)) + ", " + std::to_string(width) + " x " +
                              std::to_string(height) + " from (" + std::to_string(x) + ", " + std::to_string(y) +
                              "), seed " + std::to_string(seed);
    auto expected = makeImage(setup, width, height);
    expected->dirty = false;
    SequenceSource referenceNumbers(seed);
    mazetest::ReferenceCarve<SequenceSource> reference(*expected, referenceNumbers);
    mazetest::referenceCarve<form>(reference, x, y);

    auto actual = makeImage(setup, width, height);
    actual->dirty = false;
    SequenceSource numbers(seed);
    carving::carve<form>(*actual, x, y, numbers);

    if (expected->buffer) {
        EXPECT_EQ(bytesOf(*actual), bytesOf(*expected)) << where;
    }
    EXPECT_EQ(actual->dirty, expected->dirty) << where;
    EXPECT_EQ(numbers.drawn, referenceNumbers.drawn) << where;
}

// The explicit stack makes the same picks, in the same order, with the same
// draws (those made while the recursion unwinds included) as plain recursion.
TEST(Carving, MatchesALiteralReferenceCarve) {
    const std::pair<int, int> sizes[] = {{2, 2}, {3, 3}, {4, 4}, {5, 5},  {6, 7},  {9, 8},
                                         {13, 11}, {16, 16}, {1, 9}, {9, 1}, {2, 17}, {21, 3}};
    for (Fixture setup : {Fixture::FRESH, Fixture::VIEW, Fixture::OPAQUE}) {
        for (const auto& [width, height] : sizes) {
            const std::pair<int, int> starts[] = {{1, 1},      {0, 0},         {2, 1},          {1, 2},
                                                  {-1, 1},     {1, -1},        {width - 1, height - 1},
                                                  {width, height}, {width + 1, 1}, {-2, -2},
                                                  {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN + 1}, {INT_MAX - 1, 1}};
            for (const auto& [x, y] : starts) {
                for (std::uint64_t seed : {1u, 2u, 3u}) {
                    expectSameAsReference<Form::LABYRINTH>(setup, width, height, x, y, seed);
                    expectSameAsReference<Form::INSET>(setup, width, height, x, y, seed);
                    expectSameAsReference<Form::ITER>(setup, width, height, x, y, seed);
                }
            }
        }
    }
}

// A long line of cells drives the stack past several of its chunks.
TEST(Carving, MatchesTheReferenceOnADeepSearch) {
    const int width = 3 * static_cast<int>(carving::CellStack::CHUNK) + 7;
    for (std::uint64_t seed : {4u, 5u}) {
        Image expected(nullptr, 0, 0, width, 3, BG);
        SequenceSource referenceNumbers(seed);
        mazetest::ReferenceCarve<SequenceSource> reference(expected, referenceNumbers);
        reference.iter(1, 1);

        Image actual(nullptr, 0, 0, width, 3, BG);
        SequenceSource numbers(seed);
        carving::carve<Form::ITER>(actual, 1, 1, numbers);
        EXPECT_EQ(bytesOf(actual), bytesOf(expected));
        EXPECT_EQ(numbers.drawn, referenceNumbers.drawn);

        // Every cell of the recursive forms draws exactly four numbers.
        Image recursive(nullptr, 0, 0, width, 3, BG);
        SequenceSource recursiveNumbers(seed);
        carving::carve<Form::LABYRINTH>(recursive, 1, 1, recursiveNumbers);
        EXPECT_EQ(bytesOf(recursive), bytesOf(expected));
        EXPECT_EQ(recursiveNumbers.drawn, 4 * std::int64_t{width / 2});
    }
}

TEST(Carving, TheThreeFormsCarveTheSamePixelsFromTheSameNumbers) {
    const std::pair<int, int> sizes[] = {{5, 5}, {8, 6}, {31, 17}, {64, 48}, {101, 77}, {800, 600}};
    for (const auto& [width, height] : sizes) {
        for (std::uint64_t seed : {11u, 12u}) {
            std::vector<std::vector<std::uint8_t>> results;
            std::vector<std::int64_t> drawn;
            for (Form form : {Form::LABYRINTH, Form::INSET, Form::ITER}) {
                ImageExtended image(nullptr, 0, 0, width, height);
                SequenceSource numbers(seed);
                if (form == Form::LABYRINTH) carving::carve<Form::LABYRINTH>(image, 1, 1, numbers);
                if (form == Form::INSET) carving::carve<Form::INSET>(image, 1, 1, numbers);
                if (form == Form::ITER) carving::carve<Form::ITER>(image, 1, 1, numbers);
                EXPECT_TRUE(mazetest::isPerfectMazeFromOneOne(image));
                results.push_back(bytesOf(image));
                drawn.push_back(numbers.drawn);
            }
            EXPECT_EQ(results[1], results[0]) << width << " x " << height;
            EXPECT_EQ(results[2], results[0]) << width << " x " << height;
            const std::int64_t cells = std::int64_t{width / 2} * (height / 2);
            EXPECT_EQ(drawn[0], 4 * cells);
            EXPECT_EQ(drawn[1], 4 * cells);
            EXPECT_LT(drawn[2], drawn[0]);
        }
    }
}

TEST(Carving, AnAlwaysZeroSourceRunsTheFirstCorridorDownColumnOne) {
    for (Form form : {Form::LABYRINTH, Form::INSET, Form::ITER}) {
        ImageExtended image(nullptr, 0, 0, 9, 12);
        ConstantSource zero(0.0);
        if (form == Form::LABYRINTH) carving::carve<Form::LABYRINTH>(image, 1, 1, zero);
        if (form == Form::INSET) carving::carve<Form::INSET>(image, 1, 1, zero);
        if (form == Form::ITER) carving::carve<Form::ITER>(image, 1, 1, zero);
        for (int y = 1; y <= 11; ++y) EXPECT_EQ(image.getPixel32(1, y), FG) << "row " << y;
        // From the bottom cell it can only turn right; the next column is not
        // reached from above.
        EXPECT_EQ(image.getPixel32(2, 11), FG);
        for (int y = 1; y <= 9; y += 2) EXPECT_EQ(image.getPixel32(2, y), BG) << "row " << y;
        EXPECT_TRUE(mazetest::isPerfectMazeFromOneOne(image));
    }
}

// The iterative form returns the moment it carves its last cell: exactly
// when the recursive form carves that cell, long before it has unwound.
TEST(Carving, TheIterativeFormStopsAtTheCellLimit) {
    const std::pair<int, int> sizes[] = {{4, 4}, {5, 5}, {10, 7}, {31, 17}, {40, 40}};
    for (const auto& [width, height] : sizes) {
        const std::int64_t cells = std::int64_t{width / 2} * (height / 2);
        Image expected(nullptr, 0, 0, width, height, BG);
        SequenceSource referenceNumbers(7);
        mazetest::ReferenceCarve<SequenceSource> reference(expected, referenceNumbers);
        reference.watchedCells = cells;
        reference.labyrinth(1, 1);

        Image actual(nullptr, 0, 0, width, height, BG);
        SequenceSource numbers(7);
        carving::carve<Form::ITER>(actual, 1, 1, numbers);
        EXPECT_EQ(numbers.drawn, reference.drawnAtWatchedCells) << width << " x " << height;
        EXPECT_LT(numbers.drawn, referenceNumbers.drawn);
        EXPECT_EQ(bytesOf(actual), bytesOf(expected));
    }
}

TEST(Carving, WhenTheFirstCellIsTheLastTheIterativeFormDrawsNothing) {
    const std::pair<int, int> sizes[] = {{2, 2}, {3, 3}, {2, 3}, {3, 2}, {1, 5}, {5, 1}, {0, 0}};
    for (const auto& [width, height] : sizes) {
        ImageExtended image(nullptr, 0, 0, width, height);
        ConstantSource numbers(0.5);
        carving::carve<Form::ITER>(image, 1, 1, numbers);
        EXPECT_EQ(numbers.drawn, 0) << width << " x " << height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(image.getPixel32(x, y), x == 1 && y == 1 ? FG : BG) << x << "," << y;
    }
    // The recursive form still empties the start cell's list.
    ImageExtended image(nullptr, 0, 0, 3, 3);
    ConstantSource numbers(0.5);
    carving::carve<Form::LABYRINTH>(image, 1, 1, numbers);
    EXPECT_EQ(numbers.drawn, 4);
}

TEST(Carving, ASecondCarveChangesNothing) {
    for (Form form : {Form::LABYRINTH, Form::INSET, Form::ITER}) {
        ImageExtended image(nullptr, 0, 0, 20, 15);
        SequenceSource first(21);
        SequenceSource second(22);
        const auto carve = [&](SequenceSource& numbers) {
            if (form == Form::LABYRINTH) carving::carve<Form::LABYRINTH>(image, 1, 1, numbers);
            if (form == Form::INSET) carving::carve<Form::INSET>(image, 1, 1, numbers);
            if (form == Form::ITER) carving::carve<Form::ITER>(image, 1, 1, numbers);
        };
        carve(first);
        const auto before = bytesOf(image);
        carve(second);
        EXPECT_EQ(bytesOf(image), before);
    }
}

TEST(Carving, AnImageWithoutPixelsIsLeftAloneAndDrawsNothing) {
    // A FLASH image has no pixels anywhere (a web page's CANVAS images do).
    Image flash(nullptr, 0, 0, 10, 10, BG, ImageType::FLASH);
    ConstantSource numbers(0.25);
    carving::carve<Form::LABYRINTH>(flash, 1, 1, numbers);
    carving::carve<Form::INSET>(flash, 1, 1, numbers);
    carving::carve<Form::ITER>(flash, 1, 1, numbers);
    EXPECT_EQ(numbers.drawn, 0);
    EXPECT_FALSE(flash.dirty);
}

// The process-wide source's numbers are multiples of 2^-32; for them the
// integer pick must equal floor(r * n * 0.5), across block boundaries too.
TEST(Carving, IntegerPicksEqualTheDoubleFormula) {
    RandomSource direct(Lcg64(99));
    RandomSource viaDoubles(Lcg64(99));
    mazetest::DoublesOf doubles(viaDoubles);
    carving::Picker<RandomSource> fast(direct);
    carving::Picker<mazetest::DoublesOf> slow(doubles);
    for (int i = 0; i < 3 * RandomSource::BLOCK + 5; ++i) {
        fast.reserve();
        for (int ahead = 0; ahead < 3; ++ahead)
            for (unsigned pairs = 0; pairs <= 4; ++pairs)
                ASSERT_EQ(fast.pick(ahead, pairs), slow.pick(ahead, pairs)) << "pick " << i << "+" << ahead;
        const unsigned used = 1 + static_cast<unsigned>(i % 4);  // out of step with the blocks
        fast.consume(used);
        slow.consume(used);
    }
    // The fast picker hands back where it stopped.
    fast.commit();
    EXPECT_EQ(direct.nextBits(), viaDoubles.nextBits());

    // Whole carves over both roads: the same pixels, and the source left at
    // the same place.
    const std::pair<int, int> sizes[] = {{97, 64}, {10, 7}, {800, 600}};
    const std::pair<int, int> starts[] = {{1, 1}, {0, 0}, {-1, 1}};
    for (const auto& [width, height] : sizes) {
        for (const auto& [x, y] : starts) {
            for (Form form : {Form::LABYRINTH, Form::INSET, Form::ITER}) {
                ImageExtended fastImage(nullptr, 0, 0, width, height);
                ImageExtended slowImage(nullptr, 0, 0, width, height);
                if (form == Form::LABYRINTH) {
                    carving::carve<Form::LABYRINTH>(fastImage, x, y, direct);
                    carving::carve<Form::LABYRINTH>(slowImage, x, y, doubles);
                } else if (form == Form::INSET) {
                    carving::carve<Form::INSET>(fastImage, x, y, direct);
                    carving::carve<Form::INSET>(slowImage, x, y, doubles);
                } else {
                    carving::carve<Form::ITER>(fastImage, x, y, direct);
                    carving::carve<Form::ITER>(slowImage, x, y, doubles);
                }
                EXPECT_EQ(bytesOf(fastImage), bytesOf(slowImage)) << width << " x " << height << " from " << x << "," << y;
                ASSERT_EQ(direct.nextBits(), viaDoubles.nextBits()) << width << " x " << height << " from " << x << "," << y;
            }
        }
    }

    // Numbers from a scripted source outside [0, 1) still pick inside the list.
    struct Fixed {
        double value;
        double peek(int) const { return value; }
        void skip(unsigned) {}
    };
    const std::pair<double, unsigned> strays[] = {{1.0, 3}, {7.5, 3}, {-0.5, 0}, {0.9999999999999999, 3}};
    for (const auto& [value, expected] : strays) {
        Fixed fixed{value};
        carving::Picker<Fixed> pick(fixed);
        EXPECT_EQ(pick.pick(0, 4), expected) << value;
    }
}

}  // namespace
