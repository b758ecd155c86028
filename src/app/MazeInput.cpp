#include "MazeInput.h"

#include <cmath>
#include <iterator>

#include "frame/Keys.h"

MazeAction actionForKey(int keyCode, int modifier) {
    const bool ctrl = (modifier & keys::mod::CTRL) != 0;
    const bool alt = (modifier & keys::mod::ALT) != 0;
    const bool other = (modifier & (keys::mod::ALT | keys::mod::GUI | keys::mod::ALT_GR)) != 0;
    if (alt && !ctrl && (modifier & (keys::mod::GUI | keys::mod::ALT_GR)) == 0 &&
        (keyCode == keys::ENTER || keyCode == keys::KEYPAD_ENTER)) {
        return MazeAction::TOGGLE_FULLSCREEN;
    }
    if (ctrl) {
        if (other) return MazeAction::NONE;
        switch (keyCode) {
        case keys::S:
            return MazeAction::SAVE;
        case keys::Q:
        case keys::W:
            return MazeAction::CLOSE;
        default:
            return MazeAction::NONE;
        }
    }
    if (other) return MazeAction::NONE;
    switch (keyCode) {
    case keys::SPACE:
    case keys::ENTER:
    case keys::KEYPAD_ENTER:
    case keys::N:
        return MazeAction::NEW_MAZE;
    case keys::P:
        return MazeAction::TOGGLE_PATH;
    // '+' is Shift and '=' on a US layout; some layouts give '+' itself.
    case keys::EQUALS:
    case '+':
    case keys::KEYPAD_PLUS:
        return MazeAction::ZOOM_IN;
    case keys::MINUS:
    case keys::KEYPAD_MINUS:
        return MazeAction::ZOOM_OUT;
    case keys::LEFT:
        return MazeAction::PAN_LEFT;
    case keys::RIGHT:
        return MazeAction::PAN_RIGHT;
    case keys::UP:
        return MazeAction::PAN_UP;
    case keys::DOWN:
        return MazeAction::PAN_DOWN;
    case keys::F11:
        return MazeAction::TOGGLE_FULLSCREEN;
    case keys::ESCAPE:
        return MazeAction::LEAVE_FULLSCREEN;
    case keys::HOME:
    case keys::DIGIT_0:
    case keys::KEYPAD_0:
        return MazeAction::HOME;
    default:
        return MazeAction::NONE;
    }
}

void PointerGesture::press(double x, double y) {
    down = true;
    dragging = false;
    startX = lastX = x;
    startY = lastY = y;
}

std::optional<PanBy> PointerGesture::move(double x, double y) {
    if (!down) return std::nullopt;
    if (!dragging && std::hypot(x - startX, y - startY) <= CLICK_SLOP) return std::nullopt;
    dragging = true;
    PanBy by{x - lastX, y - lastY};
    lastX = x;
    lastY = y;
    return by;
}

bool PointerGesture::release(double x, double y) {
    if (!down) return false;
    down = false;
    return !dragging && std::hypot(x - startX, y - startY) <= CLICK_SLOP;
}

double TouchGesture::distance() const {
    const Point& a = fingers.begin()->second;
    const Point& b = std::next(fingers.begin())->second;
    return std::hypot(a.x - b.x, a.y - b.y);
}

TouchGesture::Result TouchGesture::start(double x, double y, int id) {
    fingers[id] = {x, y};
    if (fingers.size() == 1 && !pinching) {
        one.press(x, y);
    } else if (fingers.size() == 2) {
        one.cancel();
        pinching = true;
        pinchDistance = distance();
    } else {
        one.cancel();
    }
    return {};
}

TouchGesture::Result TouchGesture::move(double x, double y, int id) {
    Result result;
    auto finger = fingers.find(id);
    if (finger == fingers.end()) return result;
    finger->second = {x, y};
    if (one.pressed()) {
        result.pan = one.move(x, y);
    } else if (pinching && fingers.size() == 2 && pinchDistance > 0) {
        const double now = distance();
        const double ratio = now / pinchDistance;
        if (ratio >= PINCH_STEP || ratio <= 1 / PINCH_STEP) {
            result.zoomLevels = ratio > 1 ? 1 : -1;
            pinchDistance = now;
        }
        const Point& a = fingers.begin()->second;
        const Point& b = std::next(fingers.begin())->second;
        result.centreX = (a.x + b.x) / 2;
        result.centreY = (a.y + b.y) / 2;
    }
    return result;
}

TouchGesture::Result TouchGesture::end(double x, double y, int id) {
    Result result;
    if (fingers.erase(id) == 0) return result;
    if (one.pressed()) result.tap = one.release(x, y);
    if (fingers.empty()) pinching = false;
    return result;
}
