#include "Renderer.h"

#include "Application.h"
#include "GLRenderContext.h"
#include "NativeBindings.h"
#include "Window.h"

Event<> Renderer::onRenderContextLost;
Event<RenderContext&> Renderer::onRenderContextRestored;
Event<RenderContext&> Renderer::onRender;
RenderEventInfo Renderer::eventInfo;
bool Renderer::registered = false;
Renderer* Renderer::registeredRenderer_ = nullptr;

namespace {
void dispatchRegisteredRenderer() {
    if (Renderer::registeredRenderer_) {
        Renderer::registeredRenderer_->dispatch();
    }
}
}  // namespace

Renderer::Renderer(Window& window) : window(window) { window.currentRenderer = this; }

Renderer::~Renderer() {
    if (window.currentRenderer == this) {
        window.currentRenderer = nullptr;
    }
    // The next renderer made takes the registration over.
    if (registeredRenderer_ == this) {
        registeredRenderer_ = nullptr;
        registered = false;
    }
}

void Renderer::create() {
    handle = native::renderer_create(window.handle);
    if (!handle) {
        throw Error("Could not create renderer: " + native::lastError());
    }
    createContext();
    if (!registered) {
        registered = true;
        registeredRenderer_ = this;
        native::render_event_manager_register(&native::callback<&dispatchRegisteredRenderer>, &eventInfo);
    }
}

void Renderer::createContext() { context = RenderContext::opengl(std::make_shared<GLRenderContext>()); }

void Renderer::dispatch() {
    switch (eventInfo.type) {
        case RENDER: {
            // Between a lost and a restored context there is nothing to draw with.
            if (!context) {
                return;
            }
            // A copy keeps the payload alive even if a hook loses the context.
            RenderContext current = *context;
            if (!Application::initialized_) {
                Application::initialized_ = true;
                if (Application::instance_) {
                    Application::instance_->init(current);
                }
            }
            if (Application::instance_) {
                Application::instance_->render(current);
            }
            onRender.dispatch(current);
            flip();
            break;
        }
        case RENDER_CONTEXT_LOST:
            context.reset();
            onRenderContextLost.dispatch();
            break;
        case RENDER_CONTEXT_RESTORED: {
            createContext();
            RenderContext current = *context;
            onRenderContextRestored.dispatch(current);
            break;
        }
        default: break;
    }
}

void Renderer::flip() { native::renderer_flip(handle); }

void Renderer::render() {
    eventInfo.type = RENDER;
    Application* application = Application::instance_;
    if (!application) {
        return;
    }
    for (std::size_t i = 0; i < application->windows.size(); ++i) {
        if (Renderer* renderer = application->windows[i]->currentRenderer) {
            renderer->dispatch();
        }
    }
}
