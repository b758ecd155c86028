#include "Renderer.h"

#include <string>

#include "Application.h"
#include "Error.h"
#include "GLRenderContext.h"
#include "NativeBindings.h"
#include "RendererPlatform.h"
#include "Window.h"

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
    contextType = rendererPlatform::requestedContextType();
    if (contextType == RenderContextType::OPENGL) {
        handle = native::renderer_create(window.handle);
        if (!handle) {
            const std::string reason = native::lastError();
            const std::optional<RenderContextType> fallback = rendererPlatform::contextTypeWithoutOpenGL(reason);
            if (!fallback) {
                throw Error("Could not create renderer: " + reason);
            }
            contextType = *fallback;
        }
    }
    createContext();
    Channel::listen(this);
}

void Renderer::createContext() {
    // OpenGL comes with the native renderer everywhere; the other kinds are the platform's to make.
    std::optional<RenderContext> made;
    if (contextType != RenderContextType::OPENGL) {
        made = rendererPlatform::makeContext(contextType);
    }
    context = made ? *made : RenderContext::opengl(std::make_shared<GLRenderContext>());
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
    // A 2D canvas or a page element shows what it got as soon as the
    // browser's frame ends; there is no buffer to swap.
    if (contextType == RenderContextType::OPENGL) {
        native::renderer_flip(handle);
    }
    rendererPlatform::frameShown();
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
