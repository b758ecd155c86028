// What the GL operations need from SDL: the entry points of the current
// context, and what the context was made with.
#include "SdlModule.h"

namespace nativelayer {

void* backendGlProc(const char* name) noexcept {
    return SDL_GL_GetProcAddress(name);
}

bool backendHasCurrentContext() noexcept {
    return SDL_GL_GetCurrentContext() != nullptr;
}

}  // namespace nativelayer

void native_gl_get_context_attributes(GLContextAttributes* attributes) {
    if (attributes == nullptr) {
        return;
    }
    auto attribute = [](SDL_GLattr name) {
        int value = 0;
        return SDL_GL_GetAttribute(name, &value) == 0 && value > 0 ? 1 : 0;
    };
    attributes->alpha = attribute(SDL_GL_ALPHA_SIZE);
    attributes->depth = attribute(SDL_GL_DEPTH_SIZE);
    attributes->stencil = attribute(SDL_GL_STENCIL_SIZE);
    attributes->antialias = attribute(SDL_GL_MULTISAMPLESAMPLES);
    attributes->premultipliedAlpha = 0;
    attributes->preserveDrawingBuffer = 0;
}
