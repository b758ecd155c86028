// State shared by the SDL backend's sources. Nothing here is exported: the
// module's only exports are the `native_` operations of the contract.
#pragma once

#include <SDL.h>

#include "NativeCommon.h"

namespace nativelayer {

inline void recordSdlError() noexcept {
    const char* text = SDL_GetError();
    recordError(text != nullptr && *text != '\0' ? text : "unknown SDL failure");
}

// True only in the test build of the module that proves the OpenGL ES 2.0 path.
bool onlyGles2Contexts() noexcept;

}  // namespace nativelayer
