#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "FrameClock.h"

namespace {

using nativelayer::FrameClock;
using namespace std::chrono_literals;

const FrameClock::Clock::time_point START{};

// A clock at 100 Hz whose first frame ran at START.
FrameClock afterFirstFrame(bool vsync = false) {
    FrameClock clock;
    clock.setRefreshRate(100);
    clock.setVsync(vsync);
    clock.restart(START);
    clock.takeDeltaTime(START);
    clock.frameDone(START);
    return clock;
}

TEST(FrameClockTest, FirstFrameIsDueAtOnceWithDeltaZero) {
    FrameClock clock;
    clock.restart(START + 5s);
    EXPECT_FALSE(clock.due(START + 5s - 1ns));
    EXPECT_TRUE(clock.due(START + 5s));
    EXPECT_EQ(clock.waitMilliseconds(START + 5s), 0);
    EXPECT_EQ(clock.takeDeltaTime(START + 5s + 300us), 0);
    EXPECT_EQ(clock.takeDeltaTime(START + 5s + 300us + 20ms), 20);
}

TEST(FrameClockTest, RestartMakesTheNextDeltaZeroAgain) {
    FrameClock clock = afterFirstFrame();
    EXPECT_EQ(clock.takeDeltaTime(START + 10ms), 10);
    clock.restart(START + 1s);
    EXPECT_EQ(clock.takeDeltaTime(START + 1s), 0);
}

TEST(FrameClockTest, DueAtKeepsCountingTheDeltaFromTheLastFrame) {
    FrameClock clock = afterFirstFrame();
    clock.dueAt(START + 3ms);
    EXPECT_TRUE(clock.due(START + 3ms));
    EXPECT_EQ(clock.takeDeltaTime(START + 3ms), 3);
}

TEST(FrameClockTest, RemainderIsCarriedSoDeltasSumToTheElapsedTime) {
    FrameClock clock;
    clock.restart(START);
    EXPECT_EQ(clock.takeDeltaTime(START), 0);
    std::vector<int> deltas;
    int sum = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        int delta = clock.takeDeltaTime(START + frame * 16700us);
        deltas.push_back(delta);
        sum += delta;
    }
    EXPECT_EQ((std::vector<int>{deltas.begin(), deltas.begin() + 4}), (std::vector<int>{16, 17, 17, 16}));
    // 30 frames of 16.7 ms: 501 ms, none of it lost or counted twice.
    EXPECT_EQ(sum, 501);
}

TEST(FrameClockTest, DeltaTimeIsWholeRealMillisecondsEvenForLongGaps) {
    FrameClock clock = afterFirstFrame();
    EXPECT_EQ(clock.takeDeltaTime(START + 2500ms + 999us), 2500);
    EXPECT_EQ(clock.takeDeltaTime(START + 2501ms), 1);
}

TEST(FrameClockTest, FramesAreDueOncePerRefreshAndSixtyHertzWhereUnknown) {
    struct Case {
        int hertz;
        std::chrono::nanoseconds interval;
    };
    for (Case each : {Case{100, 10ms}, Case{50, 20ms}, Case{0, 16666667ns}, Case{-1, 16666667ns}}) {
        SCOPED_TRACE(each.hertz);
        FrameClock clock;
        clock.setRefreshRate(each.hertz);
        clock.restart(START);
        clock.frameDone(START);
        EXPECT_FALSE(clock.due(START + each.interval - 1us));
        EXPECT_TRUE(clock.due(START + each.interval + 1us));
    }
}

TEST(FrameClockTest, OnTimeFramesKeepTheirBeatDespiteTheirOwnDuration) {
    FrameClock clock = afterFirstFrame();
    // Each frame takes 4 ms; the next is still due on the 10 ms beat.
    for (int frame = 1; frame <= 5; ++frame) {
        auto beat = START + frame * 10ms;
        EXPECT_FALSE(clock.due(beat - 1ns));
        EXPECT_TRUE(clock.due(beat));
        clock.frameDone(beat + 4ms);
    }
}

TEST(FrameClockTest, LateFrameMovesTheScheduleRatherThanBunchingMissedFrames) {
    FrameClock clock = afterFirstFrame();
    // Due at 10 ms, finished only at 45 ms: the frames at 20, 30 and 40 ms are not made up.
    clock.frameDone(START + 45ms);
    EXPECT_TRUE(clock.due(START + 45ms));
    clock.frameDone(START + 46ms);
    EXPECT_FALSE(clock.due(START + 55ms - 1ns));
    EXPECT_TRUE(clock.due(START + 55ms));
}

TEST(FrameClockTest, UnderVsyncTheTimerRunsATenthQuicker) {
    FrameClock clock = afterFirstFrame(true);
    EXPECT_FALSE(clock.due(START + 9ms - 1ns));
    EXPECT_TRUE(clock.due(START + 9ms));
    clock.setVsync(false);
    clock.frameDone(START + 9ms);
    EXPECT_FALSE(clock.due(START + 19ms - 1ns));
    EXPECT_TRUE(clock.due(START + 19ms));
}

TEST(FrameClockTest, WaitIsRoundedUpAndNeverZeroBeforeTheFrameIsDue) {
    FrameClock clock = afterFirstFrame();
    struct Case {
        std::chrono::nanoseconds now;
        int wait;
    };
    for (Case each : {Case{0ns, 10}, Case{1ns, 10}, Case{500us, 10}, Case{1ms, 9}, Case{9ms, 1},
                      Case{10ms - 1ns, 1}, Case{10ms, 0}, Case{25ms, 0}}) {
        SCOPED_TRACE(each.now.count());
        EXPECT_EQ(clock.waitMilliseconds(START + each.now), each.wait);
        EXPECT_EQ(clock.due(START + each.now), each.wait == 0);
    }
}

TEST(FrameClockTest, WaitIsCappedAtOneSecond) {
    FrameClock clock;
    clock.setInterval(5s);
    clock.restart(START);
    clock.frameDone(START);
    EXPECT_EQ(clock.waitMilliseconds(START), 1000);
    EXPECT_EQ(clock.waitMilliseconds(START + 4500ms), 500);
}

}  // namespace
