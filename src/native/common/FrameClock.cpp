/*
 * Paces frames from times the caller passes in: frameDone moves nextFrame_ on by one step, which
 * due and waitMilliseconds read, while takeDeltaTime measures from lastFrame_ on its own. restart
 * clears framedBefore_, so the next delta starts over at 0.
 */
#include "FrameClock.h"

#include <algorithm>
#include <limits>

namespace nativelayer {

void FrameClock::setRefreshRate(int hertz) {
    if (hertz <= 0) {
        hertz = 60;
    }
    // One second divided by the rate, cut to the clock's ticks: 60 Hz gives about 16.67 ms.
    setInterval(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz)));
}

void FrameClock::restart(Clock::time_point now) {
    framedBefore_ = false;
    nextFrame_ = now;
}

int FrameClock::waitMilliseconds(Clock::time_point now) const {
    auto remaining = nextFrame_ - now;
    if (remaining <= Clock::duration::zero()) {
        return 0;
    }
    // A wait of 2.3 ms becomes 3 ms, then is capped at MAX_WAIT.
    auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    return static_cast<int>(std::min<long long>(milliseconds, MAX_WAIT));
}

int FrameClock::takeDeltaTime(Clock::time_point now) {
    if (!framedBefore_) {
        framedBefore_ = true;
        lastFrame_ = now;
        return 0;
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastFrame_);
    // Capped before the cast, so a very long gap cannot overflow int.
    int deltaTime = static_cast<int>(std::min<long long>(elapsed.count(), std::numeric_limits<int>::max()));
    // Advancing by whole milliseconds carries the remainder into the next frame.
    lastFrame_ += std::chrono::milliseconds(deltaTime);
    return deltaTime;
}

void FrameClock::frameDone(Clock::time_point now) {
    // Under vsync the step is 90% of the interval: 16.667 ms becomes about 15 ms, so the timer
    // fires before the swap.
    nextFrame_ += vsync_ ? interval_ * 9 / 10 : interval_;
    // A frame later than its step sets the schedule to now.
    nextFrame_ = std::max(nextFrame_, now);
}

}  // namespace nativelayer
