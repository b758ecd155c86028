// What the null backend's hooks and its event handling share. There is no
// window system: a window is a record, and events are what a test injects.
#pragma once

#include <functional>
#include <string>

#include "NativeCore.h"

// A real backend keeps its window system's handle here; the null one keeps
// what that system would know about the window.
struct nativelayer::PlatformWindow {
    std::string title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool shown = true;
    bool minimised = false;
    bool fullscreen = false;
    // Where the window was before it went full screen, to go back to.
    int windowedX = 0;
    int windowedY = 0;
    int windowedWidth = 0;
    int windowedHeight = 0;
};

// A real backend keeps its GL context here; the null backend never makes one.
struct nativelayer::PlatformContext {};

namespace nativelayer::null {

// The pretend display's rate, and its rate while frames come at once: so
// fast that every update finds its frame due.
constexpr int DISPLAY_HERTZ = 60;
constexpr int AT_ONCE_HERTZ = 1'000'000'000;
// The pretend screen, which a full-screen window covers.
constexpr int SCREEN_WIDTH = 1920;
constexpr int SCREEN_HEIGHT = 1080;

bool framesAtOnce();

// Queues an event for handleEvent, which runs it inside an update, as a real
// system's queue is read there; from any thread.
void post(std::function<void()> event);
// Queues an event of one window: it is dropped if the window has closed by then.
void postToWindow(NativeHandle window, std::function<void(Window&)> event);
void dropPendingEvents();

// The core's window behind a handle while it is open; nullptr otherwise.
Window* openWindow(NativeHandle handle);

}  // namespace nativelayer::null
