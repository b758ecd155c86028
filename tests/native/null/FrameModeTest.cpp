// Frames on demand on the null backend: which events make a frame due, what
// the loop waits for in between, and what a request does from inside a frame
// and from another thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "NullSession.h"

namespace {

// An on-demand session whose first frame has run, so a frame is due only when
// something makes one.
struct OnDemand : NullSession {
    explicit OnDemand(bool framesAtOnce = true) : NullSession(framesAtOnce) {
        native_application_set_frame_mode(application, FRAME_MODE_ON_DEMAND);
        firstFrameRan = update() == UPDATE_WAITING && countOf('U') == 1;
        null::takeWaitAsked();
    }

    // Updates `times` times; the frames they ran.
    int framesOver(int times) {
        int before = countOf('U');
        for (int i = 0; i < times; ++i) {
            update();
        }
        return countOf('U') - before;
    }

    bool firstFrameRan = false;
};

TEST(CoreFrameMode, OnDemandRunsAFrameOnlyWhenThePictureNeedsOne) {
    OnDemand app;
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(app.firstFrameRan) << "the first frame is due at once, and then nothing";
    NativeHandle window = app.window;
    struct Step {
        const char* what;
        std::function<void()> act;
        int frames;
    };
    const Step steps[] = {
        {"nothing happens", [] {}, 0},
        {"input", [] {
             null::injectKey(KEY_DOWN, 'a', 0);
             null::injectMouse(MOUSE_MOVE, 10, 10, -1);
             null::injectWheel(0, 1);
             null::injectTouch(TOUCH_START, 5, 5, 1);
         }, 0},
        {"moved and focused", [window] {
             null::injectMove(window, 40, 30);
             null::injectFocus(window, false);
         }, 0},
        {"resized", [window] { null::injectResize(window, 900, 700); }, 1},
        {"resized to the size it has", [window] { null::injectResize(window, 900, 700); }, 0},
        {"exposed twice before an update", [window] {
             null::injectExpose(window);
             null::injectExpose(window);
         }, 1},
        {"minimised", [window] { null::injectMinimise(window); }, 0},
        {"restored", [window] { null::injectRestore(window); }, 1},
        {"hidden, asked for a frame meanwhile, then shown", [&app, window] {
             null::injectHide(window);
             app.update();
             native_application_request_frame(app.application);
             EXPECT_EQ(app.framesOver(2), 0) << "no frame while hidden";
             null::injectShow(window);
         }, 1},
        {"asked for", [&app] { native_application_request_frame(app.application); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(app.framesOver(3), step.frames);
        EXPECT_EQ(app.update(), UPDATE_WAITING);
        EXPECT_EQ(null::takeWaitAsked(), -1) << "waits for an event with no timeout";
    }
    // Every frame keeps its order: update, then render.
    std::vector<Received> frames;
    for (const Received& each : session::received) {
        if (each.kind == 'U' || each.kind == 'R') {
            frames.push_back(each);
        }
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].kind, i % 2 == 0 ? 'U' : 'R') << "at " << i;
    }
}

// An animation asks for its next frame from each one; the frames stop when it does.
TEST(CoreFrameMode, ARequestDuringAFrameIsForTheNextOne) {
    OnDemand app;
    ASSERT_TRUE(app.ready());
    int asked = 0;
    session::onUpdate = [&] {
        if (asked < 5) {
            ++asked;
            native_application_request_frame(app.application);
        }
    };
    native_application_request_frame(app.application);
    for (int update = 1; update <= 6; ++update) {
        EXPECT_EQ(app.update(), update < 6 ? UPDATE_RUNNING : UPDATE_WAITING) << "update " << update;
    }
    EXPECT_EQ(app.countOf('U'), 7) << "the first, the one asked for outside, and five asked for inside";
    EXPECT_EQ(app.framesOver(3), 0);
}

// deltaTime is the time since the previous frame, however long the picture was still.
TEST(CoreFrameMode, DeltaTimeCoversTheWholeStillTime) {
    OnDemand app;
    ASSERT_TRUE(app.ready());
    const auto still = std::chrono::milliseconds(120);
    auto before = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(still);
    native_application_request_frame(app.application);
    ASSERT_EQ(app.framesOver(1), 1);
    auto measured = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
    int deltaTime = NullSession::ofKind('U').back().a;
    EXPECT_GE(deltaTime, still.count());
    EXPECT_LE(deltaTime, measured.count() + 1);
}

// The loop sleeps in the backend's wait, with no timeout, until the request
// from another thread ends it; the frame follows in the same update.
TEST(CoreFrameMode, ARequestFromAnotherThreadEndsTheWait) {
    OnDemand app(false);
    ASSERT_TRUE(app.ready());
    ASSERT_TRUE(app.firstFrameRan);
    int callsBefore = app.updateCalls;
    std::thread requester([application = app.application] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        native_application_request_frame(application);
    });
    bool framed = app.pumpUntil([] { return NullSession::countOf('U') == 2; });
    requester.join();
    ASSERT_TRUE(framed);
    EXPECT_EQ(app.updateCalls - callsBefore, 1) << "one update slept until the request";
    EXPECT_EQ(null::takeWaitAsked(), -1);
}

TEST(CoreFrameMode, ContinuousIsTheDefaultAndComesBack) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    auto framesOver = [&app](int times) {
        int before = app.countOf('U');
        for (int i = 0; i < times; ++i) {
            EXPECT_EQ(app.update(), UPDATE_RUNNING);
        }
        return app.countOf('U') - before;
    };
    EXPECT_EQ(framesOver(3), 3) << "a frame on every refresh by default";

    native_application_set_frame_mode(app.application, FRAME_MODE_ON_DEMAND);
    EXPECT_EQ(app.update(), UPDATE_WAITING) << "the new mode draws once";
    EXPECT_EQ(app.update(), UPDATE_WAITING);

    native_application_set_frame_mode(app.application, 7);
    EXPECT_NE(std::string(native_get_last_error()).find("7 is no frame mode"), std::string::npos)
        << native_get_last_error();
    EXPECT_EQ(app.update(), UPDATE_WAITING) << "an unknown mode changes nothing";

    native_application_set_frame_mode(app.application, FRAME_MODE_CONTINUOUS);
    EXPECT_EQ(framesOver(3), 3);
}

}  // namespace
