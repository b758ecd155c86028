// What the Win32 backend's hooks and its event translation share.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "NativeCore.h"

struct nativelayer::PlatformWindow {
    HWND hwnd = nullptr;
};

struct nativelayer::PlatformContext {
    HDC dc = nullptr;
    HGLRC context = nullptr;
};

namespace nativelayer::win32 {

constexpr wchar_t WINDOW_CLASS[] = L"nativelayer.window";

// The messages of the module's windows, translated into the core's event calls.
LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Forgets the mouse buttons held, as the application ends.
void releaseMouse();

// Makes a WGL context on the renderer's window and makes it current.
bool createContext(Renderer& renderer);
void destroyContext(Renderer& renderer);
void makeCurrent(Renderer& renderer);
bool swapBuffers(Renderer& renderer);
bool setVsync(Renderer& renderer, bool vsync);
void* glProc(const char* name);
bool hasCurrentContext();

// The OpenAL library beside the program or in the system directory; nullptr when there is none.
const AudioFunctions* openAl();

// `what` followed by the system's text for GetLastError().
Failure failSystem(const char* what);
// UTF-8 to UTF-16 for the wide system calls.
std::wstring widen(const char* text);

}  // namespace nativelayer::win32
