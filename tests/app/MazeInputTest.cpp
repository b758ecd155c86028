// Keys to actions, and presses of the mouse or fingers to clicks, drags and pinches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MazeInput.h"
#include "frame/Keys.h"

namespace {

using keys::mod::Modifier;

}  // namespace

TEST(MazeInput, KeyTable) {
    struct Case {
        int key;
        int modifier;
        MazeAction action;
    };
    const int locks = keys::mod::NUM_LOCK | keys::mod::CAPS_LOCK;
    for (const Case& c : {
             Case{keys::SPACE, 0, MazeAction::NEW_MAZE},
             Case{keys::ENTER, 0, MazeAction::NEW_MAZE},
             Case{keys::KEYPAD_ENTER, 0, MazeAction::NEW_MAZE},
             Case{keys::N, 0, MazeAction::NEW_MAZE},
             Case{keys::N, keys::mod::LEFT_SHIFT | locks, MazeAction::NEW_MAZE},
             Case{keys::ENTER, keys::mod::LEFT_ALT, MazeAction::TOGGLE_FULLSCREEN},
             Case{keys::KEYPAD_ENTER, keys::mod::RIGHT_ALT | locks, MazeAction::TOGGLE_FULLSCREEN},
             Case{keys::ENTER, keys::mod::LEFT_ALT | keys::mod::LEFT_CTRL, MazeAction::NONE},
             Case{keys::P, 0, MazeAction::TOGGLE_PATH},
             Case{keys::P, keys::mod::CAPS_LOCK, MazeAction::TOGGLE_PATH},
             Case{keys::EQUALS, keys::mod::LEFT_SHIFT, MazeAction::ZOOM_IN},
             Case{keys::EQUALS, 0, MazeAction::ZOOM_IN},
             Case{'+', 0, MazeAction::ZOOM_IN},
             Case{keys::KEYPAD_PLUS, keys::mod::NUM_LOCK, MazeAction::ZOOM_IN},
             Case{keys::MINUS, 0, MazeAction::ZOOM_OUT},
             Case{keys::KEYPAD_MINUS, 0, MazeAction::ZOOM_OUT},
             Case{keys::LEFT, 0, MazeAction::PAN_LEFT},
             Case{keys::RIGHT, 0, MazeAction::PAN_RIGHT},
             Case{keys::UP, 0, MazeAction::PAN_UP},
             Case{keys::DOWN, 0, MazeAction::PAN_DOWN},
             Case{keys::HOME, 0, MazeAction::HOME},
             Case{keys::DIGIT_0, 0, MazeAction::HOME},
             Case{keys::KEYPAD_0, keys::mod::NUM_LOCK, MazeAction::HOME},
             Case{keys::S, keys::mod::LEFT_CTRL, MazeAction::SAVE},
             Case{keys::S, keys::mod::RIGHT_CTRL | locks, MazeAction::SAVE},
             Case{keys::S, 0, MazeAction::NONE},
             Case{keys::S, keys::mod::LEFT_CTRL | keys::mod::LEFT_ALT, MazeAction::NONE},
             Case{keys::N, keys::mod::LEFT_CTRL, MazeAction::NONE},
             Case{keys::P, keys::mod::LEFT_GUI, MazeAction::NONE},
             Case{keys::Q, keys::mod::LEFT_CTRL, MazeAction::CLOSE},
             Case{keys::W, keys::mod::RIGHT_CTRL | locks, MazeAction::CLOSE},
             Case{keys::Q, 0, MazeAction::NONE},
             Case{keys::W, keys::mod::LEFT_CTRL | keys::mod::LEFT_SHIFT | keys::mod::LEFT_ALT, MazeAction::NONE},
             Case{keys::F11, 0, MazeAction::TOGGLE_FULLSCREEN},
             Case{keys::F11, keys::mod::LEFT_CTRL, MazeAction::NONE},
             Case{keys::ESCAPE, 0, MazeAction::LEAVE_FULLSCREEN},
             Case{keys::A, 0, MazeAction::NONE},
         }) {
        EXPECT_EQ(actionForKey(c.key, c.modifier), c.action) << "key " << c.key << ", modifier " << c.modifier;
    }
}

