#include "InputEventManagers.h"

#include "NativeBindings.h"

Event<int, int> KeyEventManager::onKeyDown;
Event<int, int> KeyEventManager::onKeyUp;
KeyEventInfo KeyEventManager::eventInfo;

Event<double, double, int> MouseEventManager::onMouseDown;
Event<double, double, int> MouseEventManager::onMouseUp;
Event<double, double, int> MouseEventManager::onMouseMove;
Event<double, double> MouseEventManager::onMouseWheel;
MouseEventInfo MouseEventManager::eventInfo;

Event<double, double, int> TouchEventManager::onTouchStart;
Event<double, double, int> TouchEventManager::onTouchEnd;
Event<double, double, int> TouchEventManager::onTouchMove;
TouchEventInfo TouchEventManager::eventInfo;

void KeyEventManager::create() {
    eventInfo = KeyEventInfo{};
    native::key_event_manager_register(&native::callback<&KeyEventManager::handleEvent>, &eventInfo);
}

void KeyEventManager::handleEvent() {
    switch (eventInfo.type) {
        case KEY_DOWN: onKeyDown.dispatch(eventInfo.keyCode, eventInfo.modifier); break;
        case KEY_UP: onKeyUp.dispatch(eventInfo.keyCode, eventInfo.modifier); break;
        default: break;
    }
}

void MouseEventManager::create() {
    eventInfo = MouseEventInfo{};
    native::mouse_event_manager_register(&native::callback<&MouseEventManager::handleEvent>, &eventInfo);
}

void MouseEventManager::handleEvent() {
    switch (eventInfo.type) {
        case MOUSE_DOWN: onMouseDown.dispatch(eventInfo.x, eventInfo.y, eventInfo.button); break;
        case MOUSE_UP: onMouseUp.dispatch(eventInfo.x, eventInfo.y, eventInfo.button); break;
        case MOUSE_MOVE: onMouseMove.dispatch(eventInfo.x, eventInfo.y, eventInfo.button); break;
        case MOUSE_WHEEL: onMouseWheel.dispatch(eventInfo.x, eventInfo.y); break;
        default: break;
    }
}

void TouchEventManager::create() {
    eventInfo = TouchEventInfo{};
    native::touch_event_manager_register(&native::callback<&TouchEventManager::handleEvent>, &eventInfo);
}

void TouchEventManager::handleEvent() {
    switch (eventInfo.type) {
        case TOUCH_START: onTouchStart.dispatch(eventInfo.x, eventInfo.y, eventInfo.id); break;
        case TOUCH_END: onTouchEnd.dispatch(eventInfo.x, eventInfo.y, eventInfo.id); break;
        case TOUCH_MOVE: onTouchMove.dispatch(eventInfo.x, eventInfo.y, eventInfo.id); break;
        default: break;
    }
}
