// The native application over SDL2: windows, their GL contexts, the event
// loop and frame pacing.
//
// Pacing: a frame (update, then render) is due once per refresh of the
// window's display, 60 Hz when the display does not say. Between frames the
// loop sleeps in SDL_WaitEventTimeout; while every window is hidden or
// minimised it sleeps until an event comes. Each native_application_update
// handles the pending events and at most one due frame.
//
// Event mapping, as the program receives it:
// - window: shown or restored -> WINDOW_ACTIVATE, hidden or minimised ->
//   WINDOW_DEACTIVATE (frames pause in between), keyboard focus -> WINDOW_FOCUS_IN
//   / WINDOW_FOCUS_OUT, moved -> WINDOW_MOVE, size changed -> WINDOW_RESIZE with
//   the drawable size, close request -> WINDOW_CLOSE.
// - keys: keyCode is the SDL keycode (SDLK_*), modifier the SDL modifier bits (KMOD_*).
// - mouse: button 0 left, 1 middle, 2 right, 3 and 4 the side buttons; a move
//   carries the lowest held button, or -1 when none is held. Wheel x, y are the
//   scroll amounts, positive away from the user and to the right.
// - touch: id is the finger id; x, y are in drawable pixels like the mouse's.
// - SDL2 keeps desktop GL contexts across display changes, so no render context
//   lost or restored record is ever sent.
#include <algorithm>
#include <memory>
#include <vector>

#include "FrameClock.h"
#include "SdlModule.h"

namespace nativelayer {
namespace {

using Clock = FrameClock::Clock;

struct NativeWindow {
    SDL_Window* window = nullptr;
    Uint32 id = 0;
    int flags = 0;  // the program's WindowFlags, for the renderer made on it later
    bool active = false;  // shown and not minimised, as last reported
    bool closed = false;
};

struct NativeRenderer {
    NativeWindow* window = nullptr;
    SDL_GLContext context = nullptr;
};

struct Application {
    bool sdlReady = false;
    bool ended = false;
    int exitStatus = 0;
    std::vector<std::unique_ptr<NativeWindow>> windows;
    std::vector<std::unique_ptr<NativeRenderer>> renderers;
    FrameClock frameClock;
};

// SDL has one event queue per process, so there is one application.
Application application;

void sendWindowEvent(WindowEventType type) {
    deliver(windowListener, [type](WindowEventInfo& record) { record.type = type; });
}

NativeWindow* findWindow(Uint32 id) {
    for (auto& window : application.windows) {
        if (window->id == id) {
            return window.get();
        }
    }
    return nullptr;
}

bool isWindow(NativeHandle handle) {
    return std::any_of(application.windows.begin(), application.windows.end(),
                       [handle](const auto& window) { return window.get() == handle; });
}

NativeRenderer* findRenderer(NativeHandle handle) {
    for (auto& renderer : application.renderers) {
        if (renderer.get() == handle) {
            return renderer.get();
        }
    }
    return nullptr;
}

// Drawable pixels per window coordinate; above 1 on scaled displays.
void pixelScale(SDL_Window* window, double& scaleX, double& scaleY) {
    int width = 0;
    int height = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_GL_GetDrawableSize(window, &pixelWidth, &pixelHeight);
    scaleX = width > 0 && pixelWidth > 0 ? static_cast<double>(pixelWidth) / width : 1.0;
    scaleY = height > 0 && pixelHeight > 0 ? static_cast<double>(pixelHeight) / height : 1.0;
}

void readRefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int hertz = 0;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0) {
        hertz = mode.refresh_rate;
    }
    if (hertz <= 0 && SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window), 0), &mode) == 0) {
        hertz = mode.refresh_rate;
    }
    application.frameClock.setRefreshRate(hertz);
}

void setActive(NativeWindow& window, bool active) {
    if (window.active != active) {
        window.active = active;
        sendWindowEvent(active ? WINDOW_ACTIVATE : WINDOW_DEACTIVATE);
    }
}

