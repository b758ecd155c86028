#include "XErrorTrap.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>

namespace nativelayer::sdl {
namespace {

struct CaughtError {
    bool any = false;
    Display* display = nullptr;
    int code = 0;
    int request = 0;
    int minorRequest = 0;
};

CaughtError first;
XErrorHandler previousHandler = nullptr;

int remember(Display* display, XErrorEvent* error) {
    if (!first.any) {
        first = {true, display, error->error_code, error->request_code, error->minor_code};
    }
    return 0;
}

Display* displayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        return info.info.x11.display;
    }
    return nullptr;
}

// Xlib's error database names extension requests by extension name and minor
// code, so the extension owning the major code is looked up first.
void requestName(const CaughtError& error, char* name, int size) {
    char key[128];
    std::snprintf(key, sizeof key, "%d", error.request);
    if (error.request >= 128) {
        int count = 0;
        char** extensions = XListExtensions(error.display, &count);
        for (int i = 0; i < count; ++i) {
            int major = 0;
            int firstEvent = 0;
            int firstError = 0;
            if (XQueryExtension(error.display, extensions[i], &major, &firstEvent, &firstError) &&
                major == error.request) {
                std::snprintf(key, sizeof key, "%s.%d", extensions[i], error.minorRequest);
                break;
            }
        }
        XFreeExtensionList(extensions);
    }
    char fallback[64];
    std::snprintf(fallback, sizeof fallback, "%d.%d", error.request, error.minorRequest);
    XGetErrorDatabaseText(error.display, "XRequest", key, fallback, name, size);
}

XErrorHandler beforeWakeUps = nullptr;

int passOverLateWakeUp(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return beforeWakeUps != nullptr ? beforeWakeUps(display, error) : 0;
}

}  // namespace

void passOverLateWakeUps() noexcept {
    beforeWakeUps = XSetErrorHandler(passOverLateWakeUp);
}

void stopPassingOverLateWakeUps() noexcept {
    XErrorHandler current = XSetErrorHandler(beforeWakeUps);
    if (current != passOverLateWakeUp) {
        XSetErrorHandler(current);
    }
}

XErrorTrap::XErrorTrap() noexcept {
    first = {};
    previousHandler = XSetErrorHandler(remember);
}

XErrorTrap::~XErrorTrap() {
    XSetErrorHandler(previousHandler);
}

const char* XErrorTrap::caught(SDL_Window* window) noexcept {
    if (Display* display = displayOf(window)) {
        XSync(display, False);
    }
    if (!first.any) {
        return nullptr;
    }
    CaughtError error = first;
    char text[128];
    XGetErrorText(error.display, error.code, text, sizeof text);
    char request[96];
    requestName(error, request, sizeof request);
    first = {};
    std::snprintf(description, sizeof description, "X error %s on request %s", text, request);
    return description;
}

}  // namespace nativelayer::sdl
