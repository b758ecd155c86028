#include "maze/CarveInSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MazeTestSupport.h"

namespace {

using mazetest::BG;
using mazetest::bytesOf;
using mazetest::FG;
using mazetest::SequenceSource;

constexpr std::int64_t WHOLE = std::numeric_limits<std::int64_t>::max();

// The smallest rectangle holding every pixel that differs between the two
// images' bytes.
PixelRect changedBetween(const std::vector<std::uint8_t>& before, const Image& after) {
    const auto now = bytesOf(after);
    int left = after.width;
    int top = after.height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(after.width) + static_cast<std::size_t>(x)) * 4;
            if (std::equal(now.begin() + static_cast<std::ptrdiff_t>(at), now.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                           before.begin() + static_cast<std::ptrdiff_t>(at)))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return PixelRect::spanning(left, top, right, bottom);
}

// Carves width x height once in one go and once in steps of `budget` cells,
// each from a source made by `makeSource`, and checks that the steps carve
// the same pixels, leave the source where the one-shot carve does, take as
// many steps as the budget says and report exactly the pixels each changed
// (when `checkEachStep`).
template <class MakeSource>
void expectStepsMatchTheOneShotCarve(int width, int height, std::int64_t budget, MakeSource makeSource,
                                     bool checkEachStep) {
    const std::string where = std::to_string(width) + " x " + std::to_string(height) + ", " +
                              (budget == WHOLE ? std::string("one step") : std::to_string(budget) + " a step");
    auto oneShotSource = makeSource();
    ImageExtended expected(nullptr, 0, 0, width, height);
    expected.dirty = false;
    carving::carve<carving::Form::ITER>(expected, 1, 1, oneShotSource);

    auto stepSource = makeSource();
    ImageExtended actual(nullptr, 0, 0, width, height);
    actual.dirty = false;
    CarveInSteps steps(actual, stepSource);
    const std::int64_t total = steps.cells();
    std::int64_t taken = 0;
    bool done = steps.done();
    while (!done) {
        ASSERT_LT(taken, total + 1) << where << ": the steps do not end";
        const auto before = checkEachStep ? bytesOf(actual) : std::vector<std::uint8_t>{};
        done = steps.step(budget);
        ++taken;
        EXPECT_EQ(done, steps.done()) << where;
        if (!done) {
            EXPECT_EQ(steps.cellsCarved(), taken * budget) << where << ", step " << taken;
        }
        if (checkEachStep) {
            EXPECT_EQ(steps.changed(), changedBetween(before, actual)) << where << ", step " << taken;
        }
    }
    EXPECT_EQ(bytesOf(actual), bytesOf(expected)) << where;
    EXPECT_EQ(actual.dirty, expected.dirty) << where;
    EXPECT_EQ(steps.cellsCarved(), total) << where;
    // Every step but the last carves its whole budget.
    const std::int64_t expectedSteps = total == 0 ? 0 : budget >= total ? 1 : (total + budget - 1) / budget;
    EXPECT_EQ(taken, expectedSteps) << where;
    for (int i = 0; i < 5; ++i) ASSERT_EQ(stepSource.next(), oneShotSource.next()) << where << ", number " << i;

    // A done carve carves nothing more.
    const auto after = bytesOf(actual);
    EXPECT_TRUE(steps.step(budget));
    EXPECT_TRUE(steps.changed().empty());
    EXPECT_EQ(bytesOf(actual), after);
}

RandomSource seeded(std::uint64_t seed) { return RandomSource(Lcg64(seed)); }

TEST(CarveInSteps, CarvesTheOneShotMazeAtEverySmallSizeWhateverTheBudget) {
    for (int width = 1; width <= 12; ++width)
        for (int height = 1; height <= 12; ++height)
            for (std::int64_t budget : {std::int64_t{1}, std::int64_t{2}, std::int64_t{3}, std::int64_t{7}, WHOLE})
                for (std::uint64_t seed : {1u, 2u, 3u})
                    expectStepsMatchTheOneShotCarve(width, height, budget, [seed] { return seeded(seed); }, true);
}

TEST(CarveInSteps, CarvesTheOneShotMazeAtTheWindowSize) {
    const std::int64_t cells = std::int64_t{400} * 300;
    // 1334 a step carves it in 90 steps: 1.5 s at 60 frames a second.
    for (std::int64_t budget : {std::int64_t{1}, std::int64_t{7}, (cells + 89) / 90, std::int64_t{99991}, WHOLE})
        expectStepsMatchTheOneShotCarve(800, 600, budget, [] { return seeded(2024); }, budget == (cells + 89) / 90);
}

// A source of doubles that are not multiples of 2^-32 takes the carve's other
// road to its picks; it must pause and resume the same way.
TEST(CarveInSteps, CarvesTheOneShotMazeFromAnyKindOfSource) {
    for (const auto& [width, height] : {std::pair{9, 9}, std::pair{12, 7}, std::pair{64, 48}})
        for (std::int64_t budget : {std::int64_t{1}, std::int64_t{5}, WHOLE})
            expectStepsMatchTheOneShotCarve(width, height, budget, [] { return SequenceSource(31); }, true);
}

