// The native application on Win32: windows, the message loop and frame pacing.
//
// Events as the program receives them (the same as from the SDL2 module):
// - window: shown or restored -> WINDOW_ACTIVATE, hidden or minimised ->
//   WINDOW_DEACTIVATE (frames pause in between), keyboard focus -> WINDOW_FOCUS_IN
//   / WINDOW_FOCUS_OUT, moved -> WINDOW_MOVE with the client area's screen
//   position, client size changed -> WINDOW_RESIZE, close request -> WINDOW_CLOSE.
// - keys: keyCode is the SDL2 keycode of the key, modifier the SDL2 modifier bits.
// - mouse: button 0 left, 1 middle, 2 right, 3 and 4 the side buttons; a move
//   carries the lowest held button, or -1 when none is held. Wheel x, y are the
//   scroll amounts in notches, positive away from the user and to the right.
// - touch: none; touch screens reach the program as the mouse.
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "FrameClock.h"
#include "Win32Module.h"

#include <mmsystem.h>
#include <windowsx.h>

namespace win32 {
namespace {

using nativelayer::FrameClock;
using Clock = FrameClock::Clock;

// Every window is created with this class name; registerWindowClass registers it once per process.
constexpr wchar_t WINDOW_CLASS[] = L"nativelayer.window";
// Identifier of the one timer the window procedure runs during a frame drag; WM_TIMER checks it
// before running frames.
constexpr UINT_PTR SIZE_MOVE_TIMER = 1;

// Per-window state on top of Win32Window. Its address is the handle native_window_create returns,
// and findWindow matches against it.
struct NativeWindow : Win32Window {
    bool ready = false;   // creation finished; until then events wait in the queue
    bool active = false;  // shown and not minimised, as last reported
    // Set before DestroyWindow. From then on the window procedure passes every message to
    // DefWindowProcW, and the entry stays in application.windows until shutDown.
    bool closed = false;
    // True between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE, while the system's move or size loop owns
    // the thread.
    bool inSizeMove = false;
};

// State of the single application. native_application_create returns its address as the handle,
// and every entry point compares handles against it.
struct Application {
    bool created = false;
    // Once set, update returns 0, no more frames run and held events stop being delivered.
    bool ended = false;
    int exitStatus = 0;
    // Records whether timeBeginPeriod(1) succeeded, so shutDown calls timeEndPeriod(1) only to
    // undo it.
    bool timerResolutionRaised = false;
    // Owns every window, closed ones included, until shutDown.
    std::vector<std::unique_ptr<NativeWindow>> windows;
    std::vector<std::unique_ptr<Win32Renderer>> renderers;
    FrameClock frameClock;
    int updateDepth = 0;  // inside native_application_update, callbacks may run
    // Window events raised with updateDepth at 0, in the order they came; the next update delivers
    // them.
    std::vector<WindowEventInfo> heldWindowEvents;
    // Bit n is set while mouse button n is held. For example, 0b00101 means left and right are
    // held.
    unsigned heldButtons = 0;
};

// Win32 delivers messages per thread; the module serves one application.
Application application;

// Outside native_application_update (while a window is made, moved or resized
// on the program's request) window events are held for the next update.
void sendWindowEvent(const WindowEventInfo& event) {
    // No update is running, so listener callbacks may not run now. The event is copied into the
    // queue instead.
    if (application.updateDepth == 0) {
        application.heldWindowEvents.push_back(event);
        return;
    }
    // Only the fields the event type carries are copied: the position for WINDOW_MOVE, the size
    // for WINDOW_RESIZE, and just the type for the rest.
    deliver(windowListener, [&event](WindowEventInfo& record) {
        record.type = event.type;
        if (event.type == WINDOW_MOVE) {
            record.x = event.x;
            record.y = event.y;
        } else if (event.type == WINDOW_RESIZE) {
            record.width = event.width;
            record.height = event.height;
        }
    });
}

// Shorthand for event types with no position or size.
void sendWindowEvent(WindowEventType type) {
    WindowEventInfo event;
    event.type = type;
    sendWindowEvent(event);
}

void deliverHeldWindowEvents() {
    std::vector<WindowEventInfo> held;
    // Swapping empties the queue before delivery starts. The loop never walks a vector that
    // sendWindowEvent could append to.
    held.swap(application.heldWindowEvents);
    for (const WindowEventInfo& event : held) {
        // A callback that ended the application drops the remaining held events.
        if (application.ended) {
            break;
        }
        // update has raised updateDepth by now, so this delivers instead of holding the event
        // again.
        sendWindowEvent(event);
    }
}

// Linear search by address. A handle that was never returned, or one freed by shutDown, gives
// nullptr.
NativeWindow* findWindow(NativeHandle handle) {
    for (auto& window : application.windows) {
        if (window.get() == handle) {
            return window.get();
        }
    }
    return nullptr;
}

Win32Renderer* findRenderer(NativeHandle handle) {
    for (auto& renderer : application.renderers) {
        if (renderer.get() == handle) {
            return renderer.get();
        }
    }
    return nullptr;
}

// Paces frames to the current display mode's frequency. If EnumDisplaySettingsW fails, hertz stays
// 0 and the clock falls back to its default.
void readRefreshRate() {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    int hertz = 0;
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
        hertz = static_cast<int>(mode.dmDisplayFrequency);
    }
    // 0 and 1 stand for "the hardware's default".
    application.frameClock.setRefreshRate(hertz > 1 ? hertz : 0);
}

// Reports only a change, so repeated WM_SIZE or WM_SHOWWINDOW messages never send two
// WINDOW_ACTIVATE events in a row.
void setActive(NativeWindow& window, bool active) {
    if (window.active != active) {
        window.active = active;
        sendWindowEvent(active ? WINDOW_ACTIVATE : WINDOW_DEACTIVATE);
    }
}

// Frames pause while every open window is minimised or hidden.
bool framesPaused() {
    // With no windows there is nothing to hide, so frames keep running.
    if (application.windows.empty()) {
        return false;
    }
    // A window counts as showing if it is open, visible and not iconic. Frames pause only when
    // none does.
    return std::none_of(application.windows.begin(), application.windows.end(), [](const auto& window) {
        return !window->closed && IsWindowVisible(window->hwnd) && !IsIconic(window->hwnd);
    });
}

void runFrame() {
    // The clock measures the time since the previous frame, and that value becomes the update
    // event's deltaTime.
    int deltaTime = application.frameClock.takeDeltaTime(Clock::now());
    deliver(updateListener, [deltaTime](UpdateEventInfo& record) { record.deltaTime = deltaTime; });
    // An update callback that ended the application skips that frame's render.
    if (!application.ended) {
        deliver(renderListener, [](RenderEventInfo& record) { record.type = RENDER; });
    }
    // The frame is marked done after both listeners have run, so the next due time follows from
    // when this frame finished.
    application.frameClock.frameDone(Clock::now());
}

// A frame runs only if the application goes on, some window is showing and the clock says one is
// due.
bool frameDue() { return !application.ended && !framesPaused() && application.frameClock.due(Clock::now()); }

// --- keyboard -------------------------------------------------------------

// The SDL2 key code space, so that both modules report the same keys.
constexpr int SCANCODE_KEY = 1 << 30;

// Marks a code as scan-code based. For example, scancodeKey(60) = 60 | (1 << 30) = 1073741884.
int scancodeKey(int scancode) { return scancode | SCANCODE_KEY; }

// Lookup order: named virtual keys, then the numpad and function-key ranges, then the key's
// unshifted character, and finally the raw scan code.
int keyCode(WPARAM virtualKey, LPARAM flags) {
    // KF_EXTENDED is the extended-key bit of lParam's high word. For the virtual keys below that
    // have two codes, it picks between them.
    bool extended = (HIWORD(flags) & KF_EXTENDED) != 0;
    switch (virtualKey) {
    case VK_RETURN: return extended ? scancodeKey(88) : '\r';
    case VK_ESCAPE: return 27;
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_SPACE: return ' ';
    case VK_DELETE: return extended ? 127 : scancodeKey(99);
    case VK_CAPITAL: return scancodeKey(57);
    case VK_SNAPSHOT: return scancodeKey(70);
    case VK_SCROLL: return scancodeKey(71);
    case VK_PAUSE: return scancodeKey(72);
    case VK_INSERT: return extended ? scancodeKey(73) : scancodeKey(98);
    case VK_HOME: return extended ? scancodeKey(74) : scancodeKey(95);
    case VK_PRIOR: return extended ? scancodeKey(75) : scancodeKey(97);
    case VK_END: return extended ? scancodeKey(77) : scancodeKey(89);
    case VK_NEXT: return extended ? scancodeKey(78) : scancodeKey(91);
    case VK_RIGHT: return extended ? scancodeKey(79) : scancodeKey(94);
    case VK_LEFT: return extended ? scancodeKey(80) : scancodeKey(92);
    case VK_DOWN: return extended ? scancodeKey(81) : scancodeKey(90);
    case VK_UP: return extended ? scancodeKey(82) : scancodeKey(96);
    case VK_CLEAR: return scancodeKey(93);
    case VK_NUMLOCK: return scancodeKey(83);
    case VK_DIVIDE: return scancodeKey(84);
    case VK_MULTIPLY: return scancodeKey(85);
    case VK_SUBTRACT: return scancodeKey(86);
    case VK_ADD: return scancodeKey(87);
    case VK_DECIMAL: return scancodeKey(99);
    case VK_APPS: return scancodeKey(101);
    case VK_LWIN: return scancodeKey(227);
    case VK_RWIN: return scancodeKey(231);
    case VK_CONTROL: return scancodeKey(extended ? 228 : 224);
    case VK_MENU: return scancodeKey(extended ? 230 : 226);
    case VK_SHIFT: {
        // VK_SHIFT does not say which shift key was pressed. The scan code in lParam's high word
        // is mapped back with MAPVK_VSC_TO_VK_EX to tell VK_RSHIFT from the left one.
        UINT scan = (HIWORD(flags) & 0xFF);
        return scancodeKey(MapVirtualKeyW(scan, MAPVK_VSC_TO_VK_EX) == VK_RSHIFT ? 229 : 225);
    }
    default: break;
    }
    // Consecutive virtual keys map to consecutive codes. For example, VK_NUMPAD5 gives
    // scancodeKey(89 + 4) = scancodeKey(93).
    if (virtualKey >= VK_NUMPAD1 && virtualKey <= VK_NUMPAD9) {
        return scancodeKey(89 + static_cast<int>(virtualKey - VK_NUMPAD1));
    }
    if (virtualKey == VK_NUMPAD0) {
        return scancodeKey(98);
    }
    // VK_F1 gives scancodeKey(58), and VK_F12 gives scancodeKey(58 + 11) = scancodeKey(69).
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
        return scancodeKey(58 + static_cast<int>(virtualKey - VK_F1));
    }
    // VK_F13 gives scancodeKey(104), and VK_F24 gives scancodeKey(115).
    if (virtualKey >= VK_F13 && virtualKey <= VK_F24) {
        return scancodeKey(104 + static_cast<int>(virtualKey - VK_F13));
    }
    // Character keys give the character they type unshifted, in lower case.
    UINT character = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR) & 0x7FFFFFFF;
    // The mask above clears the top bit MapVirtualKeyW sets for dead keys, so a dead key still
    // yields its character.
    if (character >= 'A' && character <= 'Z') {
        character += 'a' - 'A';
    }
    if (character != 0) {
        return static_cast<int>(character);
    }
    // A key with no character falls back to bits 16 to 23 of lParam, the hardware scan code.
    return scancodeKey(static_cast<int>(HIWORD(flags) & 0xFF));
}

