// The OpenGL context of a window (WGL) and the binding of its functions.
#include <cstring>

#include "Win32Module.h"

#include <GL/gl.h>
#include <GL/wglext.h>

namespace win32 {
namespace {

Win32Renderer* current = nullptr;

template <typename Function>
void assign(Function& target, PROC address) {
    static_assert(sizeof target == sizeof address);
    std::memcpy(&target, &address, sizeof address);
}

// Whether the swap now waits for the display's refresh.
bool applySwapInterval(bool vsync) {
    PROC address = wglGetProcAddress("wglSwapIntervalEXT");
    if (address == nullptr) {
        return false;
    }
    BOOL(WINAPI * swapInterval)(int) = nullptr;
    assign(swapInterval, address);
    // Without vsync the module paces frames itself; the driver must not wait too.
    return swapInterval(vsync ? 1 : 0) != FALSE && vsync;
}

int requestedSamples(int flags) {
    if ((flags & WINDOW_FLAG_HW_AA_HIRES) == WINDOW_FLAG_HW_AA_HIRES) {
        return 4;
    }
    return (flags & WINDOW_FLAG_HW_AA) != 0 ? 2 : 0;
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
                    UINT count = 0;
                    if (!choose(dc, attributes, nullptr, 1, &chosen, &count) || count == 0) {
                        chosen = 0;
                    }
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

}  // namespace

const PIXELFORMATDESCRIPTOR* currentPixelFormat() { return current ? &current->format : nullptr; }

Win32Renderer* createRenderer(Win32Window* window) {
    if (window == nullptr || window->hwnd == nullptr) {
        setLastError("renderer_create: no window");
        return nullptr;
    }
    HDC dc = GetDC(window->hwnd);
    if (dc == nullptr) {
        setLastSystemError("GetDC");
        return nullptr;
    }
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 32;
    wanted.cAlphaBits = 8;
    wanted.cDepthBits = (window->flags & WINDOW_FLAG_DEPTH_BUFFER) ? 24 : 0;
    wanted.cStencilBits = (window->flags & WINDOW_FLAG_STENCIL_BUFFER) ? 8 : 0;
    wanted.iLayerType = PFD_MAIN_PLANE;

    // A window takes one pixel format for life; a second renderer reuses it.
    int format = GetPixelFormat(dc);
    if (format == 0) {
        if (int samples = requestedSamples(window->flags)) {
            // Without multisampling on offer, a plain format beats no window.
            format = chooseMultisampledFormat(wanted, samples);
        }
        if (format == 0) {
            format = ChoosePixelFormat(dc, &wanted);
        }
        if (format == 0) {
            setLastSystemError("ChoosePixelFormat");
            return nullptr;
        }
        if (!SetPixelFormat(dc, format, &wanted)) {
            setLastSystemError("SetPixelFormat");
            return nullptr;
        }
    }
    auto* renderer = new Win32Renderer;
    renderer->window = window;
    renderer->dc = dc;
    DescribePixelFormat(dc, format, sizeof renderer->format, &renderer->format);

    renderer->context = wglCreateContext(dc);
    if (renderer->context == nullptr) {
        setLastSystemError("wglCreateContext");
        delete renderer;
        return nullptr;
    }
    if (!wglMakeCurrent(dc, renderer->context)) {
        setLastSystemError("wglMakeCurrent");
        wglDeleteContext(renderer->context);
        delete renderer;
        return nullptr;
    }
    if (!loadGl()) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(renderer->context);
        delete renderer;
        return nullptr;
    }
    renderer->vsync = applySwapInterval((window->flags & WINDOW_FLAG_VSYNC) != 0);
    current = renderer;
    window->renderer = renderer;
    return renderer;
}

void releaseRenderer(Win32Renderer* renderer) {
    if (renderer == nullptr || renderer->context == nullptr) {
        return;
    }
    if (wglGetCurrentContext() == renderer->context) {
        wglMakeCurrent(nullptr, nullptr);
    }
    wglDeleteContext(renderer->context);
    renderer->context = nullptr;
    if (current == renderer) {
        current = nullptr;
    }
}

}  // namespace win32
