#include "Window.h"

#include "Application.h"
#include "NativeBindings.h"
#include "Renderer.h"

Event<> Window::onWindowActivate;
Event<> Window::onWindowClose;
Event<> Window::onWindowDeactivate;
Event<> Window::onWindowFocusIn;
Event<> Window::onWindowFocusOut;
Event<double, double> Window::onWindowMove;
Event<int, int> Window::onWindowResize;

int windowFlagWord(const Config& config) {
    int flags = 0;
    int antialiasing = config.getInt("antialiasing");
    if (antialiasing >= 4) {
        flags |= WINDOW_FLAG_HW_AA_HIRES;
    } else if (antialiasing >= 2) {
        flags |= WINDOW_FLAG_HW_AA;
    }
    if (config.isSet("borderless")) flags |= WINDOW_FLAG_BORDERLESS;
    if (config.isSet("depthBuffer")) flags |= WINDOW_FLAG_DEPTH_BUFFER;
    if (config.isSet("fullscreen")) flags |= WINDOW_FLAG_FULLSCREEN;
    if (config.isSet("resizable")) flags |= WINDOW_FLAG_RESIZABLE;
    if (config.isSet("stencilBuffer")) flags |= WINDOW_FLAG_STENCIL_BUFFER;
    if (config.isSet("vsync")) flags |= WINDOW_FLAG_VSYNC;
    return flags;
}

Window::Window(const Config& config) : config(config) { Channel::listen(this); }

Window::~Window() {
    renderer_.reset();
    Channel::release(this);
}

Renderer& Window::adoptRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = std::move(renderer);
    currentRenderer = renderer_.get();
    return *renderer_;
}

void Window::create(Application& application) {
    setWidth = width;
    setHeight = height;
    std::optional<std::string> title = config.getString("title");
    handle = native::window_create(application.handle_, width, height, windowFlagWord(config),
                                   title ? title->c_str() : nullptr);
    if (!handle) {
        throw Error("Could not create window: " + native::lastError());
    }
    if (currentRenderer) {
        currentRenderer->create();
    }
}

void Window::dispatch() {
    const WindowEventInfo& eventInfo = Channel::record;
    switch (eventInfo.type) {
        case WINDOW_ACTIVATE: onWindowActivate.dispatch(); break;
        case WINDOW_CLOSE: onWindowClose.dispatch(); break;
        case WINDOW_DEACTIVATE: onWindowDeactivate.dispatch(); break;
        case WINDOW_FOCUS_IN: onWindowFocusIn.dispatch(); break;
        case WINDOW_FOCUS_OUT: onWindowFocusOut.dispatch(); break;
        case WINDOW_MOVE:
            x = eventInfo.x;
            y = eventInfo.y;
            onWindowMove.dispatch(x, y);
            break;
        case WINDOW_RESIZE:
            width = eventInfo.width;
            height = eventInfo.height;
            onWindowResize.dispatch(width, height);
            break;
        default: break;
    }
}

void Window::move(int toX, int toY) { native::window_move(handle, toX, toY); }

void Window::resize(int toWidth, int toHeight) {
    setWidth = toWidth;
    setHeight = toHeight;
    native::window_resize(handle, toWidth, toHeight);
}

void Window::close() { native::window_close(handle); }

void Window::setFullscreen(bool on) {
    if (!native::window_set_fullscreen(handle, on ? 1 : 0)) {
        throw Error(std::string(on ? "Could not go full screen: " : "Could not leave full screen: ") +
                    native::lastError());
    }
    fullscreen = on;
}

bool Window::isFullscreen() const { return handle != nullptr && native::window_is_fullscreen(handle) != 0; }
