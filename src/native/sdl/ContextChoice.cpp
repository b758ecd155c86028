#include "SdlPlatform.h"

// The product module tries desktop OpenGL first; a test build of the same
// objects is compiled with NATIVELAYER_ONLY_GLES2=1 to exercise the fallback.
#ifndef NATIVELAYER_ONLY_GLES2
#define NATIVELAYER_ONLY_GLES2 0
#endif

bool nativelayer::sdl::onlyGles2Contexts() noexcept {
    return NATIVELAYER_ONLY_GLES2 != 0;
}
