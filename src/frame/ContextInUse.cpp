#include "ContextInUse.h"

#include "Application.h"
#include "Renderer.h"
#include "Window.h"

namespace contextInUse {

std::optional<RenderContextType> type() {
    const Window* window = Application::instance_ ? Application::instance_->get_window() : nullptr;
    const Renderer* renderer = window ? window->currentRenderer : nullptr;
    if (!renderer || !renderer->context) return std::nullopt;
    return renderer->context->type;
}

}  // namespace contextInUse
