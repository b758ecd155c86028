// The module's GL operations: the WebGL 1.0 forms of the OpenGL ES 2.0
// functions, carried out on the desktop OpenGL context made by the renderer.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "GlEntryPoints.h"

GL_FUNCTIONS(NATIVE_DECLARE_GL)

using win32::gl;

namespace {

// Callers can always scan the result as text: a failed query, or GetString still set to the
// do-nothing Absent function, gives null, which becomes an empty list.
const char* extensionList() {
    auto extensions = reinterpret_cast<const char*>(gl.GetString(GL_EXTENSIONS));
    return extensions ? extensions : "";
}

// name starts at 0 so that when the entry point is Absent and writes nothing, the result is 0, a
// name GL never hands out for an object.
unsigned generateOne(void(APIENTRY* generate)(GLsizei, GLuint*)) {
    GLuint name = 0;
    generate(1, &name);
    return name;
}

// The parameter's own storage serves as the one-element array GL expects.
void deleteOne(void(APIENTRY* remove)(GLsizei, const GLuint*), unsigned name) { remove(1, &name); }

// Fills the caller's name buffer from the full name, which GL may have longer.
int activeVariable(bool uniform, unsigned program, unsigned index, int* size, unsigned* type, char* name,
                   int nameCapacity) {
    // The index is checked against the active count first; otherwise GL would raise an error and
    // leave the outputs unwritten. Example: with 3 active uniforms, index 3 returns -1, meaning no
    // such variable, and nothing is written.
    GLint count = 0;
    gl.GetProgramiv(program, uniform ? GL_ACTIVE_UNIFORMS : GL_ACTIVE_ATTRIBUTES, &count);
    if (count <= 0 || index >= static_cast<unsigned>(count)) {
        return -1;
    }
    GLint maxLength = 0;
    gl.GetProgramiv(program, uniform ? GL_ACTIVE_UNIFORM_MAX_LENGTH : GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    // The GL maximum counts the terminating NUL and can be 0 when the program has no such
    // variables, so at least one byte is kept to give GL a buffer.
    std::string full(static_cast<size_t>(std::max(maxLength, 1)), '\0');
    GLsizei length = 0;
    GLint variableSize = 0;
    GLenum variableType = 0;
    // Both queries share one signature, so a single pointer chosen by uniform serves either kind.
    auto query = uniform ? gl.GetActiveUniform : gl.GetActiveAttrib;
    // length comes back without the terminating NUL.
    query(program, index, static_cast<GLsizei>(full.size()), &length, &variableSize, &variableType, full.data());
    if (size != nullptr) {
        *size = variableSize;
    }
    if (type != nullptr) {
        *type = variableType;
    }
    if (name != nullptr && nameCapacity > 0) {
        // Copies at most nameCapacity minus one bytes and always terminates. Example: the full
        // name u_lightColor has length 12; with nameCapacity 8 the caller gets u_light and a NUL,
        // yet 12 is returned so it can tell the name was cut.
        int copied = std::min<int>(length, nameCapacity - 1);
        std::memcpy(name, full.data(), static_cast<size_t>(copied));
        name[copied] = '\0';
    }
    return length;
}

using LogQuery = void(APIENTRY*)(GLuint, GLsizei, GLsizei*, GLchar*);

// GL writes at most capacity minus one characters plus a NUL and reports the written length
// without the NUL. The first byte is cleared beforehand so the caller holds an empty string if the
// query writes nothing. Without a buffer, 0 is returned and no query is made.
int readText(LogQuery query, unsigned object, char* text, int capacity) {
    if (text == nullptr || capacity <= 0) {
        return 0;
    }
    GLsizei length = 0;
    text[0] = '\0';
    query(object, capacity, &length, text);
    return length;
}

// Any other value, the integer precisions included, is treated as integer by the precision
// fallback.
bool isFloatPrecision(unsigned precisionType) {
    return precisionType == GL_LOW_FLOAT || precisionType == GL_MEDIUM_FLOAT || precisionType == GL_HIGH_FLOAT;
}

}  // namespace

// Defaults come first, so a caller asking before any renderer exists gets value-initialised
// attributes.
void native_gl_get_context_attributes(GLContextAttributes* attributes) {
    if (attributes == nullptr) {
        return;
    }
    *attributes = GLContextAttributes{};
    // currentPixelFormat gives null until a renderer has a window, and then every flag keeps its
    // default.
    if (const PIXELFORMATDESCRIPTOR* format = win32::currentPixelFormat()) {
        // Alpha, depth and stencil follow whether the window's pixel format reserved any bits for
        // them.
        attributes->alpha = format->cAlphaBits > 0;
        attributes->depth = format->cDepthBits > 0;
        attributes->stencil = format->cStencilBits > 0;
        GLint sampleBuffers = 0;
        // Multisampling is asked of the current context rather than read from the pixel format.
        gl.GetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
        attributes->antialias = sampleBuffers > 0;
    }
}

// Lost here means only that the calling thread has no current WGL context.
int native_gl_is_context_lost() { return wglGetCurrentContext() == nullptr ? 1 : 0; }

const char* native_gl_get_supported_extensions() { return extensionList(); }

// An empty name is refused up front; otherwise the empty token between two adjacent spaces would
// match it.
int native_gl_get_extension(const char* name) {
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    std::string_view list = extensionList();
    std::string_view wanted = name;
    size_t start = 0;
    // Walks space-separated tokens and compares whole tokens, so GL_EXT_texture does not match
    // inside GL_EXT_texture_filter_anisotropic.
    while (start < list.size()) {
        size_t end = list.find(' ', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (list.substr(start, end - start) == wanted) {
            return 1;
        }
        // After the last token end equals the list's size, so start moves past it and the loop
        // ends.
        start = end + 1;
    }
    return 0;
}

// Each forwarding call acts on the context current on the calling thread, through the gl table
// that createRenderer filled.
void native_gl_active_texture(unsigned texture) { gl.ActiveTexture(texture); }
void native_gl_attach_shader(unsigned program, unsigned shader) { gl.AttachShader(program, shader); }
void native_gl_bind_attrib_location(unsigned program, unsigned index, const char* name) {
    gl.BindAttribLocation(program, index, name);
}
void native_gl_bind_buffer(unsigned target, unsigned buffer) { gl.BindBuffer(target, buffer); }
// Framebuffer entry points are optional; when the driver lacks them, this and the other
// framebuffer and renderbuffer calls reach Absent and do nothing.
void native_gl_bind_framebuffer(unsigned target, unsigned framebuffer) { gl.BindFramebuffer(target, framebuffer); }
void native_gl_bind_renderbuffer(unsigned target, unsigned renderbuffer) {
    gl.BindRenderbuffer(target, renderbuffer);
}
void native_gl_bind_texture(unsigned target, unsigned texture) { gl.BindTexture(target, texture); }
void native_gl_blend_color(float red, float green, float blue, float alpha) { gl.BlendColor(red, green, blue, alpha); }
void native_gl_blend_equation(unsigned mode) { gl.BlendEquation(mode); }
void native_gl_blend_equation_separate(unsigned modeRGB, unsigned modeAlpha) {
    gl.BlendEquationSeparate(modeRGB, modeAlpha);
}
void native_gl_blend_func(unsigned sfactor, unsigned dfactor) { gl.BlendFunc(sfactor, dfactor); }
void native_gl_blend_func_separate(unsigned srcRGB, unsigned dstRGB, unsigned srcAlpha, unsigned dstAlpha) {
    gl.BlendFuncSeparate(srcRGB, dstRGB, srcAlpha, dstAlpha);
}
void native_gl_buffer_data(unsigned target, std::intptr_t size, const void* data, unsigned usage) {
    gl.BufferData(target, size, data, usage);
}
void native_gl_buffer_sub_data(unsigned target, std::intptr_t offset, std::intptr_t size, const void* data) {
    gl.BufferSubData(target, offset, size, data);
}
// Without framebuffer objects the status comes back 0.
unsigned native_gl_check_framebuffer_status(unsigned target) { return gl.CheckFramebufferStatus(target); }
void native_gl_clear(unsigned mask) { gl.Clear(mask); }
void native_gl_clear_color(float red, float green, float blue, float alpha) { gl.ClearColor(red, green, blue, alpha); }
// Desktop glClearDepth takes a double, so the float is widened.
void native_gl_clear_depth(float depth) { gl.ClearDepth(depth); }
void native_gl_clear_stencil(int s) { gl.ClearStencil(s); }
void native_gl_color_mask(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) {
    gl.ColorMask(red, green, blue, alpha);
}
void native_gl_compile_shader(unsigned shader) { gl.CompileShader(shader); }
void native_gl_compressed_tex_image_2d(unsigned target, int level, unsigned internalformat, int width, int height,
                                       int border, int imageSize, const void* data) {
    gl.CompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data);
}
void native_gl_compressed_tex_sub_image_2d(unsigned target, int level, int xoffset, int yoffset, int width,
                                           int height, unsigned format, int imageSize, const void* data) {
    gl.CompressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format, imageSize, data);
}
void native_gl_copy_tex_image_2d(unsigned target, int level, unsigned internalformat, int x, int y, int width,
                                 int height, int border) {
    gl.CopyTexImage2D(target, level, internalformat, x, y, width, height, border);
}
void native_gl_copy_tex_sub_image_2d(unsigned target, int level, int xoffset, int yoffset, int x, int y, int width,
                                     int height) {
    gl.CopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
}
// Buffers, framebuffers, renderbuffers and textures are made one at a time through generateOne;
// programs and shaders come straight from their create calls, which return 0 on failure.
unsigned native_gl_create_buffer() { return generateOne(gl.GenBuffers); }
unsigned native_gl_create_framebuffer() { return generateOne(gl.GenFramebuffers); }
unsigned native_gl_create_program() { return gl.CreateProgram(); }
unsigned native_gl_create_renderbuffer() { return generateOne(gl.GenRenderbuffers); }
unsigned native_gl_create_shader(unsigned type) { return gl.CreateShader(type); }
unsigned native_gl_create_texture() { return generateOne(gl.GenTextures); }
void native_gl_cull_face(unsigned mode) { gl.CullFace(mode); }
void native_gl_delete_buffer(unsigned buffer) { deleteOne(gl.DeleteBuffers, buffer); }
void native_gl_delete_framebuffer(unsigned framebuffer) { deleteOne(gl.DeleteFramebuffers, framebuffer); }
void native_gl_delete_program(unsigned program) { gl.DeleteProgram(program); }
void native_gl_delete_renderbuffer(unsigned renderbuffer) { deleteOne(gl.DeleteRenderbuffers, renderbuffer); }
void native_gl_delete_shader(unsigned shader) { gl.DeleteShader(shader); }
void native_gl_delete_texture(unsigned texture) { deleteOne(gl.DeleteTextures, texture); }
void native_gl_depth_func(unsigned func) { gl.DepthFunc(func); }
void native_gl_depth_mask(unsigned char flag) { gl.DepthMask(flag); }
// Widened to the doubles that desktop glDepthRange takes.
void native_gl_depth_range(float zNear, float zFar) { gl.DepthRange(zNear, zFar); }
void native_gl_detach_shader(unsigned program, unsigned shader) { gl.DetachShader(program, shader); }
void native_gl_disable(unsigned cap) { gl.Disable(cap); }
void native_gl_disable_vertex_attrib_array(unsigned index) { gl.DisableVertexAttribArray(index); }
void native_gl_draw_arrays(unsigned mode, int first, int count) { gl.DrawArrays(mode, first, count); }
// The byte offset into the bound element array buffer travels as an integer and is turned back
// into the pointer argument GL expects.
void native_gl_draw_elements(unsigned mode, int count, unsigned type, std::intptr_t offset) {
    gl.DrawElements(mode, count, type, reinterpret_cast<const void*>(offset));
}
void native_gl_enable(unsigned cap) { gl.Enable(cap); }
void native_gl_enable_vertex_attrib_array(unsigned index) { gl.EnableVertexAttribArray(index); }
void native_gl_finish() { gl.Finish(); }
void native_gl_flush() { gl.Flush(); }
void native_gl_framebuffer_renderbuffer(unsigned target, unsigned attachment, unsigned renderbuffertarget,
                                        unsigned renderbuffer) {
    gl.FramebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer);
}
void native_gl_framebuffer_texture_2d(unsigned target, unsigned attachment, unsigned textarget, unsigned texture,
                                      int level) {
    gl.FramebufferTexture2D(target, attachment, textarget, texture, level);
}
void native_gl_front_face(unsigned mode) { gl.FrontFace(mode); }
// Optional like the framebuffer entry points; if the driver lacks it, the call does nothing.
void native_gl_generate_mipmap(unsigned target) { gl.GenerateMipmap(target); }
int native_gl_get_active_attrib(unsigned program, unsigned index, int* size, unsigned* type, char* name,
                                int nameCapacity) {
    return activeVariable(false, program, index, size, type, name, nameCapacity);
}
int native_gl_get_active_uniform(unsigned program, unsigned index, int* size, unsigned* type, char* name,
                                 int nameCapacity) {
    return activeVariable(true, program, index, size, type, name, nameCapacity);
}
// maxCount caps how many names GL writes into shaders; the count actually written is returned.
int native_gl_get_attached_shaders(unsigned program, int maxCount, unsigned* shaders) {
    if (shaders == nullptr || maxCount <= 0) {
        return 0;
    }
    GLsizei count = 0;
    gl.GetAttachedShaders(program, maxCount, &count, shaders);
    return count;
}
int native_gl_get_attrib_location(unsigned program, const char* name) { return gl.GetAttribLocation(program, name); }
// Each single-value getter starts value at 0, which is what comes back if GL raises an error and
// writes nothing.
int native_gl_get_buffer_parameter(unsigned target, unsigned pname) {
    GLint value = 0;
    gl.GetBufferParameteriv(target, pname, &value);
    return value;
}
// The five string names come back as text, or an empty string if GetString fails. Any other name
// returns nullptr and is written into each array supplied, so a caller passing both gets the value
// both as integers and as floats, and each array must be large enough for every value that name
// has.
const char* native_gl_get_parameter(unsigned pname, int* ints, float* floats) {
    switch (pname) {
        case GL_VENDOR:
        case GL_RENDERER:
        case GL_VERSION:
        case GL_SHADING_LANGUAGE_VERSION:
        case GL_EXTENSIONS: {
            auto text = reinterpret_cast<const char*>(gl.GetString(pname));
            return text ? text : "";
        }
        default:
            break;
    }
    if (ints != nullptr) {
        gl.GetIntegerv(pname, ints);
    }
    if (floats != nullptr) {
        gl.GetFloatv(pname, floats);
    }
    return nullptr;
}
unsigned native_gl_get_error() { return gl.GetError(); }
// An optional entry point; without framebuffer objects the answer is 0.
int native_gl_get_framebuffer_attachment_parameter(unsigned target, unsigned attachment, unsigned pname) {
    GLint value = 0;
    gl.GetFramebufferAttachmentParameteriv(target, attachment, pname, &value);
    return value;
}
int native_gl_get_program_parameter(unsigned program, unsigned pname) {
    GLint value = 0;
    gl.GetProgramiv(program, pname, &value);
    return value;
}
int native_gl_get_program_info_log(unsigned program, char* log, int capacity) {
    return readText(gl.GetProgramInfoLog, program, log, capacity);
}
int native_gl_get_renderbuffer_parameter(unsigned target, unsigned pname) {
    GLint value = 0;
    gl.GetRenderbufferParameteriv(target, pname, &value);
    return value;
}
int native_gl_get_shader_parameter(unsigned shader, unsigned pname) {
    GLint value = 0;
    gl.GetShaderiv(shader, pname, &value);
    return value;
}
void native_gl_get_shader_precision_format(unsigned shaderType, unsigned precisionType, int* rangeAndPrecision) {
    if (rangeAndPrecision == nullptr) {
        return;
    }
    // The flag is set only when the renderer found the precision query; otherwise fixed values are
    // returned below.
    if (gl.shaderPrecisionFormat) {
        GLint range[2] = {0, 0};
        GLint precision = 0;
        gl.GetShaderPrecisionFormat(shaderType, precisionType, range, &precision);
        rangeAndPrecision[0] = range[0];
        rangeAndPrecision[1] = range[1];
        rangeAndPrecision[2] = precision;
        return;
    }
    // Desktop GL before 4.1 cannot say; its shaders compute in IEEE single
    // precision and 32-bit integers at every precision.
    bool floating = isFloatPrecision(precisionType);
    // Fixed answers in the query's own encoding. Example: a float gives range 127, 127 and
    // precision 23, the exponent limits and mantissa bits of a single float; an integer gives 31
    // and 30, the log2 of the magnitudes of -2^31 and 2^31 - 1, with precision 0.
    rangeAndPrecision[0] = floating ? 127 : 31;
    rangeAndPrecision[1] = floating ? 127 : 30;
    rangeAndPrecision[2] = floating ? 23 : 0;
}
int native_gl_get_shader_info_log(unsigned shader, char* log, int capacity) {
    return readText(gl.GetShaderInfoLog, shader, log, capacity);
}
int native_gl_get_shader_source(unsigned shader, char* source, int capacity) {
    return readText(gl.GetShaderSource, shader, source, capacity);
}
int native_gl_get_tex_parameter(unsigned target, unsigned pname) {
    GLint value = 0;
    gl.GetTexParameteriv(target, pname, &value);
    return value;
}
// values must have room for every component of the uniform, since GL writes them all.
void native_gl_get_uniform(unsigned program, int location, float* values) {
    if (values != nullptr) {
        gl.GetUniformfv(program, location, values);
    }
}
int native_gl_get_uniform_location(unsigned program, const char* name) {
    return gl.GetUniformLocation(program, name);
}
void native_gl_get_vertex_attrib(unsigned index, unsigned pname, float* values) {
    if (values != nullptr) {
        gl.GetVertexAttribfv(index, pname, values);
    }
}
// The pointer GL reports is the byte offset given to native_gl_vertex_attrib_pointer, handed back
// as an integer.
std::intptr_t native_gl_get_vertex_attrib_offset(unsigned index, unsigned pname) {
    void* pointer = nullptr;
    gl.GetVertexAttribPointerv(index, pname, &pointer);
    return reinterpret_cast<std::intptr_t>(pointer);
}
void native_gl_hint(unsigned target, unsigned mode) { gl.Hint(target, mode); }
// The GL boolean comes back as 0 or 1.
int native_gl_is_buffer(unsigned buffer) { return gl.IsBuffer(buffer); }
int native_gl_is_enabled(unsigned cap) { return gl.IsEnabled(cap); }
int native_gl_is_framebuffer(unsigned framebuffer) { return gl.IsFramebuffer(framebuffer); }
int native_gl_is_program(unsigned program) { return gl.IsProgram(program); }
int native_gl_is_renderbuffer(unsigned renderbuffer) { return gl.IsRenderbuffer(renderbuffer); }
int native_gl_is_shader(unsigned shader) { return gl.IsShader(shader); }
int native_gl_is_texture(unsigned texture) { return gl.IsTexture(texture); }
void native_gl_line_width(float width) { gl.LineWidth(width); }
void native_gl_link_program(unsigned program) { gl.LinkProgram(program); }
// Pack and unpack settings made here shape how later pixel reads and texture uploads lay out their
// data.
void native_gl_pixel_storei(unsigned pname, int param) { gl.PixelStorei(pname, param); }
void native_gl_polygon_offset(float factor, float units) { gl.PolygonOffset(factor, units); }
// pixels must hold width times height pixels of the given format and type, laid out by the current
// pack settings.
void native_gl_read_pixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels) {
    gl.ReadPixels(x, y, width, height, format, type, pixels);
}
void native_gl_renderbuffer_storage(unsigned target, unsigned internalformat, int width, int height) {
    gl.RenderbufferStorage(target, internalformat, width, height);
}
void native_gl_sample_coverage(float value, unsigned char invert) { gl.SampleCoverage(value, invert); }
void native_gl_scissor(int x, int y, int width, int height) { gl.Scissor(x, y, width, height); }
void native_gl_shader_source(unsigned shader, const char* source) {
    // A null source becomes an empty one, and the null length array tells GL that the string ends
    // at its NUL.
    const GLchar* sources[] = {source ? source : ""};
    gl.ShaderSource(shader, 1, sources, nullptr);
}
void native_gl_stencil_func(unsigned func, int ref, unsigned mask) { gl.StencilFunc(func, ref, mask); }
void native_gl_stencil_func_separate(unsigned face, unsigned func, int ref, unsigned mask) {
    gl.StencilFuncSeparate(face, func, ref, mask);
}
void native_gl_stencil_mask(unsigned mask) { gl.StencilMask(mask); }
void native_gl_stencil_mask_separate(unsigned face, unsigned mask) { gl.StencilMaskSeparate(face, mask); }
void native_gl_stencil_op(unsigned fail, unsigned zfail, unsigned zpass) { gl.StencilOp(fail, zfail, zpass); }
void native_gl_stencil_op_separate(unsigned face, unsigned fail, unsigned zfail, unsigned zpass) {
    gl.StencilOpSeparate(face, fail, zfail, zpass);
}
void native_gl_tex_image_2d(unsigned target, int level, int internalformat, int width, int height, int border,
                            unsigned format, unsigned type, const void* pixels) {
    // internalformat stays signed because desktop glTexImage2D takes it as a GLint.
    gl.TexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}