// Each held modifier key or lit lock sets its own bit. GetKeyState reads the state as of the
// message being handled.
int modifiers() {
    // For GetKeyState, the high bit means the key is down and the low bit means a toggle key is
    // on.
    auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    auto toggled = [](int key) { return (GetKeyState(key) & 0x0001) != 0; };
    int bits = 0;
    bits |= down(VK_LSHIFT) ? 0x0001 : 0;
    bits |= down(VK_RSHIFT) ? 0x0002 : 0;
    bits |= down(VK_LCONTROL) ? 0x0040 : 0;
    bits |= down(VK_RCONTROL) ? 0x0080 : 0;
    bits |= down(VK_LMENU) ? 0x0100 : 0;
    bits |= down(VK_RMENU) ? 0x0200 : 0;
    bits |= down(VK_LWIN) ? 0x0400 : 0;
    bits |= down(VK_RWIN) ? 0x0800 : 0;
    bits |= toggled(VK_NUMLOCK) ? 0x1000 : 0;
    bits |= toggled(VK_CAPITAL) ? 0x2000 : 0;
    bits |= toggled(VK_SCROLL) ? 0x8000 : 0;
    return bits;
}

// The code and modifiers are worked out inside the callback, once per delivered key message.
void sendKey(KeyEventType type, WPARAM virtualKey, LPARAM flags) {
    deliver(keyListener, [&](KeyEventInfo& record) {
        record.type = type;
        record.keyCode = keyCode(virtualKey, flags);
        record.modifier = modifiers();
    });
}

