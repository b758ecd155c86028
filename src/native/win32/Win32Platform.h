// What the Win32 backend's hooks and its event translation share.
#pragma once

#include <windows.h>

#include <string>

#include "NativeCore.h"

// The window goes with its record; the window procedure sets `hwnd` while
// the window is being made.
struct nativelayer::PlatformWindow {
    HWND hwnd = nullptr;
    // While full screen: the window's frame and where it stood, to go back to.
    bool fullscreen = false;
    LONG windowedStyle = 0;
    LONG windowedExStyle = 0;
    WINDOWPLACEMENT windowed{};
    ~PlatformWindow() {
        if (hwnd != nullptr) {
            DestroyWindow(hwnd);
        }
    }
};

struct nativelayer::PlatformContext {
    HDC dc = nullptr;
    HGLRC context = nullptr;
    ~PlatformContext() {
        if (wglGetCurrentContext() == context) {
            wglMakeCurrent(nullptr, nullptr);
        }
        wglDeleteContext(context);
    }
};

namespace nativelayer::win32 {

constexpr wchar_t WINDOW_CLASS[] = L"nativelayer.window";

// The messages of the module's windows, translated into the core's event calls.
LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Forgets the mouse buttons held, as the application ends.
void releaseMouse();

// `what` followed by the system's text for GetLastError().
Failure failSystem(const char* what);
// UTF-8 to UTF-16 for the wide system calls.
std::wstring widen(const char* text);

}  // namespace nativelayer::win32
