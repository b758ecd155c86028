// A test session with the real module: the application, one window with its
// renderer, every callback recording what arrives, and the X server's view of
// the window through the xwin tool.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "LoadedModule.h"
#include "RecordedEvents.h"

namespace session {

inline std::function<void()> draw;
inline LoadedModule* native = nullptr;
inline NativeHandle renderer = nullptr;

inline void render() {
    received.push_back({'R', renderInfo.type});
    if (draw) {
        draw();
    }
    native->renderer_flip(renderer);
}
}  // namespace session

struct CommandResult {
    int status = -1;
    std::string output;
};

inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        result.output += buffer;
    }
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    while (!result.output.empty() && result.output.back() == '\n') {
        result.output.pop_back();
    }
    return result;
}

// xwin's answer, or an empty text after a test failure naming the command.
inline std::string xwin(const std::string& arguments) {
    std::string command = std::string(XWIN_PATH) + " " + arguments;
    CommandResult result = runCommand(command);
    EXPECT_EQ(result.status, 0) << command;
    return result.status == 0 ? result.output : std::string();
}

class SdlSession {
public:
    explicit SdlSession(const std::string& modulePath, int flags = WINDOW_FLAG_RESIZABLE,
                        const char* title = "carveLabyrinth", int width = 800, int height = 600)
        : native(LoadedModule::open(modulePath)) {
        session::received.clear();
        session::draw = nullptr;
        session::onUpdate = nullptr;
        session::onKey = nullptr;
        session::native = &native;
        native.update_event_manager_register(session::update, &session::updateInfo);
        application = native.application_create();
        if (application == nullptr) {
            ADD_FAILURE() << "no application: " << native.get_last_error();
            return;
        }
        native.key_event_manager_register(session::key, &session::keyInfo);
        native.mouse_event_manager_register(session::mouse, &session::mouseInfo);
        native.touch_event_manager_register(session::touch, &session::touchInfo);
        native.window_event_manager_register(session::window, &session::windowInfo);
        window = native.window_create(application, width, height, flags, title);
        if (window == nullptr) {
            ADD_FAILURE() << "no window: " << native.get_last_error();
            return;
        }
        renderer = native.renderer_create(window);
        if (renderer == nullptr) {
            ADD_FAILURE() << "no renderer: " << native.get_last_error();
            return;
        }
        session::renderer = renderer;
        native.render_event_manager_register(session::render, &session::renderInfo);
        native.application_init(application);
    }

    ~SdlSession() {
        if (application != nullptr && !quit) {
            native.application_quit(application);
        }
        session::draw = nullptr;
        session::onUpdate = nullptr;
        session::onKey = nullptr;
    }

    bool ready() const { return renderer != nullptr; }

    int update() {
        ++updateCalls;
        lastUpdate = native.application_update(application);
        ended = ended || lastUpdate == UPDATE_ENDED;
        return lastUpdate;
    }

    // Pumps the loop until `done` holds; false when the time ran out or the loop ended first.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5.0) {
        return session::pumpUntil([this] { return update(); }, done, seconds);
    }

    void pumpFor(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        pumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, seconds + 1);
    }

    int countOf(char kind) const { return session::countOf(kind); }
    bool sawWindowEvent(int type) const { return session::sawWindowEvent(type); }

    int quitNow() {
        quit = true;
        return native.application_quit(application);
    }

    LoadedModule& native;
    NativeHandle application = nullptr;
    NativeHandle window = nullptr;
    NativeHandle renderer = nullptr;
    int updateCalls = 0;
    int lastUpdate = UPDATE_RUNNING;
    bool ended = false;

private:
    bool quit = false;
};
