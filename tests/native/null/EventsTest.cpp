// Platform events through the core's funnel on the null backend: each comes
// inside the next update, in the order it happened, in the record of its kind.
#include <gtest/gtest.h>

#include <string>

#include "NullSession.h"

namespace {

std::vector<Received> inputEvents() {
    std::vector<Received> found;
    for (const Received& each : session::received) {
        if (each.kind == 'K' || each.kind == 'M' || each.kind == 'T') {
            found.push_back(each);
        }
    }
    return found;
}

TEST(CoreEvents, InputArrivesInItsRecordsInOrder) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    ASSERT_EQ(app.update(), 1);
    const int shift = 0x0001;
    const int keyA = 'a';
    const int keyReturn = 13;
    null::injectKey(KEY_DOWN, keyA, shift);
    null::injectKey(KEY_UP, keyA, 0);
    null::injectKey(KEY_DOWN, keyReturn, 0);
    null::injectMouse(MOUSE_MOVE, 12.5, 40, -1);
    null::injectMouse(MOUSE_DOWN, 100, 50, 2);
    null::injectMouse(MOUSE_UP, 101, 51, 2);
    null::injectWheel(-1.5, 2);
    null::injectTouch(TOUCH_START, 10, 20, 7);
    null::injectTouch(TOUCH_MOVE, 11, 22, 7);
    null::injectTouch(TOUCH_END, 11, 22, 7);
    EXPECT_TRUE(inputEvents().empty()) << "nothing comes before the update";
    ASSERT_EQ(app.update(), 1);

    const Received expected[] = {
        {'K', KEY_DOWN, keyA, shift},   {'K', KEY_UP, keyA, 0},
        {'K', KEY_DOWN, keyReturn, 0},  {'M', MOUSE_MOVE, -1, 0, 12.5, 40},
        {'M', MOUSE_DOWN, 2, 0, 100, 50}, {'M', MOUSE_UP, 2, 0, 101, 51},
        {'M', MOUSE_WHEEL, 0, 0, -1.5, 2}, {'T', TOUCH_START, 7, 0, 10, 20},
        {'T', TOUCH_MOVE, 7, 0, 11, 22},  {'T', TOUCH_END, 7, 0, 11, 22},
    };
    std::vector<Received> seen = inputEvents();
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].kind, expected[i].kind);
        EXPECT_EQ(seen[i].type, expected[i].type);
        if (seen[i].type != MOUSE_WHEEL || seen[i].kind != 'M') {
            EXPECT_EQ(seen[i].a, expected[i].a) << "a wheel has no button";
        }
        EXPECT_EQ(seen[i].b, expected[i].b);
        EXPECT_DOUBLE_EQ(seen[i].x, expected[i].x);
        EXPECT_DOUBLE_EQ(seen[i].y, expected[i].y);
    }
}

// What the user does to a window, what the program hears, and what the
// system's record of the window says after it.
TEST(CoreEvents, WindowChangesArriveOnceEachAndTheRecordFollows) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    ASSERT_EQ(app.update(), 1);
    ASSERT_TRUE(NullSession::sawWindowEvent(WINDOW_ACTIVATE)) << "a window opens shown";
    struct Case {
        const char* what;
        void (*act)(NativeHandle window);
        std::vector<Received> heard;  // window events only
        bool visible;
    };
    const Case cases[] = {
        {"moved", [](NativeHandle w) { null::injectMove(w, 10, 20); }, {{'W', WINDOW_MOVE, 0, 0, 10, 20}}, true},
        {"moved nowhere", [](NativeHandle w) { null::injectMove(w, 10, 20); }, {}, true},
        {"resized", [](NativeHandle w) { null::injectResize(w, 640, 480); }, {{'W', WINDOW_RESIZE, 640, 480}}, true},
        {"resized to the same", [](NativeHandle w) { null::injectResize(w, 640, 480); }, {}, true},
        {"focused and left",
         [](NativeHandle w) {
             null::injectFocus(w, true);
             null::injectFocus(w, false);
         },
         {{'W', WINDOW_FOCUS_IN}, {'W', WINDOW_FOCUS_OUT}},
         true},
        {"minimised", [](NativeHandle w) { null::injectMinimise(w); }, {{'W', WINDOW_DEACTIVATE}}, false},
        {"hidden while minimised", [](NativeHandle w) { null::injectHide(w); }, {}, false},
        {"restored while hidden", [](NativeHandle w) { null::injectRestore(w); }, {}, false},
        {"shown", [](NativeHandle w) { null::injectShow(w); }, {{'W', WINDOW_ACTIVATE}}, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        session::received.clear();
        each.act(app.window);
        ASSERT_EQ(app.update(), 1);
        std::vector<Received> heard = NullSession::ofKind('W');
        ASSERT_EQ(heard.size(), each.heard.size());
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].type, each.heard[i].type);
            if (heard[i].type == WINDOW_RESIZE) {
                EXPECT_EQ(heard[i].a, each.heard[i].a);
                EXPECT_EQ(heard[i].b, each.heard[i].b);
            } else if (heard[i].type == WINDOW_MOVE) {
                EXPECT_EQ(heard[i].x, each.heard[i].x);
                EXPECT_EQ(heard[i].y, each.heard[i].y);
            }
        }
        EXPECT_EQ(NullSession::countOf('U'), each.visible ? 1 : 0) << "frames only while shown";
    }
    const nativelayer::PlatformWindow* record = null::windowRecord(app.window);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->x, 10);
    EXPECT_EQ(record->y, 20);
    EXPECT_EQ(record->width, 640);
    EXPECT_EQ(record->height, 480);
}

