// The kind of render context the program draws with, for what follows it:
// new images take their default kind from it. It is read from the current
// application's first window as it is now, so a lost context or a renderer
// its window has dropped gives none.
#pragma once

#include <optional>

#include "RenderContext.h"

namespace contextInUse {

// None without an application, a window, a renderer or, between a lost and a
// restored context, a context.
std::optional<RenderContextType> type();

}  // namespace contextInUse