// A press is a click while it stays within 4 px of where it went down; once it
// strays further it is a drag for good, and the drag pans from the press point.
TEST(MazeInput, ClickOrDrag) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> moves;  // after a press at (100, 100)
        std::pair<double, double> release;
        bool click;
        double pannedX, pannedY;
    };
    for (const Case& c : {
             Case{"still", {}, {100, 100}, true, 0, 0},
             Case{"4 px away", {{104, 100}}, {104, 100}, true, 0, 0},
             Case{"a wobble within 4 px", {{102, 102}, {98, 99}}, {101, 101}, true, 0, 0},
             Case{"5 px away", {{105, 100}}, {105, 100}, false, 5, 0},
             Case{"out and back", {{110, 90}, {100, 100}}, {100, 100}, false, 0, 0},
             Case{"released far without moves", {}, {130, 100}, false, 0, 0},
             Case{"a long drag", {{103, 103}, {120, 80}, {150, 60}}, {150, 60}, false, 50, -40},
         }) {
        SCOPED_TRACE(c.name);
        PointerGesture gesture;
        gesture.press(100, 100);
        double x = 0;
        double y = 0;
        for (auto [mx, my] : c.moves) {
            if (auto by = gesture.move(mx, my)) {
                x += by->dx;
                y += by->dy;
            }
        }
        EXPECT_EQ(gesture.release(c.release.first, c.release.second), c.click);
        EXPECT_EQ(x, c.pannedX);
        EXPECT_EQ(y, c.pannedY);
        EXPECT_FALSE(gesture.move(200, 200)) << "moves after the release pan nothing";
        EXPECT_FALSE(gesture.release(100, 100)) << "a release without a press is no click";
    }
}

TEST(MazeInput, OneFingerTapsAndDragsTwoPinch) {
    {
        SCOPED_TRACE("a tap");
        TouchGesture touch;
        touch.start(50, 50, 7);
        EXPECT_FALSE(touch.move(52, 51, 7).pan);
        EXPECT_TRUE(touch.end(52, 51, 7).tap);
    }
    {
        SCOPED_TRACE("a drag");
        TouchGesture touch;
        touch.start(50, 50, 7);
        auto moved = touch.move(80, 50, 7);
        ASSERT_TRUE(moved.pan);
        EXPECT_EQ(moved.pan->dx, 30);
        EXPECT_FALSE(touch.end(80, 50, 7).tap);
    }
    {
        SCOPED_TRACE("a pinch: a level each 1.25 times, about the midpoint, and no tap after it");
        TouchGesture touch;
        touch.start(100, 100, 1);
        touch.start(200, 100, 2);  // 100 apart
        EXPECT_EQ(touch.move(210, 100, 2).zoomLevels, 0);
        auto wider = touch.move(230, 100, 2);  // 130 apart
        EXPECT_EQ(wider.zoomLevels, 1);
        EXPECT_EQ(wider.centreX, 165);
        EXPECT_EQ(wider.centreY, 100);
        EXPECT_EQ(touch.move(120, 100, 1).zoomLevels, 0);  // 110: 0.85 of 130
        EXPECT_EQ(touch.move(130, 100, 1).zoomLevels, -1);  // 100: 0.77 of 130
        EXPECT_FALSE(touch.end(130, 100, 1).tap);
        EXPECT_FALSE(touch.move(260, 100, 2).pan) << "the finger left is no drag";
        EXPECT_FALSE(touch.end(260, 100, 2).tap);
        touch.start(10, 10, 3);
        EXPECT_TRUE(touch.end(10, 10, 3).tap) << "a new touch after all are up taps again";
    }
}
