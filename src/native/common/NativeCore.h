// The seam inside the native module: the platform-neutral core owns the
// contract's exports, the handles behind them, the frame loop and the event
// records; a backend supplies the platform hooks listed below and translates
// its platform's events into the `events::` calls.
//
// Adding a backend: define `PlatformWindow` and `PlatformContext`, define
// every hook of PLATFORM_HOOKS in namespace nativelayer::platform, call the
// `events::` functions from the platform's event handling, and build the
// core's sources with it as target `nativelayer`; src/native/null is the
// smallest complete backend to start from. Nothing here is exported: the
// module's only exports are the `native_` operations of the contract.
#pragma once

#include <exception>

#include "FrameClock.h"
#include "NativeApi.h"

NATIVE_OPERATIONS(NATIVE_DECLARE_OPERATION)
GL_FUNCTIONS(NATIVE_DECLARE_GL)

#if defined(__MINGW32__)
#define NATIVE_PRINTF(formatIndex, firstArgument) __attribute__((format(gnu_printf, formatIndex, firstArgument)))
#else
#define NATIVE_PRINTF(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#endif

namespace nativelayer {

// Each backend's own part of a window and of a GL context.
struct PlatformWindow;
struct PlatformContext;

struct Renderer;

struct Window {
    int flags = 0;  // the program's WindowFlags
    // Client size in pixels and client position, as last reported to the program.
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool ready = false;   // creation finished; its events wait for the next update
    bool active = false;  // shown and not minimised, as last reported
    bool closed = false;
    PlatformWindow* platform = nullptr;
    Renderer* renderer = nullptr;
};

struct Renderer {
    Window* window = nullptr;
    PlatformContext* context = nullptr;  // nullptr once its window has closed
    bool lost = false;                   // the system took the context away; it may give it back
};

// OpenAL's device and context calls, with the library's own types erased.
struct AudioFunctions {
    void* (*openDevice)(const char* deviceName);
    void* (*createContext)(void* device, const int* attributes);
    bool (*makeContextCurrent)(void* context);
    void (*processContext)(void* context);
    void* (*getCurrentContext)();
    void* (*getContextsDevice)(void* context);
    void (*destroyContext)(void* context);
    bool (*closeDevice)(void* device);
};

// The platform hooks: every backend defines each of them, with this name and
// signature, in namespace nativelayer::platform; one that is missing or
// differs fails the module's link. Each failing hook records its reason with `fail`.
// H(returnType, name, (parameters))
#define PLATFORM_HOOKS(H)                                                                          \
    /* Starts the platform's windowing and events. */                                             \
    H(bool, init, ())                                                                              \
    /* Lets go of what init started, after every window and context is gone. */                   \
    H(void, terminate, ())                                                                         \
    /* Returns once an event is pending or `milliseconds` have passed; -1 waits for an event. */  \
    H(void, waitEvents, (int milliseconds))                                                        \
    /* Ends a waitEvents in progress, or the next one, at once; callable from any thread. */       \
    H(void, wakeUp, ())                                                                            \
    /* Takes one pending event, if any, and translates it into `events::` calls; false if none. */ \
    H(bool, handleEvent, ())                                                                       \
    /* Refresh rate in hertz of the window's display (nullptr: the main one); 0 when unknown. */  \
    H(int, refreshRate, (const Window* window))                                                    \
    /* Opens the window with its flags, the client size in width x height and the title (UTF-8,   \
       never null); sets window.platform. */                                                       \
    H(bool, createWindow, (Window & window, const char* title))                                    \
    /* Takes the window off screen and frees window.platform. */                                  \
    H(void, destroyWindow, (Window & window))                                                      \
    /* Shown and not minimised. */                                                                 \
    H(bool, windowVisible, (const Window& window))                                                 \
    /* The client area's position on the screen and its size in pixels, as the system has them. */ \
    H(void, windowBounds, (const Window& window, int& x, int& y, int& width, int& height))         \
    H(void, moveWindow, (Window & window, int x, int y))                                           \
    H(void, resizeWindow, (Window & window, int width, int height))                                \
    /* Covers the window's screen with its client area, or puts the window back as it was before;  \
       the new size is reported with events::windowResized. */                                    \
    H(bool, setFullscreen, (Window & window, bool fullscreen))                                     \
    H(bool, windowFullscreen, (const Window& window))                                              \
    /* Makes a GL context on the renderer's window, with the platform's fallbacks, and makes it    \
       current; sets renderer.context. */                                                          \
    H(bool, createContext, (Renderer & renderer))                                                  \
    /* Deletes the context and frees renderer.context. */                                         \
    H(void, destroyContext, (Renderer & renderer))                                                 \
    /* Makes the renderer's context current unless it already is. */                              \
    H(void, makeCurrent, (Renderer & renderer))                                                    \
    H(bool, swapBuffers, (Renderer & renderer))                                                    \
    /* Asks for swaps that wait for the display, or for none; true when they now wait. */         \
    H(bool, setVsync, (Renderer & renderer, bool vsync))                                           \
    /* The address of a GL function on the current context, nullptr when it has none. */          \
    H(void*, glProc, (const char* name))                                                           \
    H(bool, hasCurrentContext, ())                                                                 \
    /* The OpenAL library's entry points, nullptr when there is none: audio is then silent. */    \
    H(const AudioFunctions*, audio, ())

namespace platform {
#define PLATFORM_DECLARE_HOOK(ret, name, params) ret name params;
PLATFORM_HOOKS(PLATFORM_DECLARE_HOOK)
#undef PLATFORM_DECLARE_HOOK
}  // namespace platform

// What every failing path returns: it becomes the caller's "none" (nullptr,
// false or 0), so a failure reads `return fail("no such window");`.
struct Failure {
    template <typename Result>
    operator Result() const noexcept {
        return Result{};
    }
};

// Records a printf-style reason as the module's last error.
Failure fail(const char* format, ...) noexcept NATIVE_PRINTF(1, 2);
const char* lastError() noexcept;

// The module never lets an exception cross its C boundary.
template <typename Result, typename Body>
Result guarded(Result fallback, Body body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        fail("%s", error.what());
    } catch (...) {
        fail("unexpected failure in the native layer");
    }
    return fallback;
}

// Loads the GL entry points of the context just made current; fails naming
// the first missing required function.
bool loadGL() noexcept;
void unloadGL() noexcept;

// What a backend's event translation reports; the core builds the records,
// holds window events that come outside an update for the next one, and calls
// the program back.
namespace events {

void windowVisibility(Window& window, bool visible);
void windowFocus(bool focused);
void windowMoved(Window& window, int x, int y);
void windowResized(Window& window, int width, int height);
void windowCloseRequested(Window& window);
// The system lost the window's pixels (uncovered, mapped again) and asks for them anew.
void windowExposed(Window& window);
void displayChanged(Window& window);
void key(KeyEventType type, int keyCode, int modifier);
void mouse(MouseEventType type, double x, double y, int button);
void wheel(double x, double y);
void touch(TouchEventType type, double x, double y, int id);
// The system took the renderer's context away, with every GL object in it /
// gave it back, empty; no frame runs in between.
void contextLost(Renderer& renderer);
void contextRestored(Renderer& renderer);
// The whole application is to end, with this status.
void quit(int exitStatus);
// Runs the frame that is due, if any: for platforms whose own modal loops
// (a window being dragged) would otherwise stop the frames.
void runFrameIfDue();

}  // namespace events

}  // namespace nativelayer
