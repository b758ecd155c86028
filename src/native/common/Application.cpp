// The application, window and renderer operations of the contract, and the
// frame loop, over whichever platform the module was built with.
//
// Pacing: a frame (update, then render) runs at most once per refresh of the
// window's display, 60 Hz when the display does not say: on every refresh in
// continuous mode, on the first refresh after the picture needed one in on-
// demand mode. Between frames the loop waits for events until the next one is
// due; while none is wanted, or every window is hidden, minimised or without
// its GL context, it waits for events only. Each native_application_update
// handles the pending events and at most one due frame.
#include <algorithm>
#include <cstdio>

#include "CoreState.h"

namespace nativelayer {

Core core;

namespace {

using Clock = FrameClock::Clock;

// This thread is the loop's and inside an update: a frame asked for here is
// seen when the update ends, with no wake-up.
thread_local bool updatingHere = false;

template <typename Record>
Record* find(const std::vector<std::unique_ptr<Record>>& records, NativeHandle handle) {
    for (const auto& record : records) {
        if (record.get() == handle) {
            return record.get();
        }
    }
    return nullptr;
}

Window* openWindow(NativeHandle handle) {
    Window* window = find(core.windows, handle);
    return window != nullptr && !window->closed ? window : nullptr;
}

void releaseContext(Renderer& renderer) {
    if (renderer.context != nullptr) {
        platform::destroyContext(renderer);
        renderer.context = nullptr;
    }
}

bool framesPaused() {
    if (core.windows.empty()) {
        return false;
    }
    return std::none_of(core.windows.begin(), core.windows.end(), [](const auto& window) {
        return !window->closed && platform::windowVisible(*window) &&
               (window->renderer == nullptr || !window->renderer->lost);
    });
}

bool frameNeeded() {
    return core.frameMode == FRAME_MODE_CONTINUOUS || core.frameWanted;
}

// No frame can come until an event does, or a request.
bool waitingForEvents() {
    return !frameNeeded() || framesPaused();
}

void waitForEvents() {
    if (waitingForEvents()) {
        platform::waitEvents(-1);
    } else if (int milliseconds = core.frameClock.waitMilliseconds(Clock::now()); milliseconds > 0) {
        platform::waitEvents(milliseconds);
    }
}

int update() {
    if (core.ended) {
        return 0;
    }
    deliverHeldWindowEvents();
    if (!core.ended) {
        waitForEvents();
    }
    while (!core.ended && platform::handleEvent()) {
    }
    core.runFrameIfDue();
    if (core.ended) {
        return UPDATE_ENDED;
    }
    // Continuous mode answers as it always has, paused or not.
    return core.frameMode == FRAME_MODE_ON_DEMAND && waitingForEvents() ? UPDATE_WAITING : UPDATE_RUNNING;
}

void shutDown() {
    for (auto& renderer : core.renderers) {
        releaseContext(*renderer);
    }
    core.renderers.clear();
    unloadGL();
    for (auto& window : core.windows) {
        if (!window->closed) {
            platform::destroyWindow(*window);
        }
    }
    core.windows.clear();
    dropHeldWindowEvents();
    platform::terminate();
    core.created = false;
}

// Tells the program what it got where the system did not give what was asked.
void reportPlacement(Window& window, int askedWidth, int askedHeight) {
    int width = askedWidth;
    int height = askedHeight;
    platform::windowBounds(window, window.x, window.y, width, height);
    window.ready = true;
    core.wantFrame();
    if (platform::windowVisible(window)) {
        events::windowVisibility(window, true);
    }
    events::windowResized(window, width, height);
}

}  // namespace

void Core::end(int status) {
    ended = true;
    exitStatus = status;
}

void Core::close(Window& window) {
    window.closed = true;
    if (window.renderer != nullptr) {
        releaseContext(*window.renderer);
    }
    platform::destroyWindow(window);
    window.platform = nullptr;
    if (std::all_of(windows.begin(), windows.end(), [](const auto& each) { return each->closed; })) {
        ended = true;
    }
}

void Core::runFrameIfDue() {
    if (ended || !frameNeeded() || framesPaused() || !frameClock.due(Clock::now())) {
        return;
    }
    // A request made during the frame is for the next one.
    frameWanted = false;
    sendFrame(frameClock.takeDeltaTime(Clock::now()));
    frameClock.frameDone(Clock::now());
}

}  // namespace nativelayer

using namespace nativelayer;

NativeHandle native_application_create() {
    if (core.created) {
        return &core;
    }
    if (!guarded(false, [] { return platform::init(); })) {
        std::snprintf(core.createFailure, sizeof core.createFailure, "%s",
                      *lastError() != '\0' ? lastError() : "the platform could not start");
        return nullptr;
    }
    core.createFailure[0] = '\0';
    core.created = true;
    core.ended = false;
    core.exitStatus = 0;
    core.frameMode = FRAME_MODE_CONTINUOUS;
    core.wantFrame();
    core.frameClock.restart(Clock::now());
    core.frameClock.setRefreshRate(platform::refreshRate(nullptr));
    return &core;
}

