// The test harness's eyes and hands on an X server: finds, measures, resizes,
// closes, photographs and types into top-level windows.
//
//   xwin wait <title> [timeout_seconds=20]   prints the window id (decimal)
//   xwin gone <title> [timeout_seconds=20]   waits until no window titled so is mapped
//   xwin size <id>                           prints "W H" of the client area
//   xwin resize <id> <W> <H>
//   xwin close <id>                          sends WM_DELETE_WINDOW
//   xwin capture <id> <out.ppm>              binary PPM (P6) of the client area
//   xwin shown <id> [timeout_seconds=20]     waits until the client area shows a non-black pixel
//   xwin key <id> <keysym name>[+<name>...]  focuses, then presses and releases
//                                            (Control_L+s: Control held while s is pressed)
//   xwin click <id> <x> <y> [button=1]       moves the pointer there, presses and releases
//                                            (buttons 4 and 5: a wheel notch away, towards)
//   xwin pid <id>                            prints _NET_WM_PID
//   xwin unmap <id> / xwin map <id>          takes the window off the screen / puts it back,
//                                            waiting until the server has done so
//   xwin cover <id> <seconds>                lays an opaque grey window over the client area for
//                                            that long, then takes it away: the window is exposed
//   xwin iconify <id> [timeout_seconds=20]   minimises the window as a window manager would, then
//                                            waits until its WM_HINTS say it is iconic
//   xwin restore <id> [timeout_seconds=20]   maps a minimised window again likewise, then waits
//                                            until its WM_HINTS say it is normal
//
// The virtual servers of the tests run no window manager, so iconify and
// restore play its part: they unmap or map the window and set its WM_STATE
// (IconicState or NormalState), which is how a client learns of either. A
// client that took the change says so in its WM_HINTS' initial state, as Wine
// does; one that keeps no such hint fails the wait.
//
// Exit status 0 on success, 1 with a message on stderr on failure.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "XWindows.h"

namespace {

std::string lastXError;

int recordXError(Display* display, XErrorEvent* event) {
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    lastXError = text;
    return 0;
}

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "xwin: %s\n", message.c_str());
    std::exit(1);
}

// Flushes the requests made so far and fails with the server's complaint, if any.
void sync(Display* display, const char* what) {
    XSync(display, False);
    if (!lastXError.empty()) {
        fail(std::string(what) + ": " + lastXError);
    }
}

Display* openDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        bool unset = name == nullptr || *name == '\0';
        fail(std::string("cannot open display ") + (unset ? "(DISPLAY unset)" : name));
    }
    XSetErrorHandler(recordXError);
    return display;
}

long parseNumber(const char* text, const char* what) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 0);
    if (end == text || *end != '\0') {
        fail(std::string("not a number for ") + what + ": " + text);
    }
    return value;
}

double parseSeconds(const char* text) {
    char* end = nullptr;
    double seconds = std::strtod(text, &end);
    if (end == text || *end != '\0' || seconds < 0) {
        fail(std::string("bad timeout: ") + text);
    }
    return seconds;
}

Window parseWindow(const char* text) {
    long id = parseNumber(text, "window id");
    if (id <= 0) {
        fail(std::string("bad window id: ") + text);
    }
    return static_cast<Window>(id);
}

Window mappedWindow(Display* display, const std::string& title) {
    // Windows may vanish between the query and the look at them; those errors are noise.
    lastXError.clear();
    Window window = xwindows::findMapped(display, DefaultRootWindow(display), title, 2);
    XSync(display, False);
    lastXError.clear();
    return window;
}

// Polls until `mapped` is true of the titled window, or fails after the timeout.
int pollTitle(Display* display, const std::string& title, double timeoutSeconds, bool mapped) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        Window window = mappedWindow(display, title);
        if ((window != 0) == mapped) {
            if (mapped) {
                std::printf("%lu\n", window);
            }
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
            fail((mapped ? "no mapped window titled \"" : "a window titled \"") + title +
                 (mapped ? "\" within " : "\" still mapped after ") + seconds + " s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

XWindowAttributes attributesOf(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) {
        sync(display, "cannot read window");
        fail("cannot read window");
    }
    return attributes;
}

int printSize(Display* display, Window window) {
    XWindowAttributes attributes = attributesOf(display, window);
    std::printf("%d %d\n", attributes.width, attributes.height);
    return 0;
}

int resize(Display* display, Window window, long width, long height) {
    if (width <= 0 || height <= 0) {
        fail("size must be positive");
    }
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    sync(display, "resize failed");
    return 0;
}

int close(Display* display, Window window) {
    attributesOf(display, window);
    xwindows::requestClose(display, window);
    sync(display, "close failed");
    return 0;
}

int capture(Display* display, Window window, const char* path) {
    XWindowAttributes attributes = attributesOf(display, window);
    std::optional<xwindows::RgbImage> image = xwindows::capture(display, window, attributes.width, attributes.height);
    sync(display, "capture failed");
    if (!image) {
        fail("capture failed");
    }
    const std::vector<unsigned char>& rgb = image->rgb;

    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        fail(std::string("cannot write ") + path);
    }
    std::fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
    bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
    if (std::fclose(file) != 0 || !written) {
        fail(std::string("cannot write ") + path);
    }
    return 0;
}

