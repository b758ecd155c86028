// What a renderer asks of the platform it runs on. Each platform defines
// these: a web page in web/, the desktop in desktop/.
#pragma once

#include <optional>
#include <string>

#include "RenderContext.h"

namespace rendererPlatform {

// The kind of render context to draw with: OPENGL on the desktop; on a page,
// what its address asks for among the kinds it can make.
RenderContextType requestedContextType();

// The kind to draw with when OpenGL cannot be had for the reason given; none
// where there is nothing else, and the renderer fails.
std::optional<RenderContextType> contextTypeWithoutOpenGL(const std::string& reason);

// A new render context of a kind other than OPENGL; none for a kind the
// platform cannot make.
std::optional<RenderContext> makeContext(RenderContextType kind);

// Called after every frame is shown.
void frameShown();

}  // namespace rendererPlatform