void native_application_init(NativeHandle handle) {
    if (handle == &core) {
        core.frameClock.dueAt(Clock::now());
        core.wantFrame();
    }
}

int native_application_update(NativeHandle handle) {
    if (handle != &core || !core.created) {
        return UPDATE_ENDED;
    }
    ++core.updateDepth;
    updatingHere = true;
    int result = guarded(int{UPDATE_ENDED}, [] { return update(); });
    updatingHere = false;
    --core.updateDepth;
    return result;
}

void native_application_set_frame_mode(NativeHandle handle, int mode) {
    if (handle != &core) {
        return;
    }
    if (mode != FRAME_MODE_CONTINUOUS && mode != FRAME_MODE_ON_DEMAND) {
        fail("application_set_frame_mode: %d is no frame mode", mode);
        return;
    }
    core.frameMode = mode;
    // Whatever the mode was, the picture is drawn once in the new one.
    native_application_request_frame(handle);
}

void native_application_request_frame(NativeHandle handle) {
    if (handle != &core) {
        return;
    }
    core.wantFrame();
    if (!updatingHere && core.created) {
        guarded(0, [] {
            platform::wakeUp();
            return 0;
        });
    }
}

int native_application_quit(NativeHandle handle) {
    if (handle != &core) {
        return 1;
    }
    int status = core.exitStatus;
    if (core.created) {
        guarded(0, [] {
            shutDown();
            return 0;
        });
    }
    return status;
}

NativeHandle native_window_create(NativeHandle handle, int width, int height, int flags, const char* title) {
    if (handle != &core || !core.created) {
        // The reason the application could not be made says more than this.
        return core.createFailure[0] != '\0' ? fail("%s", core.createFailure)
                                              : fail("the native application was not created");
    }
    if (width <= 0 || height <= 0) {
        return fail("window_create: the size %d x %d is empty", width, height);
    }
    return guarded<NativeHandle>(nullptr, [&]() -> NativeHandle {
        auto window = std::make_unique<Window>();
        window->flags = flags;
        window->width = width;
        window->height = height;
        if (!platform::createWindow(*window, title != nullptr ? title : "")) {
            return nullptr;
        }
        Window& created = *core.windows.emplace_back(std::move(window));
        core.frameClock.setRefreshRate(platform::refreshRate(&created));
        reportPlacement(created, width, height);
        return &created;
    });
}

void native_window_move(NativeHandle handle, int x, int y) {
    if (Window* window = openWindow(handle)) {
        platform::moveWindow(*window, x, y);
    }
}

void native_window_resize(NativeHandle handle, int width, int height) {
    if (Window* window = openWindow(handle); window != nullptr && width > 0 && height > 0) {
        platform::resizeWindow(*window, width, height);
    }
}

// As the user's close button does: from inside an update (an input's
// callback) the program hears WINDOW_CLOSE at once, and with its last window
// the update that closed it ends the application.
void native_window_close(NativeHandle handle) {
    if (Window* window = openWindow(handle)) {
        guarded(0, [window] {
            events::windowCloseRequested(*window);
            return 0;
        });
    }
}

int native_window_set_fullscreen(NativeHandle handle, int fullscreen) {
    Window* window = openWindow(handle);
    if (window == nullptr) {
        return fail("no such window");
    }
    return guarded(0, [window, fullscreen] {
        bool wanted = fullscreen != 0;
        return platform::windowFullscreen(*window) == wanted || platform::setFullscreen(*window, wanted) ? 1 : 0;
    });
}

int native_window_is_fullscreen(NativeHandle handle) {
    Window* window = openWindow(handle);
    return window != nullptr && guarded(false, [window] { return platform::windowFullscreen(*window); }) ? 1 : 0;
}

NativeHandle native_renderer_create(NativeHandle handle) {
    Window* window = openWindow(handle);
    if (window == nullptr) {
        return fail("no such window");
    }
    return guarded<NativeHandle>(nullptr, [window]() -> NativeHandle {
        auto renderer = std::make_unique<Renderer>();
        renderer->window = window;
        if (!platform::createContext(*renderer)) {
            return nullptr;
        }
        if (!loadGL()) {
            releaseContext(*renderer);
            return nullptr;
        }
        core.frameClock.setVsync(platform::setVsync(*renderer, (window->flags & WINDOW_FLAG_VSYNC) != 0));
        window->renderer = renderer.get();
        return core.renderers.emplace_back(std::move(renderer)).get();
    });
}

void native_renderer_flip(NativeHandle handle) {
    Renderer* renderer = find(core.renderers, handle);
    if (renderer == nullptr || renderer->context == nullptr) {
        return;
    }
    platform::makeCurrent(*renderer);
    platform::swapBuffers(*renderer);
}
