// What the backend-independent part of the native module and its backend
// (SDL2 or Win32) offer each other. Nothing here is exported: the module's
// only exports are the `native_` operations of the contract.
#pragma once

#include <exception>

#include "NativeApi.h"

NATIVE_OPERATIONS(NATIVE_DECLARE_OPERATION)
GL_FUNCTIONS(NATIVE_DECLARE_GL)

namespace nativelayer {

// Keeps the text of the last failure for `native_get_last_error`.
void recordError(const char* text) noexcept;
const char* lastError() noexcept;

// The module must never let an exception cross its C boundary.
template <typename Result, typename Body>
Result guarded(Result fallback, Body body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        recordError(error.what());
    } catch (...) {
        recordError("unexpected failure in the native layer");
    }
    return fallback;
}

// The program's callbacks and the records they read, as registered.
template <typename Record>
struct Listener {
    NativeCallback callback = nullptr;
    Record* record = nullptr;
};

extern Listener<UpdateEventInfo> updateListener;
extern Listener<WindowEventInfo> windowListener;
extern Listener<RenderEventInfo> renderListener;
extern Listener<KeyEventInfo> keyListener;
extern Listener<MouseEventInfo> mouseListener;
extern Listener<TouchEventInfo> touchListener;

// Records the failure and ends the application with status 1.
void endAfterCallbackFailure(const char* what) noexcept;

// Fills the record, then calls the program back. An exception the program let
// escape ends the loop here rather than unwinding through the system's frames.
template <typename Record, typename Fill>
void deliver(const Listener<Record>& listener, Fill fill) noexcept {
    if (listener.callback == nullptr) {
        return;
    }
    if (listener.record != nullptr) {
        fill(*listener.record);
    }
    try {
        listener.callback();
    } catch (const std::exception& error) {
        endAfterCallbackFailure(error.what());
    } catch (...) {
        endAfterCallbackFailure("unknown exception");
    }
}

// Loads the GL entry points of the context just made current on this thread;
// fails, with the last error set, naming the first missing required function.
bool loadGl() noexcept;
void unloadGl() noexcept;

// Supplied by each backend.
// The address of a GL function on the current context, nullptr when it has none.
void* backendGlProc(const char* name) noexcept;
bool backendHasCurrentContext() noexcept;
// The event loop stops at its next turn and the application quits with `exitStatus`.
void backendEndApplication(int exitStatus) noexcept;

}  // namespace nativelayer