// --- mouse ----------------------------------------------------------------

int lowestHeldButton() {
    // Example: heldButtons 0b10100 gives 2, the right button. 0 gives -1.
    for (int button = 0; button < 5; ++button) {
        if ((application.heldButtons & (1u << button)) != 0) {
            return button;
        }
    }
    return -1;
}

void sendMouse(MouseEventType type, LPARAM position, int button) {
    deliver(mouseListener, [&](MouseEventInfo& record) {
        record.type = type;
        // GET_X_LPARAM and GET_Y_LPARAM keep the sign. Under capture, a pointer left of or above
        // the client area gives negative coordinates.
        record.x = GET_X_LPARAM(position);
        record.y = GET_Y_LPARAM(position);
        record.button = button;
    });
}

void pressButton(HWND hwnd, MouseEventType type, LPARAM position, int button) {
    if (type == MOUSE_DOWN) {
        // Capture is taken on the first press, so the matching release still arrives when the
        // pointer leaves the window.
        if (application.heldButtons == 0) {
            SetCapture(hwnd);
        }
        application.heldButtons |= 1u << button;
    } else {
        // Capture is let go only when the last held button comes up.
        application.heldButtons &= ~(1u << button);
        if (application.heldButtons == 0) {
            ReleaseCapture();
        }
    }
    sendMouse(type, position, button);
}

