// The platform hooks over Win32 (windows, the message queue) and WGL.
#include <algorithm>
#include <atomic>
#include <utility>

#include "Win32Platform.h"

#include <mmsystem.h>

namespace nativelayer::win32 {
namespace {

bool timerResolutionRaised = false;
// The thread whose message queue the loop waits on, for a request's wake-up.
DWORD loopThread = 0;
// A wake-up is in the loop's queue: a burst of requests posts one message,
// not one each. Cleared once the loop finds its queue empty, so a wake-up
// that a modal loop of the system took and dropped holds no later one back.
std::atomic<bool> wakeUpQueued{false};

// The 1 ms timer resolution serves the waits that end at a due frame. Held
// through a wait with no timeout, it would keep the system's timer ticking
// fast for a program that does nothing.
void raiseTimerResolution(bool raise) {
    if (raise == timerResolutionRaised) {
        return;
    }
    if (raise) {
        timerResolutionRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
    } else {
        timeEndPeriod(1);
        timerResolutionRaised = false;
    }
}

// The program's icon at one of the system's icon sizes: its icon resource 1,
// the one the shell shows for the file, or the system's application icon
// when it has none.
HICON programIcon(int widthMetric, int heightMetric) {
    auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                              GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric),
                                              LR_DEFAULTCOLOR | LR_SHARED));
    return icon != nullptr ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

bool registerWindowClass() {
    static bool registered = false;
    if (registered) {
        return true;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // GL keeps its pixel format in the window's device context, so the window owns one.
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = programIcon(SM_CXICON, SM_CYICON);
    windowClass.hIconSm = programIcon(SM_CXSMICON, SM_CYSMICON);
    windowClass.lpszClassName = WINDOW_CLASS;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return failSystem("RegisterClassEx");
    }
    registered = true;
    return true;
}

struct Placement {
    DWORD style = 0;
    DWORD exStyle = WS_EX_APPWINDOW;
    RECT outer{};
};

// A frameless window that still has the system menu's commands (Alt+F4, Alt+Space).
constexpr DWORD POPUP_STYLE = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
// Every bit a frame style sets: what full screen takes away and gives back.
constexpr DWORD FRAME_BITS = WS_OVERLAPPEDWINDOW | WS_POPUP;

DWORD frameStyle(int flags) {
    if ((flags & WINDOW_FLAG_BORDERLESS) != 0) {
        return POPUP_STYLE;
    }
    DWORD style = WS_OVERLAPPEDWINDOW;
    if ((flags & WINDOW_FLAG_RESIZABLE) == 0) {
        style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
    }
    return style;
}

// Outer rectangle whose client area is width x height logical units at the
// work area's DPI, centred in the work area.
Placement placeWindow(int logicalWidth, int logicalHeight, int flags) {
    Placement placement;
    placement.style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS | frameStyle(flags);
    RECT area{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    UINT dpi = monitorDpi(MonitorFromRect(&area, MONITOR_DEFAULTTOPRIMARY));
    int width = scaled(logicalWidth, dpi);
    int height = scaled(logicalHeight, dpi);
    RECT outer = outerForDpi(RECT{0, 0, width, height}, placement.style, placement.exStyle, dpi);
    // Centre the client area; keep the title bar on screen.
    int left = area.left + (area.right - area.left - width) / 2 + outer.left;
    int top = std::max<int>(area.top, area.top + (area.bottom - area.top - height) / 2 + outer.top);
    placement.outer = RECT{left, top, left + (outer.right - outer.left), top + (outer.bottom - outer.top)};
    return placement;
}

// Full screen on the desktop's own mode: the window without its frame over
// the whole of the monitor it is on. It is not maximised meanwhile: the
// system would not move a maximised window back to its place, while the
// placement kept maximises it again on the way out.
bool enterFullscreen(PlatformWindow& record) {
    HWND hwnd = record.hwnd;
    // Minimised, it comes back first: what is kept is a place it can return to.
    if (IsIconic(hwnd)) {
        ShowWindow(hwnd, SW_RESTORE);
    }
    record.windowed.length = sizeof record.windowed;
    if (!GetWindowPlacement(hwnd, &record.windowed)) {
        return failSystem("GetWindowPlacement");
    }
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return failSystem("GetMonitorInfo");
    }
    record.windowedStyle = GetWindowLongW(hwnd, GWL_STYLE);
    record.windowedExStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    auto kept = static_cast<DWORD>(record.windowedStyle) & ~(FRAME_BITS | WS_MAXIMIZE);
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(kept | POPUP_STYLE));
    const RECT& screen = monitor.rcMonitor;
    // The new size reaches the program through WM_SIZE, as any resize does.
    if (!SetWindowPos(hwnd, HWND_TOP, screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top,
                      SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_NOACTIVATE)) {
        SetWindowLongW(hwnd, GWL_STYLE, record.windowedStyle);
        return failSystem("SetWindowPos");
    }
    record.fullscreen = true;
    return true;
}

