#pragma once

#include "Event.h"
#include "native/NativeApi.h"

// The input channels: each registers afresh for every application created and
// hands its events to its listener lists.
class KeyEventManager {
public:
    static void create();
    static void handleEvent();

    // The key code and modifier word, as Keys.h names them.
    static inline Event<int, int> onKeyDown, onKeyUp;
};

class MouseEventManager {
public:
    static void create();
    static void handleEvent();

    static inline Event<double, double, int> onMouseDown, onMouseUp, onMouseMove;
    static inline Event<double, double> onMouseWheel;
};

class TouchEventManager {
public:
    static void create();
    static void handleEvent();

    static inline Event<double, double, int> onTouchStart, onTouchEnd, onTouchMove;
};
