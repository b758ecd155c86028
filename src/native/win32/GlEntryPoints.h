// The host OpenGL functions behind the module's GL operations, fetched from the
// driver once a context is current. A desktop GL 2.0 context has all of them
// except those marked optional: the framebuffer objects (GL 3.0, or the EXT
// extension of the same name) and the shader precision query (GL 4.1).
#pragma once

#include "Win32Module.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace win32 {

// E(name, required): the host function gl<name>.
#define GL_ENTRY_POINTS(E) \
    E(ActiveTexture, true) \
    E(AttachShader, true) \
    E(BindAttribLocation, true) \
    E(BindBuffer, true) \
    E(BindFramebuffer, false) \
    E(BindRenderbuffer, false) \
    E(BindTexture, true) \
    E(BlendColor, true) \
    E(BlendEquation, true) \
    E(BlendEquationSeparate, true) \
    E(BlendFunc, true) \
    E(BlendFuncSeparate, true) \
    E(BufferData, true) \
    E(BufferSubData, true) \
    E(CheckFramebufferStatus, false) \
    E(Clear, true) \
    E(ClearColor, true) \
    E(ClearDepth, true) \
    E(ClearStencil, true) \
    E(ColorMask, true) \
    E(CompileShader, true) \
    E(CompressedTexImage2D, true) \
    E(CompressedTexSubImage2D, true) \
    E(CopyTexImage2D, true) \
    E(CopyTexSubImage2D, true) \
    E(CreateProgram, true) \
    E(CreateShader, true) \
    E(CullFace, true) \
    E(DeleteBuffers, true) \
    E(DeleteFramebuffers, false) \
    E(DeleteProgram, true) \
    E(DeleteRenderbuffers, false) \
    E(DeleteShader, true) \
    E(DeleteTextures, true) \
    E(DepthFunc, true) \
    E(DepthMask, true) \
    E(DepthRange, true) \
    E(DetachShader, true) \
    E(Disable, true) \
    E(DisableVertexAttribArray, true) \
    E(DrawArrays, true) \
    E(DrawElements, true) \
    E(Enable, true) \
    E(EnableVertexAttribArray, true) \
    E(Finish, true) \
    E(Flush, true) \
    E(FramebufferRenderbuffer, false) \
    E(FramebufferTexture2D, false) \
    E(FrontFace, true) \
    E(GenBuffers, true) \
    E(GenFramebuffers, false) \
    E(GenRenderbuffers, false) \
    E(GenTextures, true) \
    E(GenerateMipmap, false) \
    E(GetActiveAttrib, true) \
    E(GetActiveUniform, true) \
    E(GetAttachedShaders, true) \
    E(GetAttribLocation, true) \
    E(GetBufferParameteriv, true) \
    E(GetError, true) \
    E(GetFloatv, true) \
    E(GetFramebufferAttachmentParameteriv, false) \
    E(GetIntegerv, true) \
    E(GetProgramInfoLog, true) \
    E(GetProgramiv, true) \
    E(GetRenderbufferParameteriv, false) \
    E(GetShaderInfoLog, true) \
    E(GetShaderPrecisionFormat, false) \
    E(GetShaderSource, true) \
    E(GetShaderiv, true) \
    E(GetString, true) \
    E(GetTexParameteriv, true) \
    E(GetUniformLocation, true) \
    E(GetUniformfv, true) \
    E(GetVertexAttribPointerv, true) \
    E(GetVertexAttribfv, true) \
    E(Hint, true) \
    E(IsBuffer, true) \
    E(IsEnabled, true) \
    E(IsFramebuffer, false) \
    E(IsProgram, true) \
    E(IsRenderbuffer, false) \
    E(IsShader, true) \
    E(IsTexture, true) \
    E(LineWidth, true) \
    E(LinkProgram, true) \
    E(PixelStorei, true) \
    E(PolygonOffset, true) \
    E(ReadPixels, true) \
    E(RenderbufferStorage, false) \
    E(SampleCoverage, true) \
    E(Scissor, true) \
    E(ShaderSource, true) \
    E(StencilFunc, true) \
    E(StencilFuncSeparate, true) \
    E(StencilMask, true) \
    E(StencilMaskSeparate, true) \
    E(StencilOp, true) \
    E(StencilOpSeparate, true) \
    E(TexImage2D, true) \
    E(TexParameterf, true) \
    E(TexParameteri, true) \
    E(TexSubImage2D, true) \
    E(Uniform1f, true) \
    E(Uniform1fv, true) \
    E(Uniform1i, true) \
    E(Uniform1iv, true) \
    E(Uniform2f, true) \
    E(Uniform2fv, true) \
    E(Uniform2i, true) \
    E(Uniform2iv, true) \
    E(Uniform3f, true) \
    E(Uniform3fv, true) \
    E(Uniform3i, true) \
    E(Uniform3iv, true) \
    E(Uniform4f, true) \
    E(Uniform4fv, true) \
    E(Uniform4i, true) \
    E(Uniform4iv, true) \
    E(UniformMatrix2fv, true) \
    E(UniformMatrix3fv, true) \
    E(UniformMatrix4fv, true) \
    E(UseProgram, true) \
    E(ValidateProgram, true) \
    E(VertexAttrib1f, true) \
    E(VertexAttrib1fv, true) \
    E(VertexAttrib2f, true) \
    E(VertexAttrib2fv, true) \
    E(VertexAttrib3f, true) \
    E(VertexAttrib3fv, true) \
    E(VertexAttrib4f, true) \
    E(VertexAttrib4fv, true) \
    E(VertexAttribPointer, true) \
    E(Viewport, true)

// Stands in for a function the driver lacks, so that a call does nothing
// instead of jumping to address 0.
template <typename Function>
struct Absent;
template <typename Result, typename... Arguments>
struct Absent<Result(APIENTRY*)(Arguments...)> {
    static Result APIENTRY call(Arguments...) { return Result(); }
};

struct GlEntryPoints {
#define GL_ENTRY_POINT_FIELD(name, required) decltype(&::gl##name) name = &Absent<decltype(&::gl##name)>::call;
    GL_ENTRY_POINTS(GL_ENTRY_POINT_FIELD)
#undef GL_ENTRY_POINT_FIELD
    bool framebufferObjects = false;
    bool shaderPrecisionFormat = false;
};

// Filled by createRenderer while its context is current.
extern GlEntryPoints gl;

// The pixel format of the current renderer's window; nullptr before one exists.
const PIXELFORMATDESCRIPTOR* currentPixelFormat();

}  // namespace win32
