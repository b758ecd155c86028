// What the GL operations need from WGL: the entry points of the current
// context, and what its window's pixel format holds.
#include <cstring>

#include "Win32Module.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace nativelayer {

// wglGetProcAddress knows only what lies past OpenGL 1.1 (and answers some
// failures with small integers); the 1.1 functions come from opengl32.dll.
void* backendGlProc(const char* name) noexcept {
    PROC address = wglGetProcAddress(name);
    auto value = reinterpret_cast<INT_PTR>(address);
    if (value >= -1 && value <= 3) {
        address = GetProcAddress(GetModuleHandleW(L"opengl32.dll"), name);
    }
    void* pointer = nullptr;
    static_assert(sizeof pointer == sizeof address);
    std::memcpy(&pointer, &address, sizeof address);
    return pointer;
}

bool backendHasCurrentContext() noexcept {
    return wglGetCurrentContext() != nullptr;
}

}  // namespace nativelayer

void native_gl_get_context_attributes(GLContextAttributes* attributes) {
    if (attributes == nullptr) {
        return;
    }
    *attributes = GLContextAttributes{};
    if (const PIXELFORMATDESCRIPTOR* format = win32::currentPixelFormat()) {
        attributes->alpha = format->cAlphaBits > 0;
        attributes->depth = format->cDepthBits > 0;
        attributes->stencil = format->cStencilBits > 0;
        GLint sampleBuffers = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
        attributes->antialias = sampleBuffers > 0;
    }
}
