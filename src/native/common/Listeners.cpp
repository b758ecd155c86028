/*
 * Holds one registered callback and record per event kind, which `deliver` reads to fill the
 * record and call the program back; a callback that throws ends the application through
 * `endAfterCallbackFailure`.
 */
#include <cstdio>

#include "NativeCommon.h"

namespace nativelayer {

Listener<UpdateEventInfo> updateListener;
Listener<WindowEventInfo> windowListener;
Listener<RenderEventInfo> renderListener;
Listener<KeyEventInfo> keyListener;
Listener<MouseEventInfo> mouseListener;
Listener<TouchEventInfo> touchListener;

void endAfterCallbackFailure(const char* what) noexcept {
    char text[400];
    // snprintf cuts an over-long reason to fit the 400 bytes rather than overflowing.
    std::snprintf(text, sizeof text, "an event handler failed: %s", what);
    recordError(text);
    backendEndApplication(1);
}

}  // namespace nativelayer

using namespace nativelayer;

void native_update_event_manager_register(NativeCallback callback, UpdateEventInfo* info) {
    // A second registration replaces the first; a null callback stops delivery, and a null record
    // still calls back without filling anything.
    updateListener = {callback, info};
}

void native_window_event_manager_register(NativeCallback callback, WindowEventInfo* info) {
    windowListener = {callback, info};
}

void native_render_event_manager_register(NativeCallback callback, RenderEventInfo* info) {
    renderListener = {callback, info};
}

void native_key_event_manager_register(NativeCallback callback, KeyEventInfo* info) {
    keyListener = {callback, info};
}

void native_mouse_event_manager_register(NativeCallback callback, MouseEventInfo* info) {
    mouseListener = {callback, info};
}

void native_touch_event_manager_register(NativeCallback callback, TouchEventInfo* info) {
    touchListener = {callback, info};
}
