// The core's frame loop on the null backend: pacing, delta times, pauses and
// the end of the application.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "NullSession.h"

namespace {

TEST(CoreFrameLoop, EachUpdateRunsAtMostOneFrameUpdateThenRender) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    for (int update = 1; update <= 10; ++update) {
        ASSERT_EQ(app.update(), 1);
        EXPECT_EQ(app.countOf('U'), update) << "frames come at once here, one per update";
    }
    std::vector<Received> frames;
    for (const Received& each : session::received) {
        if (each.kind == 'U' || each.kind == 'R') {
            frames.push_back(each);
        }
    }
    ASSERT_EQ(frames.size(), 20u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].kind, i % 2 == 0 ? 'U' : 'R') << "at " << i;
        EXPECT_EQ(frames[i].type, frames[i].kind == 'U' ? int{UPDATE} : int{RENDER}) << "at " << i;
    }
    EXPECT_EQ(frames[0].a, 0) << "the first update has no previous one";
}

// Pacing without measuring it: between frames the core asks the backend to
// wait until the next refresh of a 60 Hz display, rounded up, so the update
// that waited has its frame due.
TEST(CoreFrameLoop, WaitsForTheNextRefreshOfTheDisplay) {
    NullSession app(false);
    ASSERT_TRUE(app.ready());
    ASSERT_EQ(app.update(), 1);
    ASSERT_EQ(app.countOf('U'), 1) << "the first frame is due at once";
    int waited = 0;
    for (int frame = 2; frame <= 6; ++frame) {
        ASSERT_EQ(app.update(), 1);
        std::optional<int> asked = null::takeWaitAsked();
        // A busy machine may come back after the frame was due: then it asks no wait.
        if (asked.has_value()) {
            ++waited;
            EXPECT_GE(*asked, 1) << "frame " << frame;
            EXPECT_LE(*asked, 17) << "frame " << frame << ": one refresh at 60 Hz";
        }
        EXPECT_EQ(app.countOf('U'), frame) << "the wait ended with the frame due";
    }
    EXPECT_GT(waited, 0);
}

// Each deltaTime is the whole milliseconds since the previous frame, the
// remainder carried on: never less than the pause the test made, and summing
// to the clock (dropping the remainders would lose about 15 ms here).
TEST(CoreFrameLoop, DeltaTimeIsTheTimeSinceThePreviousFrame) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    const auto pause = std::chrono::microseconds(1500);
    const int frames = 30;
    for (int frame = 0; frame < frames; ++frame) {
        ASSERT_EQ(app.update(), 1);
        std::this_thread::sleep_for(pause);
    }
    std::vector<Received> updates = NullSession::ofKind('U');
    ASSERT_EQ(updates.size(), static_cast<std::size_t>(frames));
    EXPECT_EQ(updates[0].a, 0) << "the first update has no previous one";
    long long summed = 0;
    for (std::size_t i = 1; i < updates.size(); ++i) {
        EXPECT_GE(updates[i].a, 1) << "at " << i;
        summed += updates[i].a;
    }
    auto measured = std::chrono::duration_cast<std::chrono::microseconds>(updates.back().when - updates[0].when);
    EXPECT_NEAR(static_cast<double>(summed), measured.count() / 1000.0, 10.0);
}

// Frames stop only once no window is left to show them, and the core then
// waits for an event alone.
TEST(CoreFrameLoop, NoFramesWhileEveryWindowIsDeactivated) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    NativeHandle first = app.window;
    NativeHandle second = native_window_create(app.application, 320, 200, 0, "second");
    ASSERT_NE(second, nullptr) << native_get_last_error();
    struct Step {
        const char* what;
        void (*act)(NativeHandle first, NativeHandle second);
        bool frames;
    };
    const Step steps[] = {
        {"both shown", [](NativeHandle, NativeHandle) {}, true},
        {"first minimised", [](NativeHandle one, NativeHandle) { null::injectMinimise(one); }, true},
        {"second hidden too", [](NativeHandle, NativeHandle two) { null::injectHide(two); }, false},
        {"first restored", [](NativeHandle one, NativeHandle) { null::injectRestore(one); }, true},
        {"first minimised again", [](NativeHandle one, NativeHandle) { null::injectMinimise(one); }, false},
        {"second shown", [](NativeHandle, NativeHandle two) { null::injectShow(two); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(first, second);
        int before = app.countOf('U');
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(app.update(), 1);
        }
        EXPECT_EQ(app.countOf('U') - before, step.frames ? 3 : 0);
        if (!step.frames) {
            EXPECT_EQ(null::takeWaitAsked(), -1) << "waits for an event only";
        }
    }
}

