// What the parts of the Win32 native module share: the window and renderer
// records behind the opaque handles, and the system's failure texts.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "NativeCommon.h"

namespace win32 {

using namespace nativelayer;

struct Win32Renderer;

struct Win32Window {
    HWND hwnd = nullptr;
    int flags = 0;
    // Client size and position as last reported to the program.
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    Win32Renderer* renderer = nullptr;
};

struct Win32Renderer {
    Win32Window* window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    PIXELFORMATDESCRIPTOR format{};
    bool vsync = false;  // a swap waits for the display's refresh
};

// Makes a WGL context on the window and binds the GL functions; nullptr with
// the last error set when the system cannot.
Win32Renderer* createRenderer(Win32Window* window);
// Lets go of the context before its window goes away.
void releaseRenderer(Win32Renderer* renderer);
// The pixel format of the current renderer's window; nullptr before one exists.
const PIXELFORMATDESCRIPTOR* currentPixelFormat();

inline void setLastError(const std::string& text) { recordError(text.c_str()); }
// `what` followed by the system's text for GetLastError().
void setLastSystemError(const std::string& what);

// UTF-8 to UTF-16 for the wide system calls; nullptr gives "".
std::wstring widen(const char* text);

}  // namespace win32
