#include "ContextInUse.h"

#include "Renderer.h"
#include "Window.h"

namespace {
const Renderer* published = nullptr;
}  // namespace

namespace contextInUse {

std::optional<RenderContextType> type() {
    if (!published || published->window.currentRenderer != published || !published->context) return std::nullopt;
    return published->context->type;
}

void publish(const Renderer& renderer) { published = &renderer; }

void withdraw(const Renderer& renderer) {
    if (published == &renderer) published = nullptr;
}

}  // namespace contextInUse
