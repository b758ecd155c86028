// State shared by the SDL backend's sources. Nothing here is exported: the
// module's only exports are the `native_` operations of the contract.
#pragma once

#include <SDL.h>

#include <exception>

#include "NativeApi.h"

NATIVE_OPERATIONS(NATIVE_DECLARE_OPERATION)
GL_FUNCTIONS(NATIVE_DECLARE_GL)

namespace nativelayer {

// Keeps the text of the last failure for `native_get_last_error`.
void recordError(const char* text) noexcept;
void recordSdlError() noexcept;
const char* lastError() noexcept;

// True only in the test build of the module that proves the OpenGL ES 2.0 path.
bool onlyGles2Contexts() noexcept;

// Loads the GL entry points of the context current on this thread; fails with
// the name of the first missing required function.
bool loadGl() noexcept;
void unloadGl() noexcept;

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

}  // namespace nativelayer
