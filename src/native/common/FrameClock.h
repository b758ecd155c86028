// When the next frame is due and how much time it covers. Pure: the backend
// reads the clock and passes the time in, so the pacing is testable without one.
#pragma once

#include <chrono>

namespace nativelayer {

class FrameClock {
public:
    using Clock = std::chrono::steady_clock;

    // The longest single wait, in milliseconds.
    static constexpr int MAX_WAIT = 1000;

    // One frame per refresh of the display; 0 or less for "unknown" gives 60 Hz.
    void setRefreshRate(int hertz);
    void setInterval(Clock::duration interval) { interval_ = interval; }
    // Under vsync the swap keeps the beat; the timer only stops a swap that
    // does not wait from spinning.
    void setVsync(bool vsync) { vsync_ = vsync; }

    // A fresh start: a frame is due now and its delta time will be 0.
    void restart(Clock::time_point now);
    // A frame is due now; the delta time keeps counting from the last frame.
    void dueAt(Clock::time_point now) { nextFrame_ = now; }

    bool due(Clock::time_point now) const { return now >= nextFrame_; }
    // How long to wait for events before the next frame: rounded up, so the
    // wait never ends just short of the frame and spins; 0 only once it is due.
    int waitMilliseconds(Clock::time_point now) const;

    // Whole milliseconds since the previous frame, 0 on the first; the
    // remainder is carried into the next frame.
    int takeDeltaTime(Clock::time_point now);
    // Schedules the next frame; a late frame moves the schedule rather than
    // bunching the frames it missed.
    void frameDone(Clock::time_point now);

private:
    Clock::duration interval_ = std::chrono::microseconds(16667);
    bool vsync_ = false;
    Clock::time_point nextFrame_{};
    Clock::time_point lastFrame_{};
    bool framedBefore_ = false;
};

}  // namespace nativelayer
