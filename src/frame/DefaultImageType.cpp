// The kind of storage a new image gets follows the render context of the
// current application's first window.
#include "Application.h"
#include "Renderer.h"
#include "Window.h"
#include "image/ImageType.h"

ImageType defaultImageType() {
    const Application* application = Application::instance_;
    const Window* window = application ? application->get_window() : nullptr;
    const Renderer* renderer = window ? window->currentRenderer : nullptr;
    if (!renderer || !renderer->context) {
        return ImageType::DATA;
    }
    switch (renderer->context->type) {
        case RenderContextType::CANVAS:
        case RenderContextType::DOM: return ImageType::CANVAS;
        case RenderContextType::FLASH: return ImageType::FLASH;
        default: return ImageType::DATA;
    }
}
