// What a test session hears from the native module: every callback records
// the record it was handed, in order. Shared by the sessions on the real
// backends and on the null one; each adds its own render callback.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "NativeApi.h"

struct Received {
    char kind;  // 'U'pdate, 'R'ender, 'W'indow, 'K'ey, 'M'ouse, 'T'ouch
    int type = 0;
    int a = 0;  // deltaTime, width, keyCode, button or id
    int b = 0;  // height, modifier
    double x = 0;
    double y = 0;
    std::chrono::steady_clock::time_point when = std::chrono::steady_clock::now();
};

namespace session {

inline std::vector<Received> received;
inline std::function<void()> onUpdate;
inline std::function<void()> onKey;

inline UpdateEventInfo updateInfo;
inline WindowEventInfo windowInfo;
inline RenderEventInfo renderInfo;
inline KeyEventInfo keyInfo;
inline MouseEventInfo mouseInfo;
inline TouchEventInfo touchInfo;

inline void update() {
    received.push_back({'U', updateInfo.type, updateInfo.deltaTime});
    if (onUpdate) {
        onUpdate();
    }
}
inline void window() {
    received.push_back({'W', windowInfo.type, windowInfo.width, windowInfo.height, double(windowInfo.x),
                        double(windowInfo.y)});
}
inline void key() {
    received.push_back({'K', keyInfo.type, keyInfo.keyCode, keyInfo.modifier});
    if (onKey) {
        onKey();
    }
}
inline void mouse() { received.push_back({'M', mouseInfo.type, mouseInfo.button, 0, mouseInfo.x, mouseInfo.y}); }
inline void touch() { received.push_back({'T', touchInfo.type, touchInfo.id, 0, touchInfo.x, touchInfo.y}); }

inline std::vector<Received> ofKind(char kind) {
    std::vector<Received> found;
    for (const Received& each : received) {
        if (each.kind == kind) {
            found.push_back(each);
        }
    }
    return found;
}

inline int countOf(char kind) { return static_cast<int>(ofKind(kind).size()); }

inline bool sawWindowEvent(int type) {
    for (const Received& each : ofKind('W')) {
        if (each.type == type) {
            return true;
        }
    }
    return false;
}

// Runs `update` (the module's, giving 0 once the application has ended) until
// `done` holds; false when the time ran out or the application ended first.
inline bool pumpUntil(const std::function<int()>& update, const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        if (update() == 0) {
            return done();
        }
    }
    return true;
}

}  // namespace session