void closeWindow(NativeWindow& window) {
    sendWindowEvent(WINDOW_CLOSE);
    window.closed = true;
    bool allClosed = std::all_of(application.windows.begin(), application.windows.end(),
                                 [](const auto& each) { return each->closed; });
    if (allClosed) {
        application.ended = true;
    } else {
        SDL_HideWindow(window.window);
    }
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    NativeWindow* window = findWindow(event.windowID);
    if (window == nullptr) {
        return;
    }
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        setActive(*window, true);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        setActive(*window, false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        sendWindowEvent(WINDOW_FOCUS_IN);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        sendWindowEvent(WINDOW_FOCUS_OUT);
        break;
    case SDL_WINDOWEVENT_MOVED:
        deliver(windowListener, [&event](WindowEventInfo& record) {
            record.type = WINDOW_MOVE;
            record.x = event.data1;
            record.y = event.data2;
        });
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window->window, &width, &height);
        deliver(windowListener, [width, height](WindowEventInfo& record) {
            record.type = WINDOW_RESIZE;
            record.width = width;
            record.height = height;
        });
        break;
    }
    case SDL_WINDOWEVENT_CLOSE:
        if (!window->closed) {
            closeWindow(*window);
        }
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        readRefreshRate(window->window);
        break;
    default:
        break;
    }
}

void sendKey(const SDL_KeyboardEvent& event) {
    deliver(keyListener, [&event](KeyEventInfo& record) {
        record.type = event.type == SDL_KEYDOWN ? KEY_DOWN : KEY_UP;
        record.keyCode = event.keysym.sym;
        record.modifier = event.keysym.mod;
    });
}

void sendMouse(MouseEventType type, Uint32 windowId, int x, int y, int button) {
    double scaleX = 1.0;
    double scaleY = 1.0;
    if (NativeWindow* window = findWindow(windowId)) {
        pixelScale(window->window, scaleX, scaleY);
    }
    deliver(mouseListener, [=](MouseEventInfo& record) {
        record.type = type;
        record.x = x * scaleX;
        record.y = y * scaleY;
        record.button = button;
    });
}

int lowestHeldButton(Uint32 state) {
    for (int button = SDL_BUTTON_LEFT; button <= SDL_BUTTON_X2; ++button) {
        if ((state & SDL_BUTTON(button)) != 0) {
            return button - 1;
        }
    }
    return -1;
}

void sendWheel(const SDL_MouseWheelEvent& event) {
    double direction = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
    deliver(mouseListener, [&event, direction](MouseEventInfo& record) {
        record.type = MOUSE_WHEEL;
        record.x = event.preciseX * direction;
        record.y = event.preciseY * direction;
    });
}

void sendTouch(const SDL_TouchFingerEvent& event) {
    TouchEventType type = event.type == SDL_FINGERDOWN ? TOUCH_START
                          : event.type == SDL_FINGERUP ? TOUCH_END
                                                       : TOUCH_MOVE;
    NativeWindow* window = findWindow(event.windowID);
    if (window == nullptr && !application.windows.empty()) {
        window = application.windows.front().get();
    }
    int width = 0;
    int height = 0;
    if (window != nullptr) {
        SDL_GL_GetDrawableSize(window->window, &width, &height);
    }
    deliver(touchListener, [&event, type, width, height](TouchEventInfo& record) {
        record.type = type;
        record.x = event.x * width;
        record.y = event.y * height;
        record.id = static_cast<int>(event.fingerId);
    });
}

void handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        application.ended = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        sendKey(event.key);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as touch events too; their mouse copies would double them.
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            sendMouse(event.type == SDL_MOUSEBUTTONDOWN ? MOUSE_DOWN : MOUSE_UP, event.button.windowID,
                      event.button.x, event.button.y, event.button.button - 1);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            sendMouse(MOUSE_MOVE, event.motion.windowID, event.motion.x, event.motion.y,
                      lowestHeldButton(event.motion.state));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which != SDL_TOUCH_MOUSEID) {
            sendWheel(event.wheel);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        sendTouch(event.tfinger);
        break;
    default:
        break;
    }
}

