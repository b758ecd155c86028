// The contract between the portable program and its native module.
//
// The module is a separately loaded shared library exporting every operation
// below with C linkage under its `native_` name. The program binds them by name
// at start-up; the module defines them. Both sides expand the same lists, so an
// operation is added by adding one line here (or in GLFunctions.h).
//
// Event records are plain structs: the module writes their fields and then
// calls the registered callback with no arguments; the callback reads them.
//
// Frames come in one of two modes (application_set_frame_mode):
// - FRAME_MODE_CONTINUOUS (the default): a frame is due on every refresh of
//   the display, for a picture that changes all the time.
// - FRAME_MODE_ON_DEMAND: a frame is due only when the picture needs one: the
//   first; a window made, resized, shown again, restored or exposed (its
//   pixels lost); a render context restored; or the program asked for one
//   (application_request_frame, from any thread). Between them the module
//   waits for events with no timeout, and application_update gives
//   UPDATE_WAITING, so a page's program hands the browser its turn without
//   asking for an animation frame.
//
// What each record reports, whatever the platform:
// - UPDATE, then RENDER: one frame, paced to the display's refresh (60 Hz when
//   it does not say), at most one per native_application_update; deltaTime is
//   the real milliseconds since the previous frame however long ago that was,
//   0 for the first. No frame runs while every window is deactivated or has
//   lost its GL context.
// - RENDER_CONTEXT_LOST / RESTORED: the GL context went away with every object
//   made in it / was made anew, empty, and is current; desktop contexts survive
//   display changes, so the desktop never sends them (a web page does).
// - WINDOW_ACTIVATE / WINDOW_DEACTIVATE: the window was shown or restored /
//   hidden or minimised.
// - WINDOW_FOCUS_IN / WINDOW_FOCUS_OUT: the window got / lost the keyboard.
// - WINDOW_MOVE: x, y are the client area's new position on the screen.
// - WINDOW_RESIZE: width, height are the client area's new size in pixels;
//   also sent after window_create when the system gave another size than asked.
//   Sizes asked for (window_create, window_resize) are logical units, which a
//   scaled display (a page's devicePixelRatio, a Windows monitor's DPI / 96)
//   may turn into more pixels, so this comes then too.
// - WINDOW_CLOSE: the user asked to close the window, or the program did
//   (window_close), and it is then gone; with the last window the application
//   ends (update gives 0, quit gives 0).
//   Window events that happen outside native_application_update (a window
//   made, moved or resized on the program's request) come with the next one.
// - KEY_DOWN (again while held) / KEY_UP: keyCode is the character the key
//   types, unshifted and in lower case, or for other keys their USB HID usage
//   id with bit 30 set (SDL2's key codes); modifier has a bit per held
//   modifier key and lit lock (SDL2's modifier bits). Keys.h names both.
// - MOUSE_DOWN / MOUSE_UP: button 0 left, 1 middle, 2 right, 3 and 4 the side
//   buttons; x, y in pixels from the client area's top-left.
// - MOUSE_MOVE: the same x, y; button is the lowest one held, -1 when none.
// - MOUSE_WHEEL: x, y are the scroll amounts in notches, positive away from
//   the user and to the right.
// - TOUCH_START / TOUCH_END / TOUCH_MOVE: id tells the fingers apart; x, y in
//   pixels like the mouse's. Where the platform gives touches only as mouse
//   input (Win32), they come as the mouse.
#pragma once

#include <cstddef>
#include <cstdint>

#include "GLFunctions.h"

#if defined(_WIN32)
#define NATIVE_EXPORT extern "C" __declspec(dllexport)
#elif defined(__EMSCRIPTEN__)
// A WebAssembly side module exports what is marked used, and nothing else.
#define NATIVE_EXPORT extern "C" __attribute__((used, visibility("default")))
#else
#define NATIVE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

using NativeHandle = void*;
using NativeCallback = void (*)();

enum FrameMode : int { FRAME_MODE_CONTINUOUS = 0, FRAME_MODE_ON_DEMAND = 1 };
// What application_update gives: the application has ended; it goes on; it
// goes on, on demand, with no frame due until an event comes or a frame is
// asked for (continuous mode never gives this).
enum UpdateResult : int { UPDATE_ENDED = 0, UPDATE_RUNNING = 1, UPDATE_WAITING = 2 };

enum UpdateEventType : int { UPDATE = 0 };
enum WindowEventType : int {
    WINDOW_ACTIVATE = 0,
    WINDOW_CLOSE = 1,
    WINDOW_DEACTIVATE = 2,
    WINDOW_FOCUS_IN = 3,
    WINDOW_FOCUS_OUT = 4,
    WINDOW_MOVE = 5,
    WINDOW_RESIZE = 6,
};
enum RenderEventType : int { RENDER = 0, RENDER_CONTEXT_LOST = 1, RENDER_CONTEXT_RESTORED = 2 };
enum KeyEventType : int { KEY_DOWN = 0, KEY_UP = 1 };
enum MouseEventType : int { MOUSE_DOWN = 0, MOUSE_UP = 1, MOUSE_MOVE = 2, MOUSE_WHEEL = 3 };
enum TouchEventType : int { TOUCH_START = 0, TOUCH_END = 1, TOUCH_MOVE = 2 };