void native_gl_tex_parameterf(unsigned target, unsigned pname, float param) { gl.TexParameterf(target, pname, param); }
void native_gl_tex_parameteri(unsigned target, unsigned pname, int param) { gl.TexParameteri(target, pname, param); }
void native_gl_tex_sub_image_2d(unsigned target, int level, int xoffset, int yoffset, int width, int height,
                                unsigned format, unsigned type, const void* pixels) {
    gl.TexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
}
// GL ignores location -1, so uniforms the program lacks can be set without an error.
void native_gl_uniform1f(int location, float x) { gl.Uniform1f(location, x); }
void native_gl_uniform1fv(int location, int count, const float* v) { gl.Uniform1fv(location, count, v); }
void native_gl_uniform1i(int location, int x) { gl.Uniform1i(location, x); }
void native_gl_uniform1iv(int location, int count, const int* v) { gl.Uniform1iv(location, count, v); }
void native_gl_uniform2f(int location, float x, float y) { gl.Uniform2f(location, x, y); }
void native_gl_uniform2fv(int location, int count, const float* v) { gl.Uniform2fv(location, count, v); }
void native_gl_uniform2i(int location, int x, int y) { gl.Uniform2i(location, x, y); }
void native_gl_uniform2iv(int location, int count, const int* v) { gl.Uniform2iv(location, count, v); }
void native_gl_uniform3f(int location, float x, float y, float z) { gl.Uniform3f(location, x, y, z); }
void native_gl_uniform3fv(int location, int count, const float* v) { gl.Uniform3fv(location, count, v); }
void native_gl_uniform3i(int location, int x, int y, int z) { gl.Uniform3i(location, x, y, z); }
void native_gl_uniform3iv(int location, int count, const int* v) { gl.Uniform3iv(location, count, v); }
void native_gl_uniform4f(int location, float x, float y, float z, float w) { gl.Uniform4f(location, x, y, z, w); }
void native_gl_uniform4fv(int location, int count, const float* v) { gl.Uniform4fv(location, count, v); }
void native_gl_uniform4i(int location, int x, int y, int z, int w) { gl.Uniform4i(location, x, y, z, w); }
void native_gl_uniform4iv(int location, int count, const int* v) { gl.Uniform4iv(location, count, v); }
void native_gl_uniform_matrix2fv(int location, int count, unsigned char transpose, const float* value) {
    gl.UniformMatrix2fv(location, count, transpose, value);
}
void native_gl_uniform_matrix3fv(int location, int count, unsigned char transpose, const float* value) {
    gl.UniformMatrix3fv(location, count, transpose, value);
}
void native_gl_uniform_matrix4fv(int location, int count, unsigned char transpose, const float* value) {
    gl.UniformMatrix4fv(location, count, transpose, value);
}
void native_gl_use_program(unsigned program) { gl.UseProgram(program); }
void native_gl_validate_program(unsigned program) { gl.ValidateProgram(program); }
void native_gl_vertex_attrib1f(unsigned index, float x) { gl.VertexAttrib1f(index, x); }
void native_gl_vertex_attrib1fv(unsigned index, const float* v) { gl.VertexAttrib1fv(index, v); }
void native_gl_vertex_attrib2f(unsigned index, float x, float y) { gl.VertexAttrib2f(index, x, y); }
void native_gl_vertex_attrib2fv(unsigned index, const float* v) { gl.VertexAttrib2fv(index, v); }
void native_gl_vertex_attrib3f(unsigned index, float x, float y, float z) { gl.VertexAttrib3f(index, x, y, z); }
void native_gl_vertex_attrib3fv(unsigned index, const float* v) { gl.VertexAttrib3fv(index, v); }
void native_gl_vertex_attrib4f(unsigned index, float x, float y, float z, float w) {
    gl.VertexAttrib4f(index, x, y, z, w);
}
void native_gl_vertex_attrib4fv(unsigned index, const float* v) { gl.VertexAttrib4fv(index, v); }
void native_gl_vertex_attrib_pointer(unsigned index, int size, unsigned type, unsigned char normalized, int stride,
                                     std::intptr_t offset) {
    // As in native_gl_draw_elements, offset is a byte offset, here into the bound array buffer,
    // passed in the pointer argument.
    gl.VertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
}
void native_gl_viewport(int x, int y, int width, int height) { gl.Viewport(x, y, width, height); }
