#include "GLUtils.h"

#include "frame/Error.h"
#include "frame/GLRenderContext.h"

unsigned GLUtils::createProgram(GLRenderContext& gl, const std::string& vertexSource,
                                const std::string& fragmentSource) {
    unsigned vertexShader = compileShader(gl, vertexSource, GLRenderContext::VERTEX_SHADER);
    unsigned fragmentShader = compileShader(gl, fragmentSource, GLRenderContext::FRAGMENT_SHADER);
    unsigned program = gl.createProgram();
    gl.attachShader(program, vertexShader);
    gl.attachShader(program, fragmentShader);
    gl.linkProgram(program);
    if (gl.getProgramParameter(program, GLRenderContext::LINK_STATUS) == 0) {
        throw Error("Unable to initialize the shader program.");
    }
    return program;
}

unsigned GLUtils::compileShader(GLRenderContext& gl, const std::string& source, unsigned type) {
    unsigned shader = gl.createShader(type);
    gl.shaderSource(shader, source.c_str());
    gl.compileShader(shader);
    if (gl.getShaderParameter(shader, GLRenderContext::COMPILE_STATUS) != 0) {
        return shader;
    }
    switch (type) {
    case GLRenderContext::FRAGMENT_SHADER:
        throw Error("Error compiling fragment shader");
    case GLRenderContext::VERTEX_SHADER:
        throw Error("Error compiling vertex shader");
    default:
        throw Error("Error compiling unknown shader type");
    }
}