// Frames pause while every open window is minimised or hidden.
bool framesPaused() {
    if (application.windows.empty()) {
        return false;
    }
    return std::none_of(application.windows.begin(), application.windows.end(), [](const auto& window) {
        return !window->closed &&
               (SDL_GetWindowFlags(window->window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
    });
}

void runFrame() {
    int deltaTime = application.frameClock.takeDeltaTime(Clock::now());
    deliver(updateListener, [deltaTime](UpdateEventInfo& record) { record.deltaTime = deltaTime; });
    if (!application.ended) {
        deliver(renderListener, [](RenderEventInfo& record) { record.type = RENDER; });
    }
    application.frameClock.frameDone(Clock::now());
}

int update() {
    if (application.ended) {
        return 0;
    }
    SDL_Event event;
    if (framesPaused()) {
        if (SDL_WaitEvent(&event) != 0) {
            handleEvent(event);
        }
    } else if (int milliseconds = application.frameClock.waitMilliseconds(Clock::now()); milliseconds > 0) {
        if (SDL_WaitEventTimeout(&event, milliseconds) != 0) {
            handleEvent(event);
        }
    }
    while (!application.ended && SDL_PollEvent(&event) != 0) {
        handleEvent(event);
    }
    if (!application.ended && !framesPaused() && application.frameClock.due(Clock::now())) {
        runFrame();
    }
    return application.ended ? 0 : 1;
}

void setGlAttributes(int flags) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, (flags & WINDOW_FLAG_DEPTH_BUFFER) != 0 ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, (flags & WINDOW_FLAG_STENCIL_BUFFER) != 0 ? 8 : 0);
    int samples = (flags & WINDOW_FLAG_HW_AA_HIRES) == WINDOW_FLAG_HW_AA_HIRES ? 4
                  : (flags & WINDOW_FLAG_HW_AA) != 0                       ? 2
                                                                            : 0;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

void requestDesktopGl() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
}

void requestGles2() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

SDL_Window* createSdlWindow(int width, int height, int flags, const char* title) {
    Uint32 sdlFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if ((flags & WINDOW_FLAG_RESIZABLE) != 0) {
        sdlFlags |= SDL_WINDOW_RESIZABLE;
    }
    if ((flags & WINDOW_FLAG_BORDERLESS) != 0) {
        sdlFlags |= SDL_WINDOW_BORDERLESS;
    }
    if ((flags & WINDOW_FLAG_FULLSCREEN) != 0) {
        sdlFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    setGlAttributes(flags);
    // The product asks for desktop GL; the ES-only test build picks its visual for ES.
    if (onlyGles2Contexts()) {
        requestGles2();
    } else {
        requestDesktopGl();
    }
    const char* text = title != nullptr ? title : "";
    SDL_Window* window = SDL_CreateWindow(text, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, sdlFlags);
    if (window == nullptr && (flags & WINDOW_FLAG_HW_AA) != 0) {
        // No multisampled visual here: a plain window beats none.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window = SDL_CreateWindow(text, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, sdlFlags);
    }
    return window;
}

void applySwapInterval(int flags) {
    if ((flags & WINDOW_FLAG_VSYNC) != 0) {
        // Adaptive first: a late frame tears instead of waiting a whole refresh.
        application.frameClock.setVsync(SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    } else {
        SDL_GL_SetSwapInterval(0);
        application.frameClock.setVsync(false);
    }
}

void shutDown() {
    for (auto& renderer : application.renderers) {
        SDL_GL_DeleteContext(renderer->context);
    }
    application.renderers.clear();
    unloadGl();
    for (auto& window : application.windows) {
        SDL_DestroyWindow(window->window);
    }
    application.windows.clear();
    SDL_Quit();
    application.sdlReady = false;
}

}  // namespace

void backendEndApplication(int exitStatus) noexcept {
    application.ended = true;
    application.exitStatus = exitStatus;
}

}  // namespace nativelayer

using namespace nativelayer;

NativeHandle native_application_create() {
    if (application.sdlReady) {
        return &application;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        recordSdlError();
        return nullptr;
    }
    // With no display SDL falls back to drivers whose windows nobody sees; the
    // program would then run forever, invisible.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        char text[160];
        SDL_snprintf(text, sizeof text, "No display available (SDL offers only its %s video driver)", driver);
        SDL_Quit();
        recordError(text);
        return nullptr;
    }
    application.sdlReady = true;
    application.ended = false;
    application.exitStatus = 0;
    application.frameClock.restart(Clock::now());
    return &application;
}

