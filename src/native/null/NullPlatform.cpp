// The platform hooks of the null backend: no window system, no GL, no audio.
// Each hook says in its comment what a real backend does there.
#include <algorithm>
#include <atomic>
#include <vector>

#include "NullControl.h"
#include "NullPlatform.h"

namespace nativelayer::null {
namespace {

std::vector<Window*> windows;  // the open ones
std::atomic<bool> atOnce = false;
std::string refusal;  // why the next start fails; "" when it does not

}  // namespace

bool framesAtOnce() {
    return atOnce;
}

Window* openWindow(NativeHandle handle) {
    auto found = std::find(windows.begin(), windows.end(), handle);
    return found != windows.end() ? *found : nullptr;
}

void setFramesAtOnce(bool enabled) {
    atOnce = enabled;
    // The core reads the rate on a display change, as when a window moves to another display.
    for (Window* window : windows) {
        postToWindow(window, [](Window& changed) { events::displayChanged(changed); });
    }
}

void refuseNextStart(const char* reason) {
    refusal = reason;
}

const PlatformWindow* windowRecord(NativeHandle window) {
    Window* open = openWindow(window);
    return open != nullptr ? open->platform : nullptr;
}

}  // namespace nativelayer::null

namespace nativelayer::platform {

using namespace null;

// Connects to the window system and starts its event queue; here it fails only when a test asks.
bool init() {
    if (!refusal.empty()) {
        fail("%s", refusal.c_str());
        refusal.clear();
        return false;
    }
    return true;
}

// Lets go of the connection; events still queued die with it.
void terminate() {
    dropPendingEvents();
    windows.clear();
}

// Asks the system for the display's mode; here a pretend display's.
int refreshRate(const Window*) {
    return framesAtOnce() ? AT_ONCE_HERTZ : DISPLAY_HERTZ;
}

// Opens a window with a client area of the size asked, shows it, and ties it to the core's record.
bool createWindow(Window& window, const char* title) {
    window.platform = new PlatformWindow{.title = title, .width = window.width, .height = window.height};
    windows.push_back(&window);
    return true;
}

// Closes the system's window.
void destroyWindow(Window& window) {
    windows.erase(std::remove(windows.begin(), windows.end(), &window), windows.end());
    delete window.platform;
}

// Asks the system whether the window is mapped and not minimised.
bool windowVisible(const Window& window) {
    return window.platform->shown && !window.platform->minimised;
}

// Asks the system where the client area is and how many pixels it has.
void windowBounds(const Window& window, int& x, int& y, int& width, int& height) {
    x = window.platform->x;
    y = window.platform->y;
    width = window.platform->width;
    height = window.platform->height;
}

// Asks the system to move the window; it reports the move later, as an event.
void moveWindow(Window& window, int x, int y) {
    injectMove(&window, x, y);
}

// Asks the system to resize the window; it reports the new size later, as an event.
void resizeWindow(Window& window, int width, int height) {
    injectResize(&window, width, height);
}

// Covers the pretend screen, or goes back; the system reports the new place later, as events.
bool setFullscreen(Window& window, bool fullscreen) {
    PlatformWindow& record = *window.platform;
    if (fullscreen) {
        record.windowedX = record.x;
        record.windowedY = record.y;
        record.windowedWidth = record.width;
        record.windowedHeight = record.height;
        injectMove(&window, 0, 0);
        injectResize(&window, SCREEN_WIDTH, SCREEN_HEIGHT);
    } else {
        injectMove(&window, record.windowedX, record.windowedY);
        injectResize(&window, record.windowedWidth, record.windowedHeight);
    }
    record.fullscreen = fullscreen;
    return true;
}

bool windowFullscreen(const Window& window) { return window.platform->fullscreen; }

// Makes a GL context for the window (with the platform's fallbacks) and makes it current.
bool createContext(Renderer&) {
    return fail("the null backend has no OpenGL");
}

// Deletes the context; never reached, as none is ever made.
void destroyContext(Renderer& renderer) {
    delete renderer.context;
}

// Makes the renderer's context current on this thread.
void makeCurrent(Renderer&) {}

// Shows the back buffer.
bool swapBuffers(Renderer&) {
    return false;
}

// Sets the swap interval; true when swaps now wait for the display.
bool setVsync(Renderer&, bool) {
    return false;
}

// Looks a GL function up in the driver.
void* glProc(const char*) {
    return nullptr;
}

// Asks the GL library whether this thread has a current context.
bool hasCurrentContext() {
    return false;
}

// Gives OpenAL's entry points; here an audio system with no device to open.
const AudioFunctions* audio() {
    static const AudioFunctions none = {
        .openDevice = [](const char*) -> void* { return fail("the null backend has no audio"); },
        .createContext = [](void*, const int*) -> void* { return nullptr; },
        .makeContextCurrent = [](void*) { return false; },
        .processContext = [](void*) {},
        .getCurrentContext = []() -> void* { return nullptr; },
        .getContextsDevice = [](void*) -> void* { return nullptr; },
        .destroyContext = [](void*) {},
        .closeDevice = [](void*) { return false; },
    };
    return &none;
}

}  // namespace nativelayer::platform
