// An application on the null backend, in this process: one window, every
// callback recording what arrives.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "NativeCore.h"
#include "NullControl.h"

namespace null = nativelayer::null;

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
inline void render() { received.push_back({'R', renderInfo.type}); }
inline void window() {
    received.push_back({'W', windowInfo.type, windowInfo.width, windowInfo.height, double(windowInfo.x),
                        double(windowInfo.y)});
}
inline void key() { received.push_back({'K', keyInfo.type, keyInfo.keyCode, keyInfo.modifier}); }
inline void mouse() { received.push_back({'M', mouseInfo.type, mouseInfo.button, 0, mouseInfo.x, mouseInfo.y}); }
inline void touch() { received.push_back({'T', touchInfo.type, touchInfo.id, 0, touchInfo.x, touchInfo.y}); }

}  // namespace session

class NullSession {
public:
    // Frames at once unless the test measures real pacing.
    explicit NullSession(bool framesAtOnce = true, int width = 800, int height = 600) {
        session::received.clear();
        session::onUpdate = nullptr;
        null::setFramesAtOnce(framesAtOnce);
        native_update_event_manager_register(session::update, &session::updateInfo);
        native_render_event_manager_register(session::render, &session::renderInfo);
        native_window_event_manager_register(session::window, &session::windowInfo);
        native_key_event_manager_register(session::key, &session::keyInfo);
        native_mouse_event_manager_register(session::mouse, &session::mouseInfo);
        native_touch_event_manager_register(session::touch, &session::touchInfo);
        application = native_application_create();
        if (application == nullptr) {
            ADD_FAILURE() << "no application: " << native_get_last_error();
            return;
        }
        window = native_window_create(application, width, height, WINDOW_FLAG_RESIZABLE, "carveLabyrinth");
        if (window == nullptr) {
            ADD_FAILURE() << "no window: " << native_get_last_error();
            return;
        }
        native_application_init(application);
        null::takeWaitAsked();
    }

    ~NullSession() {
        if (application != nullptr && !quit) {
            native_application_quit(application);
        }
        session::onUpdate = nullptr;
        null::setFramesAtOnce(false);
    }

    bool ready() const { return window != nullptr; }

    int update() {
        ++updateCalls;
        int result = native_application_update(application);
        ended = ended || result == 0;
        return result;
    }

    // Pumps the loop until `done` holds; false when the time ran out or the loop ended first.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5.0) {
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

    void pumpFor(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        pumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, seconds + 1);
    }

    static std::vector<Received> ofKind(char kind) {
        std::vector<Received> found;
        for (const Received& each : session::received) {
            if (each.kind == kind) {
                found.push_back(each);
            }
        }
        return found;
    }

    static int countOf(char kind) { return static_cast<int>(ofKind(kind).size()); }

    static bool sawWindowEvent(int type) {
        for (const Received& each : ofKind('W')) {
            if (each.type == type) {
                return true;
            }
        }
        return false;
    }

    int quitNow() {
        quit = true;
        return native_application_quit(application);
    }

    NativeHandle application = nullptr;
    NativeHandle window = nullptr;
    int updateCalls = 0;
    bool ended = false;

private:
    bool quit = false;
};
