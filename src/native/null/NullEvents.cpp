// The null backend's event queue and its translation: each injected event is
// the core call a real backend makes for the same event of its system.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "NullControl.h"

namespace nativelayer::null {
namespace {

std::mutex queueLock;
std::condition_variable queued;
std::deque<std::function<void()>> pending;
std::optional<int> waitAsked;

// Minimising, restoring, hiding or showing: the system changes the window's state, then tells.
void setState(NativeHandle window, bool PlatformWindow::*state, bool value) {
    postToWindow(window, [state, value](Window& each) {
        each.platform->*state = value;
        events::windowVisibility(each, platform::windowVisible(each));
    });
}

}  // namespace

void post(std::function<void()> event) {
    {
        std::lock_guard lock(queueLock);
        pending.push_back(std::move(event));
    }
    queued.notify_all();
}

void postToWindow(NativeHandle window, std::function<void(Window&)> event) {
    post([window, event = std::move(event)] {
        if (Window* open = openWindow(window)) {
            event(*open);
        }
    });
}

void dropPendingEvents() {
    std::lock_guard lock(queueLock);
    pending.clear();
}

std::optional<int> takeWaitAsked() {
    return std::exchange(waitAsked, std::nullopt);
}

void injectKey(KeyEventType type, int keyCode, int modifier) {
    post([=] { events::key(type, keyCode, modifier); });
}

void injectMouse(MouseEventType type, double x, double y, int button) {
    post([=] { events::mouse(type, x, y, button); });
}

void injectWheel(double x, double y) {
    post([=] { events::wheel(x, y); });
}

void injectTouch(TouchEventType type, double x, double y, int id) {
    post([=] { events::touch(type, x, y, id); });
}

void injectMove(NativeHandle window, int x, int y) {
    postToWindow(window, [=](Window& each) {
        each.platform->x = x;
        each.platform->y = y;
        events::windowMoved(each, x, y);
    });
}

void injectResize(NativeHandle window, int width, int height) {
    postToWindow(window, [=](Window& each) {
        each.platform->width = width;
        each.platform->height = height;
        events::windowResized(each, width, height);
    });
}

void injectFocus(NativeHandle window, bool focused) {
    postToWindow(window, [focused](Window&) { events::windowFocus(focused); });
}

void injectMinimise(NativeHandle window) { setState(window, &PlatformWindow::minimised, true); }
void injectRestore(NativeHandle window) { setState(window, &PlatformWindow::minimised, false); }
void injectHide(NativeHandle window) { setState(window, &PlatformWindow::shown, false); }
void injectShow(NativeHandle window) { setState(window, &PlatformWindow::shown, true); }

void injectExpose(NativeHandle window) {
    postToWindow(window, [](Window& each) { events::windowExposed(each); });
}

void injectClose(NativeHandle window) {
    postToWindow(window, [](Window& each) { events::windowCloseRequested(each); });
}

void injectQuit() {
    post([] { events::quit(0); });
}

}  // namespace nativelayer::null

namespace nativelayer::platform {

using namespace null;

// Blocks in the system's event wait, with a timeout unless it is -1.
void waitEvents(int milliseconds) {
    waitAsked = milliseconds;
    if (framesAtOnce()) {
        return;
    }
    std::unique_lock lock(queueLock);
    auto anyPending = [] { return !pending.empty(); };
    if (milliseconds < 0) {
        queued.wait(lock, anyPending);
    } else {
        queued.wait_for(lock, std::chrono::milliseconds(milliseconds), anyPending);
    }
}

// An event that does nothing, as a real system's wake-up message.
void wakeUp() {
    post([] {});
}

// Takes the system's next event off its queue and translates it.
bool handleEvent() {
    std::function<void()> event;
    {
        std::lock_guard lock(queueLock);
        if (pending.empty()) {
            return false;
        }
        event = std::move(pending.front());
        pending.pop_front();
    }
    event();
    return true;
}

}  // namespace nativelayer::platform
