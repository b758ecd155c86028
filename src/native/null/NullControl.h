// What an in-process test drives the null backend with: the events a user and
// a window system would cause, and the pace of the frames. Injected events
// wait in the backend's queue and come through the core's `events::` calls
// inside the next native_application_update, as a real backend's do; they may
// be injected from any thread. `window` is the handle native_window_create
// gave; an event of a window that has closed by then is dropped.
#pragma once

#include <optional>

#include "NullPlatform.h"

namespace nativelayer::null {

// On: the pretend display refreshes without pause and waitEvents returns at
// once, so a test of the frame loop never sleeps. Off (the default): 60 Hz,
// and waitEvents sleeps until the frame is due or an event is injected. From
// the loop's thread; open windows take the new rate with the next update.
void setFramesAtOnce(bool enabled);
// The wait the core last asked of waitEvents since the previous call, in
// milliseconds (-1: until an event comes); nothing if it asked none.
std::optional<int> takeWaitAsked();
// The next application_create fails with this reason, as on a machine without a display.
void refuseNextStart(const char* reason);
// What the pretend window system knows of an open window; nullptr once it has closed.
const PlatformWindow* windowRecord(NativeHandle window);

void injectKey(KeyEventType type, int keyCode, int modifier);
// Down, up or move; x, y in pixels from the client area's top-left.
void injectMouse(MouseEventType type, double x, double y, int button);
void injectWheel(double x, double y);
void injectTouch(TouchEventType type, double x, double y, int id);
void injectMove(NativeHandle window, int x, int y);
void injectResize(NativeHandle window, int width, int height);
void injectFocus(NativeHandle window, bool focused);
void injectMinimise(NativeHandle window);
void injectRestore(NativeHandle window);
void injectHide(NativeHandle window);
void injectShow(NativeHandle window);
// The window's pixels were lost (uncovered) and the system asks for them anew.
void injectExpose(NativeHandle window);
// The user asks to close the window (its close button).
void injectClose(NativeHandle window);
// The session asks the whole application to end (a logout).
void injectQuit();

}  // namespace nativelayer::null