// The frame and the place the window had, maximised again if it was; a
// window minimised or hidden meanwhile stays so.
bool leaveFullscreen(PlatformWindow& record) {
    HWND hwnd = record.hwnd;
    auto now = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    auto frame = static_cast<DWORD>(record.windowedStyle) & FRAME_BITS;
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((now & ~FRAME_BITS) | frame));
    SetWindowLongW(hwnd, GWL_EXSTYLE, record.windowedExStyle);
    // The frame first, where the window is: each move after it is one of a framed window.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    record.fullscreen = false;
    WINDOWPLACEMENT placement = record.windowed;
    if (!IsWindowVisible(hwnd)) {
        placement.showCmd = SW_HIDE;
    } else if (IsIconic(hwnd)) {
        if (placement.showCmd == SW_SHOWMAXIMIZED) {
            placement.flags |= WPF_RESTORETOMAXIMIZED;
        }
        placement.showCmd = SW_SHOWMINNOACTIVE;
    } else if (placement.showCmd == SW_SHOWMAXIMIZED) {
        // Straight to maximised: the placement then only sets the size it
        // restores to. Put at that size first and maximised at once after,
        // the window would stay at that size under Wine with no window
        // manager, as the late answer to the first move undoes the second.
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    }
    if (!SetWindowPlacement(hwnd, &placement)) {
        return failSystem("SetWindowPlacement");
    }
    return true;
}

// The outer rectangle around a client rectangle: the frame as the window has
// it now, which is its DPI's, however the DPI came. A minimised window shows
// no frame to measure: then its style's at its DPI.
RECT outerRect(const PlatformWindow& window, RECT client) {
    RECT outer{};
    RECT inner{};
    if (IsIconic(window.hwnd) || !GetWindowRect(window.hwnd, &outer) || !GetClientRect(window.hwnd, &inner)) {
        return outerForDpi(client, static_cast<DWORD>(GetWindowLongW(window.hwnd, GWL_STYLE)),
                           static_cast<DWORD>(GetWindowLongW(window.hwnd, GWL_EXSTYLE)), window.dpi);
    }
    MapWindowPoints(window.hwnd, nullptr, reinterpret_cast<POINT*>(&inner), 2);
    return RECT{client.left - (inner.left - outer.left), client.top - (inner.top - outer.top),
                client.right + (outer.right - inner.right), client.bottom + (outer.bottom - inner.bottom)};
}

}  // namespace
}  // namespace nativelayer::win32

namespace nativelayer::platform {

using namespace win32;

bool init() {
    becomeDpiAware();
    loopThread = GetCurrentThreadId();
    wakeUpQueued = false;
    return true;
}

void terminate() {
    releaseMouse();
    raiseTimerResolution(false);
}

void waitEvents(int milliseconds) {
    // Timed waits end within a millisecond of the due frame, not a 15.6 ms tick later.
    raiseTimerResolution(milliseconds >= 0);
    DWORD timeout = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// A message to no window ends the wait; handling it does nothing.
void wakeUp() {
    if (!wakeUpQueued.exchange(true) && !PostThreadMessageW(loopThread, WM_NULL, 0, 0)) {
        wakeUpQueued = false;
    }
}

bool handleEvent() {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A request marks its frame wanted before it looks at this: either
        // the loop, which looks at the wanted frame after this, sees it, or
        // the request finds nothing queued and posts a wake-up.
        wakeUpQueued = false;
        return false;
    }
    if (message.message == WM_QUIT) {
        events::quit(static_cast<int>(message.wParam));
        return true;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

// Every window shows on the main display's mode.
int refreshRate(const Window*) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
        return 0;
    }
    // 0 and 1 stand for "the hardware's default".
    return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency) : 0;
}

bool createWindow(Window& window, const char* title) {
    if (!registerWindowClass()) {
        return false;
    }
    Placement placement = placeWindow(window.width, window.height, window.flags);
    // The window procedure finds the window through its creation parameter.
    window.platform = new PlatformWindow;
    HWND hwnd = CreateWindowExW(placement.exStyle, WINDOW_CLASS, widen(title).c_str(), placement.style,
                                placement.outer.left, placement.outer.top, placement.outer.right - placement.outer.left,
                                placement.outer.bottom - placement.outer.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), &window);
    if (hwnd == nullptr) {
        failSystem("CreateWindowEx");
        delete std::exchange(window.platform, nullptr);
        return false;
    }
    window.platform->dpi = windowDpi(hwnd);
    // Made in its window's place, then full screen from there: leaving it
    // later gives the window asked for.
    if ((window.flags & WINDOW_FLAG_FULLSCREEN) != 0 && !enterFullscreen(*window.platform)) {
        delete std::exchange(window.platform, nullptr);
        return false;
    }
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    return true;
}

// The records own their system objects.
void destroyWindow(Window& window) {
    delete window.platform;
}

bool setFullscreen(Window& window, bool fullscreen) {
    return fullscreen ? enterFullscreen(*window.platform) : leaveFullscreen(*window.platform);
}

bool windowFullscreen(const Window& window) { return window.platform->fullscreen; }

bool windowVisible(const Window& window) {
    return IsWindowVisible(window.platform->hwnd) && !IsIconic(window.platform->hwnd);
}

// The client area's origin on the screen, as the move messages report it.
void windowBounds(const Window& window, int& x, int& y, int& width, int& height) {
    RECT client{};
    GetClientRect(window.platform->hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(window.platform->hwnd, &origin);
    x = origin.x;
    y = origin.y;
    width = client.right;
    height = client.bottom;
}

// x, y place the client area, as the move events report it.
void moveWindow(Window& window, int x, int y) {
    RECT outer = outerRect(*window.platform, RECT{x, y, x + 1, y + 1});
    SetWindowPos(window.platform->hwnd, nullptr, outer.left, outer.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// width x height are logical units, as at creation.
void resizeWindow(Window& window, int width, int height) {
    UINT dpi = window.platform->dpi;
    RECT outer = outerRect(*window.platform, RECT{0, 0, scaled(width, dpi), scaled(height, dpi)});
    SetWindowPos(window.platform->hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace nativelayer::platform
