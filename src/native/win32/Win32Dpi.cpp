// The display's scale. Sizes the program asks for are logical units (96 to
// the inch, as on a display at 100 %); the window's client area holds that
// many times its monitor's DPI / 96 pixels, and pixels are what the program
// hears back, so it draws one texel per pixel at every scale. The functions
// that know per-monitor DPI came with later systems: each is looked up at run
// time, so one module still starts on Windows 7 and under Wine.
#include <cstring>

#include "Win32Platform.h"

namespace nativelayer::win32 {
namespace {

// PROCESS_PER_MONITOR_DPI_AWARE and MDT_EFFECTIVE_DPI of shellscalingapi.h.
constexpr int PER_MONITOR_AWARE = 2;
constexpr int EFFECTIVE_DPI = 0;

struct DpiFunctions {
    BOOL(WINAPI* setProcessDpiAwarenessContext)(DPI_AWARENESS_CONTEXT) = nullptr;  // Windows 10 1703
    HRESULT(WINAPI* setProcessDpiAwareness)(int) = nullptr;                         // shcore, Windows 8.1
    BOOL(WINAPI* setProcessDpiAware)() = nullptr;                                   // Vista
    HRESULT(WINAPI* getDpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;       // shcore, Windows 8.1
    UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;                                  // Windows 10 1607
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;  // Windows 10 1607
};

template <typename Function>
void bind(HMODULE library, const char* name, Function& target) {
    FARPROC address = library != nullptr ? GetProcAddress(library, name) : nullptr;
    std::memcpy(&target, &address, sizeof address);
}

const DpiFunctions& dpiFunctions() {
    static const DpiFunctions functions = [] {
        DpiFunctions found;
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        bind(user32, "SetProcessDpiAwarenessContext", found.setProcessDpiAwarenessContext);
        bind(user32, "SetProcessDPIAware", found.setProcessDpiAware);
        bind(user32, "GetDpiForWindow", found.getDpiForWindow);
        bind(user32, "AdjustWindowRectExForDpi", found.adjustWindowRectExForDpi);
        // Kept loaded for the life of the process, as user32 is.
        HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        bind(shcore, "SetProcessDpiAwareness", found.setProcessDpiAwareness);
        bind(shcore, "GetDpiForMonitor", found.getDpiForMonitor);
        return found;
    }();
    return functions;
}

// What the screen's device context says: the system's DPI for an aware
// process, 96 for one the system scales.
UINT systemDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

// Each road fails, harmlessly, once the process has chosen (the program's
// manifest chooses before any code runs); the later ones serve systems
// without the earlier.
void becomeDpiAware() {
    const DpiFunctions& dpi = dpiFunctions();
    if (dpi.setProcessDpiAwarenessContext != nullptr) {
        if (dpi.setProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
            GetLastError() == ERROR_ACCESS_DENIED ||
            dpi.setProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
            return;
        }
    }
    if (dpi.setProcessDpiAwareness != nullptr) {
        dpi.setProcessDpiAwareness(PER_MONITOR_AWARE);
    } else if (dpi.setProcessDpiAware != nullptr) {
        dpi.setProcessDpiAware();
    }
}

UINT monitorDpi(HMONITOR monitor) {
    UINT x = 0;
    UINT y = 0;
    const DpiFunctions& dpi = dpiFunctions();
    if (dpi.getDpiForMonitor != nullptr && dpi.getDpiForMonitor(monitor, EFFECTIVE_DPI, &x, &y) == S_OK && x > 0) {
        return x;
    }
    return systemDpi();
}

UINT windowDpi(HWND hwnd) {
    const DpiFunctions& dpi = dpiFunctions();
    UINT found = dpi.getDpiForWindow != nullptr ? dpi.getDpiForWindow(hwnd) : 0;
    return found > 0 ? found : monitorDpi(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
}

int scaled(int logical, UINT dpi) {
    return MulDiv(logical, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

// The frame's borders and title bar grow with the DPI too.
RECT outerForDpi(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
    const DpiFunctions& functions = dpiFunctions();
    if (functions.adjustWindowRectExForDpi == nullptr ||
        !functions.adjustWindowRectExForDpi(&client, style, FALSE, exStyle, dpi)) {
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    }
    return client;
}

}  // namespace nativelayer::win32
