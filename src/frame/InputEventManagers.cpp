#include "InputEventManagers.h"

#include "EventChannel.h"

namespace {
using KeyChannel = EventChannel<KeyEventInfo, &KeyEventManager::handleEvent>;
using MouseChannel = EventChannel<MouseEventInfo, &MouseEventManager::handleEvent>;
using TouchChannel = EventChannel<TouchEventInfo, &TouchEventManager::handleEvent>;
}  // namespace

void KeyEventManager::create() { KeyChannel::listenAfresh(); }
void MouseEventManager::create() { MouseChannel::listenAfresh(); }
void TouchEventManager::create() { TouchChannel::listenAfresh(); }

void KeyEventManager::handleEvent() {
    const KeyEventInfo& event = KeyChannel::record;
    const Route<int, int> routes[] = {{KEY_DOWN, &onKeyDown}, {KEY_UP, &onKeyUp}};
    dispatchRoute(routes, event.type, event.keyCode, event.modifier);
}

void MouseEventManager::handleEvent() {
    const MouseEventInfo& event = MouseChannel::record;
    if (event.type == MOUSE_WHEEL) {
        onMouseWheel.dispatch(event.x, event.y);
        return;
    }
    const Route<double, double, int> routes[] = {
        {MOUSE_DOWN, &onMouseDown}, {MOUSE_UP, &onMouseUp}, {MOUSE_MOVE, &onMouseMove}};
    dispatchRoute(routes, event.type, event.x, event.y, event.button);
}

void TouchEventManager::handleEvent() {
    const TouchEventInfo& event = TouchChannel::record;
    const Route<double, double, int> routes[] = {
        {TOUCH_START, &onTouchStart}, {TOUCH_END, &onTouchEnd}, {TOUCH_MOVE, &onTouchMove}};
    dispatchRoute(routes, event.type, event.x, event.y, event.id);
}
