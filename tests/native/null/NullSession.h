// An application on the null backend, in this process: one window, every
// callback recording what arrives.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "NativeCore.h"
#include "NullControl.h"
#include "RecordedEvents.h"

namespace null = nativelayer::null;

namespace session {
inline void render() { received.push_back({'R', renderInfo.type}); }
}  // namespace session

class NullSession {
public:
    // Frames at once unless the test measures real pacing.
    explicit NullSession(bool framesAtOnce = true, int width = 800, int height = 600) {
        session::received.clear();
        session::onUpdate = nullptr;
        session::onKey = nullptr;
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
        session::onKey = nullptr;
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
        return session::pumpUntil([this] { return update(); }, done, seconds);
    }

    void pumpFor(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        pumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, seconds + 1);
    }

    static std::vector<Received> ofKind(char kind) { return session::ofKind(kind); }
    static int countOf(char kind) { return session::countOf(kind); }
    static bool sawWindowEvent(int type) { return session::sawWindowEvent(type); }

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
