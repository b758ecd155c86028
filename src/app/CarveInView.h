// A new maze carved while the user watches: each frame carves its share of
// the cells, so that the whole carve takes about DURATION_MS whatever the
// display's rate, and at most STEPS frames when they come at 60 a second.
#pragma once

#include <cstdint>

#include "maze/CarveInSteps.h"
#include "maze/PixelRect.h"
#include "maze/RandomSource.h"

class CarveInView {
public:
    static constexpr int DURATION_MS = 1300;
    static constexpr std::int64_t STEPS = 90;

    // Carves into `image` from `source`, which must outlive the carve; the
    // image is as the carve needs it: all wall.
    CarveInView(Image& image, RandomSource& source)
        : steps(image, source), perFrame(steps.cellsPerStep(STEPS)) {}

    // One frame's share of the cells, `deltaTime` milliseconds after the
    // previous frame; answers the pixels it painted. The first frame's time
    // counts for nothing: it is how long the picture was still before.
    PixelRect frame(int deltaTime);
    // Carves the rest at once; answers the pixels that painted.
    PixelRect finish();
    bool done() const { return steps.done(); }
    std::int64_t cellsCarved() const { return steps.cellsCarved(); }

private:
    CarveInSteps<RandomSource> steps;
    const std::int64_t perFrame;
    bool started = false;
    std::int64_t elapsedMs = 0;
};