// Both axes go in x and y; the caller puts 0 on the axis that did not scroll.
void sendWheel(double x, double y) {
    deliver(mouseListener, [x, y](MouseEventInfo& record) {
        record.type = MOUSE_WHEEL;
        record.x = x;
        record.y = y;
    });
}

// --- window ---------------------------------------------------------------

void closeWindow(NativeWindow& window) {
    // WINDOW_CLOSE goes out while the window still counts as open; the closed flag is set
    // afterwards.
    sendWindowEvent(WINDOW_CLOSE);
    window.closed = true;
    if (window.renderer != nullptr) {
        // The renderer is released before the window is destroyed.
        releaseRenderer(window.renderer);
    }
    DestroyWindow(window.hwnd);
    // Closing the last open window ends the application, so the next update returns 0.
    bool allClosed = std::all_of(application.windows.begin(), application.windows.end(),
                                 [](const auto& each) { return each->closed; });
    if (allClosed) {
        application.ended = true;
    }
}

// Routes each message to the NativeWindow stored in the window's user data and turns it into
// program events.
LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The NativeWindow pointer passed to CreateWindowExW comes back here and is stored before any
    // later message needs it.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<NativeWindow*>(create->lpCreateParams)->hwnd = hwnd;
    }
    auto* window = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE, or after the window was closed, get default
    // handling only.
    if (window == nullptr || window->closed) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    switch (message) {
    // Returning 0 keeps DefWindowProcW from destroying the window itself; closeWindow does that
    // after reporting.
    case WM_CLOSE:
        closeWindow(*window);
        return 0;
    case WM_SIZE: {
        // A minimised window deactivates. Its WM_SIZE carries no size the program should adopt.
        if (wParam == SIZE_MINIMIZED) {
            setActive(*window, false);
            return 0;
        }
        int width = LOWORD(lParam);
        int height = HIWORD(lParam);
        // Before ready is set, native_window_create is still reading the size itself, so no event
        // goes out yet.
        if (window->ready && (width != window->width || height != window->height)) {
            window->width = width;
            window->height = height;
            WindowEventInfo event;
            event.type = WINDOW_RESIZE;
            event.width = width;
            event.height = height;
            sendWindowEvent(event);
        }
        // A restore from minimised arrives as a WM_SIZE, and it reactivates the window.
        if (window->ready && IsWindowVisible(hwnd)) {
            setActive(*window, true);
        }
        return 0;
    }
    case WM_MOVE: {
        int x = GET_X_LPARAM(lParam);
        int y = GET_Y_LPARAM(lParam);
        // A minimised window's position is not reported.
        if (window->ready && !IsIconic(hwnd) && (x != window->x || y != window->y)) {
            window->x = x;
            window->y = y;
            WindowEventInfo event;
            event.type = WINDOW_MOVE;
            event.x = x;
            event.y = y;
            sendWindowEvent(event);
        }
        return 0;
    }
    case WM_SHOWWINDOW:
        // The window activates when shown and not iconic, and deactivates when hidden. The message
        // then goes on to DefWindowProcW.
        setActive(*window, wParam != FALSE && !IsIconic(hwnd));
        break;
    case WM_SETFOCUS:
        sendWindowEvent(WINDOW_FOCUS_IN);
        return 0;
    case WM_KILLFOCUS:
        // Releases may never arrive once focus has gone, so no button is left held.
        application.heldButtons = 0;
        sendWindowEvent(WINDOW_FOCUS_OUT);
        return 0;
    case WM_ERASEBKGND:
        // GL paints every pixel; an erase first would only flicker.
        return 1;
    case WM_PAINT: {
        // BeginPaint and EndPaint validate the update region, so WM_PAINT stops repeating. Drawing
        // happens only in frames.
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    // Dragging the frame runs a loop of the system's own; a timer keeps the
    // frames coming meanwhile.
    case WM_ENTERSIZEMOVE:
        window->inSizeMove = true;
        // USER_TIMER_MINIMUM is the shortest interval SetTimer allows. Each tick still runs a
        // frame only when frameDue says so.
        SetTimer(hwnd, SIZE_MOVE_TIMER, USER_TIMER_MINIMUM, nullptr);
        return 0;
    case WM_EXITSIZEMOVE:
        window->inSizeMove = false;
        KillTimer(hwnd, SIZE_MOVE_TIMER);
        return 0;
    case WM_TIMER:
        if (wParam == SIZE_MOVE_TIMER) {
            // While the system's drag loop owns the thread, this timer is the only path to
            // runFrame.
            if (frameDue()) {
                runFrame();
            }
            return 0;
        }
        break;
    case WM_KEYDOWN:
        sendKey(KEY_DOWN, wParam, lParam);
        return 0;
    case WM_KEYUP:
        sendKey(KEY_UP, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // System keys (with Alt held, or F10) reach the program like any other key before the menu
        // check below.
        sendKey(message == WM_SYSKEYDOWN ? KEY_DOWN : KEY_UP, wParam, lParam);
        // Alt or F10 alone would enter the (absent) menu bar's modal loop and
        // stop the frames; Alt+F4 and Alt+Space keep working.
        if (wParam == VK_MENU || wParam == VK_F10) {
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: pressButton(hwnd, MOUSE_DOWN, lParam, 0); return 0;
    case WM_LBUTTONUP: pressButton(hwnd, MOUSE_UP, lParam, 0); return 0;
    case WM_MBUTTONDOWN: pressButton(hwnd, MOUSE_DOWN, lParam, 1); return 0;
    case WM_MBUTTONUP: pressButton(hwnd, MOUSE_UP, lParam, 1); return 0;
    case WM_RBUTTONDOWN: pressButton(hwnd, MOUSE_DOWN, lParam, 2); return 0;
    case WM_RBUTTONUP: pressButton(hwnd, MOUSE_UP, lParam, 2); return 0;
    case WM_XBUTTONDOWN:
        // XBUTTON1 maps to button 3, and any other X button to 4.
        pressButton(hwnd, MOUSE_DOWN, lParam, GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? 3 : 4);
        return TRUE;
    case WM_XBUTTONUP:
        pressButton(hwnd, MOUSE_UP, lParam, GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? 3 : 4);
        return TRUE;
    case WM_MOUSEMOVE:
        // A move reports the lowest held button, and -1 with none held.
        sendMouse(MOUSE_MOVE, lParam, lowestHeldButton());
        return 0;
    case WM_MOUSEWHEEL:
        // WHEEL_DELTA (120) is one notch. For example, a delta of 240 gives y = 2.0 and a delta of
        // -60 gives y = -0.5.
        sendWheel(0.0, static_cast<double>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA);
        return 0;
    case WM_MOUSEHWHEEL:
        sendWheel(static_cast<double>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA, 0.0);
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the held buttons are cleared.
        application.heldButtons = 0;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool registerWindowClass() {
    // Once registration succeeds, later calls return at once.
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
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.lpszClassName = WINDOW_CLASS;
    // A class already registered by this process counts as success.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        setLastSystemError("RegisterClassEx");
        return false;
    }
    registered = true;
    return true;
}

// The style bits and outer rectangle CreateWindowExW is given.
struct Placement {
    DWORD style = 0;
    DWORD exStyle = WS_EX_APPWINDOW;
    RECT outer{};
};

// Outer rectangle whose client area is width x height, centred in the work area.
Placement placeWindow(int width, int height, int flags) {
    Placement placement;
    DWORD common = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if ((flags & WINDOW_FLAG_FULLSCREEN) != 0) {
        // Fullscreen on the desktop's own mode: a frameless window over the whole monitor.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // The point (0, 0) with MONITOR_DEFAULTTOPRIMARY picks the primary monitor, whatever size
        // was asked for.
        GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        placement.style = common | WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
        placement.outer = monitor.rcMonitor;
        return placement;
    }
    if ((flags & WINDOW_FLAG_BORDERLESS) != 0) {
        placement.style = common | WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
    } else {
        placement.style = common | WS_OVERLAPPEDWINDOW;
        // A fixed-size window loses the sizing border and the maximise box.
        if ((flags & WINDOW_FLAG_RESIZABLE) == 0) {
            placement.style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
        }
    }
    // Used as the work area if SystemParametersInfoW fails.
    RECT area{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT outer{0, 0, width, height};
    // The rectangle grows by the frame, so outer.left and outer.top become negative offsets of the
    // frame from the client area.
    AdjustWindowRectEx(&outer, placement.style, FALSE, placement.exStyle);
    int outerWidth = outer.right - outer.left;
    int outerHeight = outer.bottom - outer.top;
    // Centre the client area; keep the title bar on screen.
    int left = area.left + (area.right - area.left - width) / 2 + outer.left;
    // A client area taller than the work area would centre above it. The clamp keeps the frame's
    // top at the work area's top.
    int top = std::max<int>(area.top, area.top + (area.bottom - area.top - height) / 2 + outer.top);
    placement.outer = RECT{left, top, left + outerWidth, top + outerHeight};
    return placement;
}

// One pass, in order: held events, a wait until input or the due frame, draining the message
// queue, then at most one frame. Returns 1 while the application goes on.
int update() {
    if (application.ended) {
        return 0;
    }
    deliverHeldWindowEvents();
    if (!application.ended) {
        if (framesPaused()) {
            // Nothing can be drawn, so the thread sleeps until input arrives. MWMO_INPUTAVAILABLE
            // returns at once if input is already queued.
            MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        } else if (int milliseconds = application.frameClock.waitMilliseconds(Clock::now()); milliseconds > 0) {
            MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_ALLINPUT,
                                        MWMO_INPUTAVAILABLE);
        }
    }
    MSG message;
    // Stops draining as soon as a callback ends the application; the rest of the queue stays for
    // later.
    while (!application.ended && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            application.ended = true;
            // A WM_QUIT's wParam becomes the status native_application_quit returns.
            application.exitStatus = static_cast<int>(message.wParam);
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (frameDue()) {
        runFrame();
    }
    return application.ended ? 0 : 1;
}

void shutDown() {
    // Renderers are released before GL is unloaded and before their windows are destroyed.
    for (auto& renderer : application.renderers) {
        releaseRenderer(renderer.get());
    }
    application.renderers.clear();
    unloadGl();
    for (auto& window : application.windows) {
        // The closed flag goes up before DestroyWindow, so the messages destruction sends reach
        // only DefWindowProcW.
        if (!window->closed) {
            window->closed = true;
            DestroyWindow(window->hwnd);
        }
    }
    application.windows.clear();
    application.heldWindowEvents.clear();
    application.heldButtons = 0;
    // Undoes only a raise that succeeded.
    if (application.timerResolutionRaised) {
        timeEndPeriod(1);
        application.timerResolutionRaised = false;
    }
    // A later native_application_create starts a fresh run.
    application.created = false;
}

}  // namespace
}  // namespace win32

// Called from the core to stop the run. The next update returns 0, and quit returns this status.
void nativelayer::backendEndApplication(int exitStatus) noexcept {
    win32::application.ended = true;
    win32::application.exitStatus = exitStatus;
}

using namespace win32;

NativeHandle native_application_create() {
    // Repeated calls return the same handle without resetting the run.
    if (!application.created) {
        application.created = true;
        application.ended = false;
        application.exitStatus = 0;
        application.frameClock.restart(Clock::now());
        // Waits end within a millisecond of the due frame, not a 15.6 ms tick later.
        application.timerResolutionRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
        // The frame clock learns the display's rate once per run.
        readRefreshRate();
    }
    return &application;
}

void native_application_init(NativeHandle handle) {
    if (handle == &application) {
        // Makes a frame due now, so the first update runs one without waiting.
        application.frameClock.dueAt(Clock::now());
    }
}

int native_application_update(NativeHandle handle) {
    if (handle != &application || !application.created) {
        return 0;
    }
    // While the depth is above 0, window events go straight to listeners instead of the queue.
    ++application.updateDepth;
    int result = update();
    --application.updateDepth;
    return result;
}

int native_application_quit(NativeHandle handle) {
    if (handle != &application) {
        return 1;
    }
    // The status is read before shutDown, which does not change it. A foreign handle gives 1.
    int status = application.exitStatus;
    if (application.created) {
        shutDown();
    }
    return status;
}

NativeHandle native_window_create(NativeHandle handle, int width, int height, int flags, const char* title) {
    if (handle != &application || !application.created) {
        setLastError("the native application was not created");
        return nullptr;
    }
    // Zero or negative sizes are refused with a message naming them. For example, 0 x 600 reports
    // "the size 0 x 600 is empty".
    if (width <= 0 || height <= 0) {
        setLastError("window_create: the size " + std::to_string(width) + " x " + std::to_string(height) +
                     " is empty");
        return nullptr;
    }
    if (!registerWindowClass()) {
        return nullptr;
    }
    auto window = std::make_unique<NativeWindow>();
    window->flags = flags;
    window->width = width;
    window->height = height;
    Placement placement = placeWindow(width, height, flags);
    std::wstring caption = widen(title);
    // window.get() reaches WM_NCCREATE as lpCreateParams, which ties the HWND to this
    // NativeWindow.
    HWND hwnd = CreateWindowExW(placement.exStyle, WINDOW_CLASS, caption.c_str(), placement.style,
                                placement.outer.left, placement.outer.top, placement.outer.right - placement.outer.left,
                                placement.outer.bottom - placement.outer.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), window.get());
    // On failure the unique_ptr frees the NativeWindow, which was never added to the list.
    if (hwnd == nullptr) {
        setLastSystemError("CreateWindowEx");
        return nullptr;
    }
    NativeWindow* created = window.get();
    application.windows.push_back(std::move(window));
    // ready is still false here, so the WM_SIZE and WM_MOVE that showing sends produce no events.
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);

    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    // The position recorded is the client area's top-left in screen coordinates, which is what
    // WINDOW_MOVE reports.
    ClientToScreen(hwnd, &origin);
    created->x = origin.x;
    created->y = origin.y;
    created->ready = true;
    if (IsWindowVisible(hwnd) && !IsIconic(hwnd)) {
        setActive(*created, true);
    }
    // For example, a full-screen window asked for at 800 x 600 on a 1920 x 1080 monitor reports
    // WINDOW_RESIZE 1920 x 1080, held until the next update when called outside one.
    if (client.right != width || client.bottom != height) {
        // The program sized itself from the request; tell it what it got.
        created->width = client.right;
        created->height = client.bottom;
        WindowEventInfo event;
        event.type = WINDOW_RESIZE;
        event.width = client.right;
        event.height = client.bottom;
        sendWindowEvent(event);
    }
    return created;
}

