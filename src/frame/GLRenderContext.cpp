#include "GLRenderContext.h"

#include "NativeBindings.h"

#define CARVE_GL_FORWARD(kind, ret, webglName, name, params, args) \
    ret GLRenderContext::webglName params const { return native::gl_##name args; }
GL_FUNCTIONS(CARVE_GL_FORWARD)
#undef CARVE_GL_FORWARD
