#include "Application.h"

#include "AudioManager.h"
#include "InputEventManagers.h"
#include "NativeBindings.h"
#include "NextUpdate.h"
#include "Renderer.h"
#include "Window.h"

Event<int> Application::onUpdate;
bool Application::initialized_ = false;
Application* Application::instance_ = nullptr;

Application::Application() {
    instance_ = this;
    if (!Channel::registered) {
        AudioManager::init();
        Channel::listen();
    }
}

Application::~Application() {
    // Listeners bound to this object must not outlive it.
    removeBoundListeners();
    windows.clear();
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void Application::addWindow(std::unique_ptr<Window> window) {
    Window& added = *window;
    windows.push_back(std::move(window));
    added.create(*this);
}

void Application::create(const Config& config) {
    this->config = config;
    handle_ = native::application_create();
    KeyEventManager::create();
    MouseEventManager::create();
    TouchEventManager::create();
    addBoundListeners();
    auto window = std::make_unique<Window>(config);
    window->adoptRenderer(std::make_unique<Renderer>(*window));
    window->width = config.getInt("width");
    window->height = config.getInt("height");
    addWindow(std::move(window));
}

int Application::exec() {
    native::application_init(handle_);
    int state = UPDATE_RUNNING;
    while ((state = native::application_update(handle_)) != UPDATE_ENDED) {
        awaitNextUpdate(state == UPDATE_WAITING);
    }
    int result = native::application_quit(handle_);
    cleanup_();
    return result;
}

void Application::cleanup_() { AudioManager::shutdown(); }

void Application::setFrameMode(FrameMode mode) { native::application_set_frame_mode(handle_, mode); }

void Application::requestFrame() { native::application_request_frame(handle_); }

void Application::init(RenderContext&) {}
void Application::onKeyDown(int, int) {}
void Application::onKeyUp(int, int) {}
void Application::onMouseDown(double, double, int) {}
void Application::onMouseMove(double, double, int) {}
void Application::onMouseUp(double, double, int) {}
void Application::onMouseWheel(double, double) {}
void Application::onRenderContextLost() {}
void Application::onRenderContextRestored(RenderContext&) {}
void Application::onTouchEnd(double, double, int) {}
void Application::onTouchMove(double, double, int) {}
void Application::onTouchStart(double, double, int) {}
void Application::onWindowActivate() {}
void Application::onWindowClose() {}
void Application::onWindowDeactivate() {}
void Application::onWindowFocusIn() {}
void Application::onWindowFocusOut() {}
void Application::onWindowMove(double, double) {}
void Application::onWindowResize(int, int) {}
void Application::render(RenderContext&) {}
void Application::update(int) {}

void Application::triggerFrame_(int) {
    Channel::record.deltaTime = 16;
    dispatch_();
    Renderer::render();
}

Window* Application::get_window() const { return windows.empty() ? nullptr : windows.front().get(); }

void Application::dispatch_() {
    if (instance_) {
        instance_->update(Channel::record.deltaTime);
    }
    onUpdate.dispatch(Channel::record.deltaTime);
}

// The eighteen forwarding listeners, in the order they are added.
#define CARVE_BOUND_LISTENERS(L)                       \
    L(KeyEventManager, onKeyDown) \
    L(KeyEventManager, onKeyUp) \
    L(MouseEventManager, onMouseDown) \
    L(MouseEventManager, onMouseMove) \
    L(MouseEventManager, onMouseUp) \
    L(MouseEventManager, onMouseWheel) \
    L(TouchEventManager, onTouchStart) \
    L(TouchEventManager, onTouchMove) \
    L(TouchEventManager, onTouchEnd) \
    L(Renderer, onRenderContextLost) \
    L(Renderer, onRenderContextRestored) \
    L(Window, onWindowActivate) \
    L(Window, onWindowClose) \
    L(Window, onWindowDeactivate) \
    L(Window, onWindowFocusIn) \
    L(Window, onWindowFocusOut) \
    L(Window, onWindowMove) \
    L(Window, onWindowResize)

void Application::addBoundListeners() {
    if (listening_) {
        return;
    }
    listening_ = true;
#define CARVE_ADD(owner, name) owner::name.add({this, &Application::name});
    CARVE_BOUND_LISTENERS(CARVE_ADD)
#undef CARVE_ADD
}

void Application::removeBoundListeners() {
    if (!listening_) {
        return;
    }
    listening_ = false;
#define CARVE_REMOVE(owner, name) owner::name.remove({this, &Application::name});
    CARVE_BOUND_LISTENERS(CARVE_REMOVE)
#undef CARVE_REMOVE
}