// While paused the loop sleeps in the backend until an event comes, here
// from another thread.
TEST(CoreFrameLoop, PausedLoopSleepsUntilAnEventComes) {
    NullSession app(false);
    ASSERT_TRUE(app.ready());
    null::injectMinimise(app.window);
    ASSERT_TRUE(app.pumpUntil([] { return NullSession::sawWindowEvent(WINDOW_DEACTIVATE); }));
    int callsWhenPaused = app.updateCalls;
    std::thread restorer([window = app.window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        null::injectRestore(window);
    });
    bool back = app.pumpUntil([] {
        std::size_t activations = 0;
        for (const Received& each : NullSession::ofKind('W')) {
            activations += each.type == WINDOW_ACTIVATE ? 1 : 0;
        }
        return activations >= 2;
    });
    restorer.join();
    ASSERT_TRUE(back);
    EXPECT_LE(app.updateCalls - callsWhenPaused, 2) << "one update slept through the pause";
    int framesWhilePaused = 0;
    bool paused = false;
    for (const Received& each : session::received) {
        if (each.kind == 'W' && (each.type == WINDOW_DEACTIVATE || each.type == WINDOW_ACTIVATE)) {
            paused = each.type == WINDOW_DEACTIVATE;
        }
        framesWhilePaused += paused && (each.kind == 'U' || each.kind == 'R') ? 1 : 0;
    }
    EXPECT_EQ(framesWhilePaused, 0);
    int framesWhenBack = app.countOf('U');
    EXPECT_TRUE(app.pumpUntil([&] { return app.countOf('U') > framesWhenBack + 1; })) << "frames resume";
}

TEST(CoreFrameLoop, ClosingTheLastWindowEndsTheApplication) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    NativeHandle second = native_window_create(app.application, 320, 200, 0, "second");
    ASSERT_NE(second, nullptr) << native_get_last_error();
    ASSERT_EQ(app.update(), 1);

    null::injectClose(second);
    EXPECT_EQ(app.update(), 1) << "one window is still open";
    EXPECT_EQ(null::windowRecord(second), nullptr) << "the closed window is gone";
    null::injectResize(second, 640, 480);
    int frames = app.countOf('U');
    EXPECT_EQ(app.update(), 1);
    EXPECT_EQ(app.countOf('U'), frames + 1) << "frames go on";
    EXPECT_FALSE(NullSession::sawWindowEvent(WINDOW_RESIZE)) << "an event of a closed window is dropped";

    null::injectClose(app.window);
    EXPECT_EQ(app.update(), 0);
    int closes = 0;
    for (const Received& each : NullSession::ofKind('W')) {
        closes += each.type == WINDOW_CLOSE ? 1 : 0;
    }
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(app.countOf('U'), frames + 1) << "no frame after the last window closed";
    EXPECT_EQ(app.update(), 0) << "stays ended";
    EXPECT_EQ(app.quitNow(), 0);
}

// A key that closes the program (Ctrl+Q) closes its window from the key's
// callback: the program hears the close at once, and the update it came in
// ends the application, with status 0 and no frame after it.
TEST(CoreFrameLoop, TheProgramClosingItsLastWindowEndsTheApplication) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    ASSERT_EQ(app.update(), 1);
    NativeHandle window = app.window;
    session::onKey = [window] { native_window_close(window); };
    null::injectKey(KEY_DOWN, 'q', 0);
    null::injectKey(KEY_DOWN, 'w', 0);
    int frames = app.countOf('U');
    EXPECT_EQ(app.update(), 0);
    session::onKey = nullptr;
    std::vector<Received> heard;
    for (const Received& each : session::received) {
        if (each.kind == 'K' || (each.kind == 'W' && each.type == WINDOW_CLOSE)) {
            heard.push_back(each);
        }
    }
    ASSERT_EQ(heard.size(), 2u) << "the key, then the close; the second key never comes";
    EXPECT_EQ(heard[0].kind, 'K');
    EXPECT_EQ(heard[1].kind, 'W');
    EXPECT_EQ(app.countOf('U'), frames);
    EXPECT_EQ(null::windowRecord(window), nullptr) << "the window is gone";
    native_window_close(window);  // a closed window's handle is harmless
    EXPECT_EQ(app.quitNow(), 0);
}

TEST(CoreFrameLoop, SessionQuitEndsTheApplicationWithStatusZero) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    ASSERT_EQ(app.update(), 1);
    null::injectQuit();
    EXPECT_EQ(app.update(), 0);
    EXPECT_NE(null::windowRecord(app.window), nullptr) << "the window stays until quit";
    EXPECT_EQ(app.quitNow(), 0);
    EXPECT_EQ(null::windowRecord(app.window), nullptr);
}

TEST(CoreFrameLoop, ExceptionFromACallbackEndsTheLoopInsteadOfCrossing) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    session::onUpdate = [] { throw std::runtime_error("update went wrong"); };
    EXPECT_TRUE(app.pumpUntil([&] { return app.ended; }));
    EXPECT_EQ(app.countOf('R'), 0) << "no render after the failed update";
    EXPECT_NE(std::string(native_get_last_error()).find("update went wrong"), std::string::npos);
    EXPECT_EQ(app.quitNow(), 1);
}

}  // namespace
