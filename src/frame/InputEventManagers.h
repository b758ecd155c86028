#pragma once

#include "Event.h"
#include "native/NativeApi.h"

class KeyEventManager {
public:
    static void create();
    static void handleEvent();

    static Event<int, int> onKeyDown;
    static Event<int, int> onKeyUp;
    static KeyEventInfo eventInfo;
};

class MouseEventManager {
public:
    static void create();
    static void handleEvent();

    static Event<double, double, int> onMouseDown;
    static Event<double, double, int> onMouseUp;
    static Event<double, double, int> onMouseMove;
    static Event<double, double> onMouseWheel;
    static MouseEventInfo eventInfo;
};

class TouchEventManager {
public:
    static void create();
    static void handleEvent();

    static Event<double, double, int> onTouchStart;
    static Event<double, double, int> onTouchEnd;
    static Event<double, double, int> onTouchMove;
    static TouchEventInfo eventInfo;
};
