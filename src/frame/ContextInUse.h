// The kind of render context the program draws with, for what follows it:
// new images take their default kind from it. The renderer of
// the current application's first window publishes itself when it makes its
// context and withdraws when it goes; the kind is read from it as it is now,
// so a lost context or a renderer its window has dropped gives none.
#pragma once

#include <optional>

#include "RenderContext.h"

class Renderer;

namespace contextInUse {

// None before a renderer has published itself, after it has gone, while its
// window has another renderer and between a lost and a restored context.
std::optional<RenderContextType> type();

void publish(const Renderer& renderer);
void withdraw(const Renderer& renderer);

}  // namespace contextInUse
