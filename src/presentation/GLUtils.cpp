#include "GLUtils.h"

#include <cstring>
#include <string>
#include <utility>

#include "frame/Error.h"
#include "frame/GLRenderContext.h"

namespace {

// `read(buffer, capacity)` writes what fits and answers the whole length.
template <class Read>
std::string infoLog(Read read) {
    const int length = read(nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::string log(static_cast<std::size_t>(length) + 1, '\0');
    read(log.data(), length + 1);
    log.resize(std::strlen(log.c_str()));
    // Compilers close their logs with a line end; the handler adds its own.
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r')) {
        log.pop_back();
    }
    return log;
}

}  // namespace

unsigned GLUtils::createProgram(GLRenderContext& gl, const std::string& vertexSource,
                                const std::string& fragmentSource) {
    unsigned vertexShader = compileShader(gl, vertexSource, GLRenderContext::VERTEX_SHADER);
    unsigned fragmentShader = compileShader(gl, fragmentSource, GLRenderContext::FRAGMENT_SHADER);
    unsigned program = gl.createProgram();
    gl.attachShader(program, vertexShader);
    gl.attachShader(program, fragmentShader);
    gl.linkProgram(program);
    if (gl.getProgramParameter(program, GLRenderContext::LINK_STATUS) == 0) {
        throw Error("Unable to initialize the shader program.", infoLog([&](char* log, int capacity) {
                        return gl.getProgramInfoLog(program, log, capacity);
                    }));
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
    std::string log = infoLog([&](char* text, int capacity) { return gl.getShaderInfoLog(shader, text, capacity); });
    switch (type) {
    case GLRenderContext::FRAGMENT_SHADER:
        throw Error("Error compiling fragment shader", std::move(log));
    case GLRenderContext::VERTEX_SHADER:
        throw Error("Error compiling vertex shader", std::move(log));
    default:
        throw Error("Error compiling unknown shader type", std::move(log));
    }
}