void native_window_move(NativeHandle handle, int x, int y) {
    NativeWindow* window = findWindow(handle);
    if (window == nullptr || window->closed) {
        return;
    }
    // x, y place the client area, as the move events report it.
    RECT outer{x, y, x + 1, y + 1};
    // Growing a 1-pixel rectangle at (x, y) by the frame gives the outer origin whose client area
    // lands at (x, y). The WM_MOVE that follows reports the new position.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(window->hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(window->hwnd, GWL_EXSTYLE)));
    SetWindowPos(window->hwnd, nullptr, outer.left, outer.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void native_window_resize(NativeHandle handle, int width, int height) {
    NativeWindow* window = findWindow(handle);
    if (window == nullptr || window->closed || width <= 0 || height <= 0) {
        return;
    }
    RECT outer{0, 0, width, height};
    // The outer size whose client area is width x height under the window's current style. The
    // WM_SIZE that follows reports the result.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(window->hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(window->hwnd, GWL_EXSTYLE)));
    SetWindowPos(window->hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

NativeHandle native_renderer_create(NativeHandle handle) {
    NativeWindow* window = findWindow(handle);
    if (window == nullptr || window->closed) {
        setLastError("no such window");
        return nullptr;
    }
    // createRenderer reports its own error when it fails.
    Win32Renderer* renderer = createRenderer(window);
    if (renderer == nullptr) {
        return nullptr;
    }
    // application.renderers takes ownership of the renderer.
    application.renderers.emplace_back(renderer);
    // Frame pacing follows the vsync setting of the most recently created renderer.
    application.frameClock.setVsync(renderer->vsync);
    return renderer;
}

void native_renderer_flip(NativeHandle handle) {
    Win32Renderer* renderer = findRenderer(handle);
    if (renderer == nullptr || renderer->context == nullptr) {
        return;
    }
    // The context is switched only if another one is current, which avoids a wglMakeCurrent call
    // on every flip.
    if (wglGetCurrentContext() != renderer->context) {
        wglMakeCurrent(renderer->dc, renderer->context);
    }
    if (!SwapBuffers(renderer->dc)) {
        // A failed swap is recorded as the last system error; the call itself returns nothing.
        setLastSystemError("SwapBuffers");
    }
}
