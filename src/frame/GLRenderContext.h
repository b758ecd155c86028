#pragma once

#include <cstdint>

#include "GLEnums.h"
#include "native/GLFunctions.h"

// The OpenGL payload of a render context: the ES 2.0 enumerants and one
// operation per GL function under its WebGL name, each forwarding to the bound
// native operation. It keeps no state, so any number of them are equivalent.
class GLRenderContext {
public:
#define CARVE_GL_ENUM(name, value) static constexpr unsigned name = value;
    GL_ENUMS(CARVE_GL_ENUM)
#undef CARVE_GL_ENUM

    // The semantics offered: OpenGL ES 2.0 (WebGL 1.0).
    static constexpr int version = 2;

#define CARVE_GL_METHOD(kind, ret, webglName, name, params, args) ret webglName params const;
    GL_FUNCTIONS(CARVE_GL_METHOD)
#undef CARVE_GL_METHOD
};