TEST(CarveInSteps, CellsPerStepFinishesWithinTheStepsAsked) {
    ImageExtended image(nullptr, 0, 0, 800, 600);
    RandomSource source = seeded(5);
    CarveInSteps steps(image, source);
    EXPECT_EQ(steps.cells(), 120000);
    EXPECT_EQ(steps.cellsPerStep(90), 1334);
    EXPECT_EQ(steps.cellsPerStep(120000), 1);
    EXPECT_EQ(steps.cellsPerStep(1000000), 1);
    EXPECT_EQ(steps.cellsPerStep(0), 120000);
    int taken = 0;
    while (!steps.step(steps.cellsPerStep(90))) ++taken;
    EXPECT_EQ(taken + 1, 90);
    EXPECT_TRUE(mazetest::isPerfectMazeFromOneOne(image));
}

// A step of no cells neither paints nor draws, before the carve starts and
// halfway through it.
TEST(CarveInSteps, AStepOfNoCellsDoesNothing) {
    ImageExtended image(nullptr, 0, 0, 30, 20);
    SequenceSource numbers(8);
    CarveInSteps steps(image, numbers);
    for (int round = 0; round < 2; ++round) {
        const auto before = bytesOf(image);
        const std::int64_t drawn = numbers.drawn;
        const std::int64_t carved = steps.cellsCarved();
        for (std::int64_t none : {std::int64_t{0}, std::int64_t{-3}}) {
            EXPECT_FALSE(steps.step(none));
            EXPECT_TRUE(steps.changed().empty());
        }
        EXPECT_EQ(bytesOf(image), before);
        EXPECT_EQ(numbers.drawn, drawn);
        EXPECT_EQ(steps.cellsCarved(), carved);
        steps.step(40);
    }
}

// Cells carved before the steps start read as carved, as they do for the
// one-shot carve, here in a view at an offset into a larger buffer; walled
// in by them, the start runs out of directions and the carve ends early.
TEST(CarveInSteps, AViewWithCellsCarvedBeforeGetsTheOneShotMaze) {
    const auto makeView = [](int width, int height, int every) {
        auto buffer = std::make_shared<ImageBuffer>(std::make_shared<UInt8Array>((width + 3) * (height + 4) * 4),
                                                    width + 3, height + 4);
        Image whole(buffer, 0, 0, 0, 0);
        Rectangle all = whole.get_rect();
        whole.fillRect(all, BG);
        auto view = std::make_unique<Image>(buffer, 2, 1, width, height);
        for (int i = 0; i < width * height; i += every) view->setPixel32(i % width, i / width, FG);
        return view;
    };
    struct Case {
        int width, height, every;
    };
    for (const Case& c : {Case{17, 13, 7}, Case{40, 31, 11}, Case{9, 9, 3}}) {
        for (std::int64_t budget : {std::int64_t{1}, std::int64_t{4}, WHOLE}) {
            auto expected = makeView(c.width, c.height, c.every);
            RandomSource oneShotSource = seeded(77);
            carving::carve<carving::Form::ITER>(*expected, 1, 1, oneShotSource);

            auto actual = makeView(c.width, c.height, c.every);
            RandomSource stepSource = seeded(77);
            CarveInSteps steps(*actual, stepSource);
            for (int taken = 0; !steps.done(); ++taken) {
                ASSERT_LE(taken, c.width * c.height);
                const auto before = bytesOf(*actual);
                steps.step(budget);
                // The bytes are the whole buffer's; the rectangle is in the view's coordinates.
                const PixelRect changed = steps.changed();
                const PixelRect inBuffer{changed.x + 2, changed.y + 1, changed.width, changed.height};
                const auto after = bytesOf(*actual);
                for (std::size_t i = 0; i < after.size(); i += 4) {
                    if (std::equal(after.begin() + static_cast<std::ptrdiff_t>(i), after.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                                   before.begin() + static_cast<std::ptrdiff_t>(i)))
                        continue;
                    const int pixel = static_cast<int>(i / 4);
                    ASSERT_TRUE(inBuffer.contains(pixel % (c.width + 3), pixel / (c.width + 3)));
                }
            }
            EXPECT_EQ(bytesOf(*actual), bytesOf(*expected)) << c.width << " x " << c.height << ", " << budget;
            EXPECT_EQ(stepSource.nextBits(), oneShotSource.nextBits());
        }
    }
    // Cells walled in on all sides: the start carves only itself.
    auto walledIn = makeView(12, 12, 1);
    RandomSource source = seeded(3);
    CarveInSteps steps(*walledIn, source);
    EXPECT_TRUE(steps.step(1000));
    EXPECT_EQ(steps.cellsCarved(), 1);
}

TEST(CarveInSteps, AnImageWithoutPixelsIsDoneAtOnce) {
    Image flash(nullptr, 0, 0, 10, 10, BG, ImageType::FLASH);
    SequenceSource numbers(4);
    CarveInSteps steps(flash, numbers);
    EXPECT_TRUE(steps.done());
    EXPECT_TRUE(steps.step(5));
    steps.finish();
    EXPECT_TRUE(steps.changed().empty());
    EXPECT_EQ(numbers.drawn, 0);
    EXPECT_FALSE(flash.dirty);
}

}  // namespace
