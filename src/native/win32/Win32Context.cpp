// The OpenGL context of a window (WGL), its swaps and its entry points.
#include <cstring>

#include "Win32Platform.h"

#include <GL/gl.h>
#include <GL/wglext.h>

namespace nativelayer::win32 {
namespace {

template <typename Function>
void assign(Function& target, PROC address) {
    static_assert(sizeof target == sizeof address);
    std::memcpy(&target, &address, sizeof address);
}

int requestedSamples(int flags) {
    if ((flags & WINDOW_FLAG_HW_AA_HIRES) == WINDOW_FLAG_HW_AA_HIRES) {
        return 4;
    }
    return (flags & WINDOW_FLAG_HW_AA) != 0 ? 2 : 0;
}

PIXELFORMATDESCRIPTOR wantedFormat(int flags) {
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 32;
    wanted.cAlphaBits = 8;
    wanted.cDepthBits = (flags & WINDOW_FLAG_DEPTH_BUFFER) != 0 ? 24 : 0;
    wanted.cStencilBits = (flags & WINDOW_FLAG_STENCIL_BUFFER) != 0 ? 8 : 0;
    wanted.iLayerType = PFD_MAIN_PLANE;
    return wanted;
}

int chooseWithArb(PFNWGLCHOOSEPIXELFORMATARBPROC choose, HDC dc, const PIXELFORMATDESCRIPTOR& wanted, int samples) {
    const int attributes[] = {
        WGL_DRAW_TO_WINDOW_ARB, TRUE,
        WGL_SUPPORT_OPENGL_ARB, TRUE,
        WGL_DOUBLE_BUFFER_ARB, TRUE,
        WGL_PIXEL_TYPE_ARB, WGL_TYPE_RGBA_ARB,
        WGL_COLOR_BITS_ARB, 24,
        WGL_ALPHA_BITS_ARB, wanted.cAlphaBits,
        WGL_DEPTH_BITS_ARB, wanted.cDepthBits,
        WGL_STENCIL_BITS_ARB, wanted.cStencilBits,
        WGL_SAMPLE_BUFFERS_ARB, 1,
        WGL_SAMPLES_ARB, samples,
        0,
    };
    int chosen = 0;
    UINT count = 0;
    if (!choose(dc, attributes, nullptr, 1, &chosen, &count) || count == 0) {
        return 0;
    }
    return chosen;
}

// A multisampled format can only be asked for through a WGL extension, which
// needs a current context first: a hidden stand-in window lends one. 0 when
// the driver offers none.
int chooseMultisampledFormat(const PIXELFORMATDESCRIPTOR& wanted, int samples) {
    HWND standIn = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    if (standIn == nullptr) {
        return 0;
    }
    int chosen = 0;
    HDC dc = GetDC(standIn);
    int basic = ChoosePixelFormat(dc, &wanted);
    if (basic != 0 && SetPixelFormat(dc, basic, &wanted)) {
        if (HGLRC context = wglCreateContext(dc)) {
            HDC previousDc = wglGetCurrentDC();
            HGLRC previous = wglGetCurrentContext();
            if (wglMakeCurrent(dc, context)) {
                PFNWGLCHOOSEPIXELFORMATARBPROC choose = nullptr;
                assign(choose, wglGetProcAddress("wglChoosePixelFormatARB"));
                if (choose != nullptr) {
                    chosen = chooseWithArb(choose, dc, wanted, samples);
                }
                wglMakeCurrent(previousDc, previous);
            }
            wglDeleteContext(context);
        }
    }
    ReleaseDC(standIn, dc);
    DestroyWindow(standIn);
    return chosen;
}

// A window takes one pixel format for life; a second renderer reuses it.
bool setPixelFormat(HDC dc, int flags) {
    if (GetPixelFormat(dc) != 0) {
        return true;
    }
    PIXELFORMATDESCRIPTOR wanted = wantedFormat(flags);
    int format = 0;
    if (int samples = requestedSamples(flags)) {
        // Without multisampling on offer, a plain format beats no window.
        format = chooseMultisampledFormat(wanted, samples);
    }
    if (format == 0) {
        format = ChoosePixelFormat(dc, &wanted);
    }
    if (format == 0) {
        return failSystem("ChoosePixelFormat");
    }
    if (!SetPixelFormat(dc, format, &wanted)) {
        return failSystem("SetPixelFormat");
    }
    return true;
}

}  // namespace
}  // namespace nativelayer::win32

namespace nativelayer::platform {

using namespace win32;

bool createContext(Renderer& renderer) {
    HDC dc = GetDC(renderer.window->platform->hwnd);
    if (dc == nullptr) {
        return failSystem("GetDC");
    }
    if (!setPixelFormat(dc, renderer.window->flags)) {
        return false;
    }
    HGLRC context = wglCreateContext(dc);
    if (context == nullptr) {
        return failSystem("wglCreateContext");
    }
    if (!wglMakeCurrent(dc, context)) {
        failSystem("wglMakeCurrent");
        wglDeleteContext(context);
        return false;
    }
    renderer.context = new PlatformContext{dc, context};
    return true;
}

// The record owns its context.
void destroyContext(Renderer& renderer) {
    delete renderer.context;
}

void makeCurrent(Renderer& renderer) {
    const PlatformContext& context = *renderer.context;
    if (wglGetCurrentContext() != context.context && !wglMakeCurrent(context.dc, context.context)) {
        failSystem("wglMakeCurrent");
    }
}

bool swapBuffers(Renderer& renderer) {
    if (!SwapBuffers(renderer.context->dc)) {
        return failSystem("SwapBuffers");
    }
    return true;
}

bool setVsync(Renderer&, bool vsync) {
    BOOL(WINAPI * swapInterval)(int) = nullptr;
    assign(swapInterval, wglGetProcAddress("wglSwapIntervalEXT"));
    // Without vsync the module paces frames itself; the driver must not wait too.
    return swapInterval != nullptr && swapInterval(vsync ? 1 : 0) != FALSE && vsync;
}

// wglGetProcAddress knows only what lies past OpenGL 1.1 (and answers some
// failures with small integers); the 1.1 functions come from opengl32.dll.
void* glProc(const char* name) {
    PROC address = wglGetProcAddress(name);
    auto value = reinterpret_cast<INT_PTR>(address);
    if (value >= -1 && value <= 3) {
        address = GetProcAddress(GetModuleHandleW(L"opengl32.dll"), name);
    }
    void* pointer = nullptr;
    assign(pointer, address);
    return pointer;
}

bool hasCurrentContext() {
    return wglGetCurrentContext() != nullptr;
}

}  // namespace nativelayer::platform
