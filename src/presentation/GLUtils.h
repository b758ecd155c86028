#pragma once

#include <string>

class GLRenderContext;

class GLUtils {
public:
    GLUtils() = delete;

    // Compiles both stages and links them; raises Error when either step fails,
    // with GL's log of the failure as its detail.
    static unsigned createProgram(GLRenderContext& gl, const std::string& vertexSource,
                                  const std::string& fragmentSource);
    // `type` is VERTEX_SHADER or FRAGMENT_SHADER; raises Error when compiling fails.
    static unsigned compileShader(GLRenderContext& gl, const std::string& source, unsigned type);
};