void native_application_init(NativeHandle handle) {
    if (handle == &application) {
        application.frameClock.dueAt(Clock::now());
    }
}

int native_application_update(NativeHandle handle) {
    if (handle != &application || !application.sdlReady) {
        return 0;
    }
    return guarded(0, [] { return update(); });
}

int native_application_quit(NativeHandle handle) {
    if (handle != &application) {
        return 1;
    }
    int status = application.exitStatus;
    if (application.sdlReady) {
        guarded(0, [] {
            shutDown();
            return 0;
        });
    }
    return status;
}

NativeHandle native_window_create(NativeHandle handle, int width, int height, int flags, const char* title) {
    if (handle != &application || !application.sdlReady) {
        if (*lastError() == '\0') {
            recordError("the native application was not created");
        }
        return nullptr;
    }
    return guarded<NativeHandle>(nullptr, [&]() -> NativeHandle {
        auto window = std::make_unique<NativeWindow>();
        window->window = createSdlWindow(width, height, flags, title);
        if (window->window == nullptr) {
            recordSdlError();
            return nullptr;
        }
        window->id = SDL_GetWindowID(window->window);
        window->flags = flags;
        readRefreshRate(window->window);
        int pixelWidth = 0;
        int pixelHeight = 0;
        SDL_GL_GetDrawableSize(window->window, &pixelWidth, &pixelHeight);
        if (pixelWidth != width || pixelHeight != height) {
            // The program sized itself from the request; tell it what it got.
            SDL_Event resized{};
            resized.type = SDL_WINDOWEVENT;
            resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
            resized.window.windowID = window->id;
            SDL_PushEvent(&resized);
        }
        application.windows.push_back(std::move(window));
        return application.windows.back().get();
    });
}

void native_window_move(NativeHandle handle, int x, int y) {
    if (isWindow(handle)) {
        SDL_SetWindowPosition(static_cast<NativeWindow*>(handle)->window, x, y);
    }
}

void native_window_resize(NativeHandle handle, int width, int height) {
    if (isWindow(handle)) {
        SDL_SetWindowSize(static_cast<NativeWindow*>(handle)->window, width, height);
    }
}

NativeHandle native_renderer_create(NativeHandle handle) {
    if (!isWindow(handle)) {
        recordError("no such window");
        return nullptr;
    }
    return guarded<NativeHandle>(nullptr, [handle]() -> NativeHandle {
        auto* window = static_cast<NativeWindow*>(handle);
        SDL_GLContext context = nullptr;
        char desktopFailure[256] = "";
        if (!onlyGles2Contexts()) {
            requestDesktopGl();
            context = SDL_GL_CreateContext(window->window);
            if (context == nullptr) {
                SDL_strlcpy(desktopFailure, SDL_GetError(), sizeof desktopFailure);
            }
        }
        if (context == nullptr) {
            // The renderer's shaders run on ES 2.0 too once a precision is supplied.
            requestGles2();
            context = SDL_GL_CreateContext(window->window);
        }
        if (context == nullptr) {
            if (desktopFailure[0] != '\0') {
                char text[512];
                SDL_snprintf(text, sizeof text, "%s (OpenGL ES 2.0: %s)", desktopFailure, SDL_GetError());
                recordError(text);
            } else {
                recordSdlError();
            }
            return nullptr;
        }
        if (SDL_GL_MakeCurrent(window->window, context) != 0) {
            recordSdlError();
            SDL_GL_DeleteContext(context);
            return nullptr;
        }
        if (!loadGl()) {
            SDL_GL_DeleteContext(context);
            return nullptr;
        }
        applySwapInterval(window->flags);
        auto renderer = std::make_unique<NativeRenderer>();
        renderer->window = window;
        renderer->context = context;
        application.renderers.push_back(std::move(renderer));
        return application.renderers.back().get();
    });
}

void native_renderer_flip(NativeHandle handle) {
    NativeRenderer* renderer = findRenderer(handle);
    if (renderer == nullptr) {
        return;
    }
    if (SDL_GL_GetCurrentContext() != renderer->context) {
        SDL_GL_MakeCurrent(renderer->window->window, renderer->context);
    }
    SDL_GL_SwapWindow(renderer->window->window);
}
