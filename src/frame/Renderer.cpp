#include "Renderer.h"

#include "Application.h"
#include "GLRenderContext.h"
#include "NativeBindings.h"
#include "Window.h"

#if defined(__EMSCRIPTEN__)
#include "WebPage.h"
#endif

Event<> Renderer::onRenderContextLost;
Event<RenderContext&> Renderer::onRenderContextRestored;
Event<RenderContext&> Renderer::onRender;

Renderer::Renderer(Window& window) : window(window) { window.currentRenderer = this; }

Renderer::~Renderer() {
    if (window.currentRenderer == this) {
        window.currentRenderer = nullptr;
    }
    Channel::release(this);
}

void Renderer::create() {
#if defined(__EMSCRIPTEN__)
    // A page draws with WebGL unless its address asks for a 2D canvas or a
    // page element; without WebGL it still shows its pictures on a 2D canvas.
    contextType = webpage::requestedContextType();
    if (contextType == RenderContextType::OPENGL) {
        handle = native::renderer_create(window.handle);
        if (!handle) {
            webpage::reportNoWebGL(native::lastError());
            contextType = RenderContextType::CANVAS;
        }
    }
#else
    handle = native::renderer_create(window.handle);
    if (!handle) {
        throw Error("Could not create renderer: " + native::lastError());
    }
#endif
    createContext();
    Channel::listen(this);
}

void Renderer::createContext() {
#if defined(__EMSCRIPTEN__)
    if (contextType == RenderContextType::CANVAS) {
        context = RenderContext::canvas(std::make_shared<WebCanvasRenderContext>());
        return;
    }
    if (contextType == RenderContextType::DOM) {
        context = RenderContext::dom(std::make_shared<WebDOMRenderContext>());
        return;
    }
#endif
    context = RenderContext::opengl(std::make_shared<GLRenderContext>());
}

void Renderer::dispatch() {
    switch (Channel::record.type) {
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

void Renderer::flip() {
#if defined(__EMSCRIPTEN__)
    // A 2D canvas or a page element shows what it got as soon as the
    // browser's frame ends; there is no buffer to swap.
    if (contextType == RenderContextType::OPENGL) {
        native::renderer_flip(handle);
    }
    webpage::markFirstFrame();
#else
    native::renderer_flip(handle);
#endif
}

void Renderer::render() {
    Channel::record.type = RENDER;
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