bool haveXTest(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) != 0;
}

bool anythingDrawn(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) {
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    unsigned long colourBits = image->red_mask | image->green_mask | image->blue_mask;
    bool drawn = false;
    for (int y = 0; y < image->height && !drawn; ++y) {
        for (int x = 0; x < image->width && !drawn; ++x) {
            drawn = (XGetPixel(image, x, y) & colourBits) != 0;
        }
    }
    XDestroyImage(image);
    return drawn;
}

int waitShown(Display* display, Window window, double timeoutSeconds) {
    attributesOf(display, window);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        // A window may be briefly unviewable while it maps; that is no failure.
        lastXError.clear();
        bool drawn = anythingDrawn(display, window);
        XSync(display, False);
        std::string error = lastXError;
        lastXError.clear();
        if (drawn) {
            return 0;
        }
        if (error.find("BadWindow") != std::string::npos) {
            fail("window went away");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            fail("nothing drawn in the window in time");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// `names` is one keysym name or several joined by '+' (Control_L+s): held
// down in order, then let go in the reverse order, as a hand plays a chord.
int key(Display* display, Window window, const std::string& names) {
    std::vector<KeyCode> codes;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = names.find('+', start);
        const std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
        KeySym keysym = XStringToKeysym(name.c_str());
        if (keysym == NoSymbol) {
            fail("unknown keysym: " + name);
        }
        KeyCode code = XKeysymToKeycode(display, keysym);
        if (code == 0) {
            fail("no key produces " + name);
        }
        codes.push_back(code);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    if (!haveXTest(display)) {
        fail("the X server lacks the XTEST extension");
    }
    attributesOf(display, window);
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    sync(display, "cannot focus window");
    for (KeyCode code : codes) {
        XTestFakeKeyEvent(display, code, True, CurrentTime);
    }
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        XTestFakeKeyEvent(display, *code, False, CurrentTime);
    }
    sync(display, "cannot send key");
    return 0;
}

int click(Display* display, Window window, long x, long y, long button) {
    if (button < 1 || button > 9) {
        fail("button must be 1 to 9");
    }
    if (!haveXTest(display)) {
        fail("the X server lacks the XTEST extension");
    }
    attributesOf(display, window);
    XRaiseWindow(display, window);
    // XTest moves in screen coordinates; the window may sit anywhere.
    int screenX = 0;
    int screenY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), static_cast<int>(x), static_cast<int>(y),
                          &screenX, &screenY, &child);
    sync(display, "cannot place pointer");
    XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
    XSync(display, False);
    // A pause lets the client take the motion before the press, as a hand would.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    sync(display, "cannot click");
    return 0;
}

int printPid(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    Atom property = XInternAtom(display, "_NET_WM_PID", False);
    int status = XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type,
                                    &format, &count, &remaining, &data);
    sync(display, "cannot read _NET_WM_PID");
    if (status != Success || data == nullptr || count != 1 || format != 32) {
        if (data != nullptr) {
            XFree(data);
        }
        fail("window has no _NET_WM_PID");
    }
    unsigned long pid = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
    std::printf("%lu\n", pid);
    return 0;
}

// Unmaps or maps the window, then waits until the server says it is so:
// without a window manager the request takes effect at once, with one it may not.
int setMapped(Display* display, Window window, bool mapped) {
    attributesOf(display, window);
    if (mapped) {
        XMapWindow(display, window);
    } else {
        XUnmapWindow(display, window);
    }
    sync(display, mapped ? "cannot map window" : "cannot unmap window");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        bool viewable = attributesOf(display, window).map_state == IsViewable;
        if (viewable == mapped) {
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            fail(mapped ? "window did not map in time" : "window did not unmap in time");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int cover(Display* display, Window window, double seconds) {
    XWindowAttributes attributes = attributesOf(display, window);
    int screenX = 0;
    int screenY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &screenX, &screenY, &child);
    // Override-redirect: no window manager could place it elsewhere or leave it unmapped.
    XSetWindowAttributes settings{};
    settings.override_redirect = True;
    settings.background_pixel = 0x808080;
    Window lid = XCreateWindow(display, attributes.root, screenX, screenY, static_cast<unsigned>(attributes.width),
                               static_cast<unsigned>(attributes.height), 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixel, &settings);
    XMapRaised(display, lid);
    sync(display, "cannot cover window");
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    XDestroyWindow(display, lid);
    sync(display, "cannot uncover window");
    return 0;
}

// ICCCM's WM_STATE: the state, then the icon window (none).
void setWmState(Display* display, Window window, long state) {
    Atom wmState = XInternAtom(display, "WM_STATE", False);
    long data[2] = {state, None};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data),
                    2);
}

long wmState(Display* display, Window window) {
    Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    long state = WithdrawnState;
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &remaining,
                           &data) == Success &&
        data != nullptr && format == 32 && count >= 1) {
        state = reinterpret_cast<long*>(data)[0];
    }
    if (data != nullptr) {
        XFree(data);
    }
    return state;
}

