#include "CarveInView.h"

#include <algorithm>

PixelRect CarveInView::frame(int deltaTime) {
    if (steps.done()) return {};
    if (started) elapsedMs += std::max(deltaTime, 0);
    started = true;
    // Frames slower than the display's keep the carve to its time: the cells
    // due by now, and never fewer than a step's share.
    const std::int64_t due = steps.cells() * std::min<std::int64_t>(elapsedMs, DURATION_MS) / DURATION_MS;
    steps.step(std::max(perFrame, due - steps.cellsCarved()));
    return steps.changed();
}

PixelRect CarveInView::finish() {
    if (steps.done()) return {};
    steps.finish();
    return steps.changed();
}
