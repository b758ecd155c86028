// The user's input turned into what the maze does: keys to actions, and a
// press of the left button or one finger into a click or a drag, two fingers
// into a pinch. No state of the maze here, only of the gesture under way.
#pragma once

#include <map>
#include <optional>

enum class MazeAction {
    NONE,
    NEW_MAZE,
    TOGGLE_PATH,
    ZOOM_IN,
    ZOOM_OUT,
    PAN_LEFT,
    PAN_RIGHT,
    PAN_UP,
    PAN_DOWN,
    HOME,
    SAVE,
    CLOSE,
    TOGGLE_FULLSCREEN,
    LEAVE_FULLSCREEN,
};

// keyCode and modifier as the key hooks give them (keys::, keys::mod::).
// Locks and, for the plain keys, Shift do not matter; Ctrl, Alt and the
// system key do: Alt+Enter is not Enter but full screen, as F11 is.
MazeAction actionForKey(int keyCode, int modifier);

struct PanBy {
    double dx = 0;
    double dy = 0;
};

// One press: a click while the pointer stays within CLICK_SLOP pixels of
// where it went down, a drag from the moment it strays further. A drag is
// never a click, even if it comes back.
class PointerGesture {
public:
    static constexpr double CLICK_SLOP = 4;

    void press(double x, double y);
    // The pan this move asks for: from the press point the first time the
    // press becomes a drag, from the previous move after; none while still a click.
    std::optional<PanBy> move(double x, double y);
    // Whether the press ends as a click.
    bool release(double x, double y);
    // Forgets the press: it ends as neither (a second finger came).
    void cancel() { down = false; }
    bool pressed() const { return down; }

private:
    bool down = false;
    bool dragging = false;
    double startX = 0;
    double startY = 0;
    double lastX = 0;
    double lastY = 0;
};

// The fingers on the window: one is a tap or a drag, as the mouse's left
// button; two are a pinch, a level of zoom each time their distance grows or
// shrinks by PINCH_STEP, about their midpoint. Once two have touched, nothing
// more happens until every finger is up.
class TouchGesture {
public:
    static constexpr double PINCH_STEP = 1.25;

    struct Result {
        bool tap = false;
        std::optional<PanBy> pan;
        int zoomLevels = 0;
        double centreX = 0;
        double centreY = 0;
    };

    Result start(double x, double y, int id);
    Result move(double x, double y, int id);
    Result end(double x, double y, int id);

private:
    double distance() const;
    struct Point {
        double x;
        double y;
    };
    std::map<int, Point> fingers;
    PointerGesture one;
    bool pinching = false;
    double pinchDistance = 0;
};