// The state the client's WM_HINTS give (a client such as Wine keeps them up
// to date), NormalState when they give none.
long hintedState(Display* display, Window window) {
    XWMHints* hints = XGetWMHints(display, window);
    long state = NormalState;
    if (hints != nullptr) {
        if ((hints->flags & StateHint) != 0) {
            state = hints->initial_state;
        }
        XFree(hints);
    }
    return state;
}

// Waits until the client's hints say it took `state`, or fails after the timeout.
int awaitHintedState(Display* display, Window window, long state, double timeoutSeconds, const char* what) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (hintedState(display, window) != state) {
        if (std::chrono::steady_clock::now() >= deadline) {
            fail(std::string("the window did not take the ") + what + " state in time");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sync(display, "cannot read the window's hints");
    return 0;
}

int iconify(Display* display, Window window, double timeoutSeconds) {
    attributesOf(display, window);
    // A window manager marks a window it takes on as normal; a client may
    // ignore a change straight out of the withdrawn state, so it gets a moment
    // to see the normal one first.
    if (long state = wmState(display, window); state != NormalState && state != IconicState) {
        setWmState(display, window, NormalState);
        sync(display, "cannot mark window normal");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    XUnmapWindow(display, window);
    setWmState(display, window, IconicState);
    sync(display, "cannot iconify window");
    return awaitHintedState(display, window, IconicState, timeoutSeconds, "iconic");
}

int restore(Display* display, Window window, double timeoutSeconds) {
    attributesOf(display, window);
    XMapRaised(display, window);
    setWmState(display, window, NormalState);
    sync(display, "cannot restore window");
    return awaitHintedState(display, window, NormalState, timeoutSeconds, "normal");
}

void usage() {
    std::fputs(
        "usage: xwin wait <title> [timeout_seconds=20]\n"
        "       xwin gone <title> [timeout_seconds=20]\n"
        "       xwin size <id>\n"
        "       xwin resize <id> <W> <H>\n"
        "       xwin close <id>\n"
        "       xwin capture <id> <out.ppm>\n"
        "       xwin shown <id> [timeout_seconds=20]\n"
        "       xwin key <id> <keysym name>[+<keysym name>...]\n"
        "       xwin click <id> <x> <y> [button=1]\n"
        "       xwin pid <id>\n"
        "       xwin unmap <id>\n"
        "       xwin map <id>\n"
        "       xwin cover <id> <seconds>\n"
        "       xwin iconify <id> [timeout_seconds=20]\n"
        "       xwin restore <id> [timeout_seconds=20]\n",
        stderr);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        usage();
    }
    std::string command = argv[1];
    auto needs = [&](int count) {
        if (argc != count) {
            usage();
        }
    };
    if (command == "wait" || command == "gone") {
        if (argc != 3 && argc != 4) {
            usage();
        }
        return pollTitle(openDisplay(), argv[2], argc == 4 ? parseSeconds(argv[3]) : 20, command == "wait");
    }
    if (command == "size") {
        needs(3);
        return printSize(openDisplay(), parseWindow(argv[2]));
    }
    if (command == "resize") {
        needs(5);
        Window window = parseWindow(argv[2]);
        return resize(openDisplay(), window, parseNumber(argv[3], "width"),
                      parseNumber(argv[4], "height"));
    }
    if (command == "close") {
        needs(3);
        return close(openDisplay(), parseWindow(argv[2]));
    }
    if (command == "capture") {
        needs(4);
        return capture(openDisplay(), parseWindow(argv[2]), argv[3]);
    }
    if (command == "shown") {
        if (argc != 3 && argc != 4) {
            usage();
        }
        Window window = parseWindow(argv[2]);
        return waitShown(openDisplay(), window, argc == 4 ? parseSeconds(argv[3]) : 20);
    }
    if (command == "key") {
        needs(4);
        return key(openDisplay(), parseWindow(argv[2]), argv[3]);
    }
    if (command == "click") {
        if (argc != 5 && argc != 6) {
            usage();
        }
        Window window = parseWindow(argv[2]);
        long button = argc == 6 ? parseNumber(argv[5], "button") : 1;
        return click(openDisplay(), window, parseNumber(argv[3], "x"), parseNumber(argv[4], "y"), button);
    }
    if (command == "pid") {
        needs(3);
        return printPid(openDisplay(), parseWindow(argv[2]));
    }
    if (command == "unmap" || command == "map") {
        needs(3);
        return setMapped(openDisplay(), parseWindow(argv[2]), command == "map");
    }
    if (command == "cover") {
        needs(4);
        Window window = parseWindow(argv[2]);
        return cover(openDisplay(), window, parseSeconds(argv[3]));
    }
    if (command == "iconify" || command == "restore") {
        if (argc != 3 && argc != 4) {
            usage();
        }
        Window window = parseWindow(argv[2]);
        double timeout = argc == 4 ? parseSeconds(argv[3]) : 20;
        return (command == "iconify" ? iconify : restore)(openDisplay(), window, timeout);
    }
    usage();
}