enum WindowFlags : int {
    WINDOW_FLAG_FULLSCREEN = 1,
    WINDOW_FLAG_BORDERLESS = 2,
    WINDOW_FLAG_RESIZABLE = 4,
    WINDOW_FLAG_HARDWARE = 8,
    WINDOW_FLAG_VSYNC = 16,
    WINDOW_FLAG_HW_AA = 32,
    WINDOW_FLAG_HW_AA_HIRES = 96,
    WINDOW_FLAG_ALLOW_SHADERS = 128,
    WINDOW_FLAG_REQUIRE_SHADERS = 256,
    WINDOW_FLAG_DEPTH_BUFFER = 512,
    WINDOW_FLAG_STENCIL_BUFFER = 1024,
};

struct UpdateEventInfo {
    int deltaTime = 0;  // milliseconds since the previous update
    int type = UPDATE;
    UpdateEventInfo clone() const { return *this; }
};

struct WindowEventInfo {
    int height = 0;
    int type = 0;
    int width = 0;
    int x = 0;
    int y = 0;
    WindowEventInfo clone() const { return *this; }
};

struct RenderEventInfo {
    void* context = nullptr;  // owned by the program; the module writes only `type`
    int type = RENDER;
    RenderEventInfo clone() const { return *this; }
};

struct KeyEventInfo {
    int keyCode = 0;
    int modifier = 0;
    int type = 0;
    KeyEventInfo clone() const { return *this; }
};

struct MouseEventInfo {
    int button = 0;
    int type = 0;
    double x = 0;
    double y = 0;
    MouseEventInfo clone() const { return *this; }
};

struct TouchEventInfo {
    int id = 0;
    int type = 0;
    double x = 0;
    double y = 0;
    TouchEventInfo clone() const { return *this; }
};

// The event channels, one line each: E(kind, record type). A channel's
// operation, `native_<kind>_event_manager_register(callback, record)`, hands
// the module the record it fills and the callback it calls then; a later
// registration replaces an earlier one. An expansion that needs a further
// argument gives it after E, and E gets it last.
#define EVENT_KINDS(E, ...)                             \
    E(update, UpdateEventInfo __VA_OPT__(, ) __VA_ARGS__) \
    E(window, WindowEventInfo __VA_OPT__(, ) __VA_ARGS__) \
    E(render, RenderEventInfo __VA_OPT__(, ) __VA_ARGS__) \
    E(key, KeyEventInfo __VA_OPT__(, ) __VA_ARGS__)       \
    E(mouse, MouseEventInfo __VA_OPT__(, ) __VA_ARGS__)   \
    E(touch, TouchEventInfo __VA_OPT__(, ) __VA_ARGS__)

#define NATIVE_EVENT_REGISTER_OPERATION(kind, Record, X) \
    X(void, kind##_event_manager_register, (NativeCallback callback, Record * info), (callback, info))

// X(returnType, name, (parameters), (arguments)); the export is `native_` + name.
// Integer results of 0 mean "none" or "false"; handles of nullptr mean "none".
#define NATIVE_OPERATIONS(X)                                                                   \
    X(NativeHandle, application_create, (), ())                                                \
    X(void, application_init, (NativeHandle application), (application))                      \
    X(int, application_update, (NativeHandle application), (application))                      \
    X(int, application_quit, (NativeHandle application), (application))                        \
    X(void, application_set_frame_mode, (NativeHandle application, int mode), (application, mode)) \
    X(void, application_request_frame, (NativeHandle application), (application))              \
    EVENT_KINDS(NATIVE_EVENT_REGISTER_OPERATION, X)                                            \
    X(NativeHandle, window_create,                                                             \
      (NativeHandle application, int width, int height, int flags, const char* title),         \
      (application, width, height, flags, title))                                              \
    X(void, window_move, (NativeHandle window, int x, int y), (window, x, y))                  \
    X(void, window_resize, (NativeHandle window, int width, int height), (window, width, height)) \
    X(void, window_close, (NativeHandle window), (window))                                     \
    /* Full screen on (nonzero) or back to the window as it was; 0 with the reason when the    \
       system refuses. The new size comes as WINDOW_RESIZE, now or later. */                    \
    X(int, window_set_fullscreen, (NativeHandle window, int fullscreen), (window, fullscreen))  \
    /* Whether the window is full screen now, however it got so (a browser's Escape leaves). */  \
    X(int, window_is_fullscreen, (NativeHandle window), (window))                              \
    X(NativeHandle, renderer_create, (NativeHandle window), (window))                          \
    X(void, renderer_flip, (NativeHandle renderer), (renderer))                                \
    X(NativeHandle, alc_open_device, (const char* deviceName), (deviceName))                   \
    X(NativeHandle, alc_create_context, (NativeHandle device, const int* attributes),           \
      (device, attributes))                                                                    \
    X(int, alc_make_context_current, (NativeHandle context), (context))                        \
    X(void, alc_process_context, (NativeHandle context), (context))                            \
    X(NativeHandle, alc_get_current_context, (), ())                                           \
    X(NativeHandle, alc_get_contexts_device, (NativeHandle context), (context))                \
    X(void, alc_destroy_context, (NativeHandle context), (context))                            \
    X(int, alc_close_device, (NativeHandle device), (device))                                  \
    /* The text of the module's last failure, "" when none; owned by the module. */            \
    X(const char*, get_last_error, (), ())

// Declarations of the exports, for the module's own sources: expand both
// NATIVE_OPERATIONS(NATIVE_DECLARE_OPERATION) and GL_FUNCTIONS(NATIVE_DECLARE_GL).
#define NATIVE_DECLARE_OPERATION(ret, name, params, args) NATIVE_EXPORT ret native_##name params;
#define NATIVE_DECLARE_GL(kind, ret, webglName, name, params, args) NATIVE_EXPORT ret native_gl_##name params;