// What the program asks of its window is done by the system, which reports it
// as an event; it reaches the program with the next update, not during the call.
TEST(CoreEvents, RequestedMoveAndResizeComeWithTheNextUpdate) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    ASSERT_EQ(app.update(), 1);
    session::received.clear();
    native_window_move(app.window, 30, 40);
    native_window_resize(app.window, 300, 200);
    native_window_resize(app.window, 0, 200);
    EXPECT_TRUE(session::received.empty());
    ASSERT_EQ(app.update(), 1);
    std::vector<Received> heard = NullSession::ofKind('W');
    ASSERT_EQ(heard.size(), 2u) << "an empty size is not asked for";
    EXPECT_EQ(heard[0].type, WINDOW_MOVE);
    EXPECT_EQ(heard[0].x, 30);
    EXPECT_EQ(heard[0].y, 40);
    EXPECT_EQ(heard[1].type, WINDOW_RESIZE);
    EXPECT_EQ(heard[1].a, 300);
    EXPECT_EQ(heard[1].b, 200);
    EXPECT_EQ(null::windowRecord(app.window)->width, 300);
}

// Full screen is a change of place and size the system reports like any
// other; asking for the state the window is in changes nothing, and the way
// back is the window exactly as it was.
TEST(CoreEvents, FullScreenCoversTheScreenAndGivesTheWindowBack) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    native_window_move(app.window, 30, 40);
    ASSERT_EQ(app.update(), 1);
    EXPECT_EQ(native_window_is_fullscreen(app.window), 0);
    struct Step {
        int ask;
        int x, y, width, height;  // where the window is then
        bool reported;            // whether the program hears of a change
    };
    const Step steps[] = {
        {1, 0, 0, null::SCREEN_WIDTH, null::SCREEN_HEIGHT, true},
        {1, 0, 0, null::SCREEN_WIDTH, null::SCREEN_HEIGHT, false},
        {0, 30, 40, 800, 600, true},
        {0, 30, 40, 800, 600, false},
        {1, 0, 0, null::SCREEN_WIDTH, null::SCREEN_HEIGHT, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.ask ? "on" : "off");
        session::received.clear();
        EXPECT_EQ(native_window_set_fullscreen(app.window, step.ask), 1);
        EXPECT_EQ(native_window_is_fullscreen(app.window), step.ask);
        ASSERT_EQ(app.update(), 1);
        EXPECT_EQ(NullSession::sawWindowEvent(WINDOW_RESIZE), step.reported);
        const nativelayer::PlatformWindow* record = null::windowRecord(app.window);
        EXPECT_EQ(record->x, step.x);
        EXPECT_EQ(record->y, step.y);
        EXPECT_EQ(record->width, step.width);
        EXPECT_EQ(record->height, step.height);
        if (step.reported) {
            EXPECT_EQ(session::windowInfo.width, step.width);
            EXPECT_EQ(session::windowInfo.height, step.height);
        }
    }
    native_window_close(app.window);
    EXPECT_EQ(native_window_set_fullscreen(app.window, 0), 0);
    EXPECT_STREQ(native_get_last_error(), "no such window");
    EXPECT_EQ(native_window_is_fullscreen(app.window), 0);
}

// Window events of a window made outside an update wait for the first one.
TEST(CoreEvents, ANewWindowIsReportedShownWithTheFirstUpdate) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    EXPECT_TRUE(session::received.empty());
    ASSERT_EQ(app.update(), 1);
    ASSERT_FALSE(session::received.empty());
    EXPECT_EQ(session::received[0].kind, 'W');
    EXPECT_EQ(session::received[0].type, WINDOW_ACTIVATE);
    EXPECT_FALSE(NullSession::sawWindowEvent(WINDOW_RESIZE)) << "it got the size it asked for";
}

TEST(CoreEvents, WindowTitleReachesTheSystemAsGiven) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    struct Case {
        const char* title;
        std::string recorded;
    };
    const Case cases[] = {{"carveLabyrinth", "carveLabyrinth"}, {nullptr, ""}, {"Labyrinth – ü", "Labyrinth – ü"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.recorded);
        NativeHandle window = native_window_create(app.application, 300, 200, 0, each.title);
        ASSERT_NE(window, nullptr) << native_get_last_error();
        const nativelayer::PlatformWindow* record = null::windowRecord(window);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->title, each.recorded);
        EXPECT_EQ(record->width, 300);
        EXPECT_EQ(record->height, 200);
    }
}

}  // namespace
