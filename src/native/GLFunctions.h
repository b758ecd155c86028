// The OpenGL ES 2.0 function set under its WebGL 1.0 names: the single list
// from which the module's `native_gl_*` exports, the program's bindings and the
// methods of GLRenderContext are all expanded.
//
// G(kind, returnType, webglName, snake_name, (parameters), (arguments))
//
// The export is `native_gl_` + snake_name. Plain C types stand in for the GL
// typedefs so that this header needs no GL header: unsigned for GLenum, GLuint
// and GLbitfield; int for GLint and GLsizei; unsigned char for GLboolean;
// float for GLfloat; std::intptr_t for GLintptr and GLsizeiptr. Objects are GL
// names (0 = none), as in ES 2.0. Where WebGL returns a string or a record, the
// C form fills caller-owned memory and returns the length or count written.
//
// The kind says how the module implements the export:
//   required  forwards to "gl" + webglName with its first letter upper-cased
//             (bindBuffer: glBindBuffer), which every OpenGL 2.0 and OpenGL
//             ES 2.0 context has; a context without it is refused;
//   optional  forwards likewise, but the GL function may be absent (framebuffer
//             objects came to desktop GL with 3.0, EXT-suffixed before), and
//             then the export does nothing and returns 0;
//   adapted   written by hand: it differs from its GL function, or has none.
// A GL function missing under its name is looked for under the name + "EXT". A
// forwarder calls it through a pointer of the parameter types above, so they
// must stay ABI-identical to the GL function's own.
#pragma once

#include <cstdint>

// What getContextAttributes reports of the drawing buffer.
struct GLContextAttributes {
    // Nonzero when the drawing buffer has an alpha channel. Like the other fields it defaults to
    // 0, so a record read before get_context_attributes fills it reports every attribute as off.
    int alpha = 0;
    // Nonzero when the drawing buffer has a depth buffer.
    int depth = 0;
    // Nonzero when the drawing buffer has a stencil buffer.
    int stencil = 0;
    // Nonzero when the drawing buffer is antialiased.
    int antialias = 0;
    // Nonzero when the buffer's colours are treated as already multiplied by their alpha.
    int premultipliedAlpha = 0;
    // Nonzero when the drawing buffer keeps its contents after being presented rather than being
    // cleared.
    int preserveDrawingBuffer = 0;
};

// clang-format off
#define GL_FUNCTIONS(G) \
    G(adapted, void, getContextAttributes, get_context_attributes, (GLContextAttributes* attributes), (attributes)) \
    G(adapted, int, isContextLost, is_context_lost, (), ()) \
    /* Space-separated names, owned by the module; "" when there are none. */ \
    G(adapted, const char*, getSupportedExtensions, get_supported_extensions, (), ()) \
    G(adapted, int, getExtension, get_extension, (const char* name), (name)) \
    G(required, void, activeTexture, active_texture, (unsigned texture), (texture)) \
    G(required, void, attachShader, attach_shader, (unsigned program, unsigned shader), (program, shader)) \
    G(required, void, bindAttribLocation, bind_attrib_location, (unsigned program, unsigned index, const char* name), (program, index, name)) \
    G(required, void, bindBuffer, bind_buffer, (unsigned target, unsigned buffer), (target, buffer)) \
    G(optional, void, bindFramebuffer, bind_framebuffer, (unsigned target, unsigned framebuffer), (target, framebuffer)) \
    G(optional, void, bindRenderbuffer, bind_renderbuffer, (unsigned target, unsigned renderbuffer), (target, renderbuffer)) \
    G(required, void, bindTexture, bind_texture, (unsigned target, unsigned texture), (target, texture)) \
    G(required, void, blendColor, blend_color, (float red, float green, float blue, float alpha), (red, green, blue, alpha)) \
    G(required, void, blendEquation, blend_equation, (unsigned mode), (mode)) \
    G(required, void, blendEquationSeparate, blend_equation_separate, (unsigned modeRGB, unsigned modeAlpha), (modeRGB, modeAlpha)) \
    G(required, void, blendFunc, blend_func, (unsigned sfactor, unsigned dfactor), (sfactor, dfactor)) \
    G(required, void, blendFuncSeparate, blend_func_separate, (unsigned srcRGB, unsigned dstRGB, unsigned srcAlpha, unsigned dstAlpha), (srcRGB, dstRGB, srcAlpha, dstAlpha)) \
    G(required, void, bufferData, buffer_data, (unsigned target, std::intptr_t size, const void* data, unsigned usage), (target, size, data, usage)) \
    G(required, void, bufferSubData, buffer_sub_data, (unsigned target, std::intptr_t offset, std::intptr_t size, const void* data), (target, offset, size, data)) \
    G(optional, unsigned, checkFramebufferStatus, check_framebuffer_status, (unsigned target), (target)) \
    G(required, void, clear, clear, (unsigned mask), (mask)) \
    G(required, void, clearColor, clear_color, (float red, float green, float blue, float alpha), (red, green, blue, alpha)) \
    G(adapted, void, clearDepth, clear_depth, (float depth), (depth)) \
    G(required, void, clearStencil, clear_stencil, (int s), (s)) \
    G(required, void, colorMask, color_mask, (unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha), (red, green, blue, alpha)) \
    G(required, void, compileShader, compile_shader, (unsigned shader), (shader)) \
    G(required, void, compressedTexImage2D, compressed_tex_image_2d, (unsigned target, int level, unsigned internalformat, int width, int height, int border, int imageSize, const void* data), (target, level, internalformat, width, height, border, imageSize, data)) \
    G(required, void, compressedTexSubImage2D, compressed_tex_sub_image_2d, (unsigned target, int level, int xoffset, int yoffset, int width, int height, unsigned format, int imageSize, const void* data), (target, level, xoffset, yoffset, width, height, format, imageSize, data)) \
    G(required, void, copyTexImage2D, copy_tex_image_2d, (unsigned target, int level, unsigned internalformat, int x, int y, int width, int height, int border), (target, level, internalformat, x, y, width, height, border)) \
    G(required, void, copyTexSubImage2D, copy_tex_sub_image_2d, (unsigned target, int level, int xoffset, int yoffset, int x, int y, int width, int height), (target, level, xoffset, yoffset, x, y, width, height)) \
    G(adapted, unsigned, createBuffer, create_buffer, (), ()) \
    G(adapted, unsigned, createFramebuffer, create_framebuffer, (), ()) \
    G(required, unsigned, createProgram, create_program, (), ()) \
    G(adapted, unsigned, createRenderbuffer, create_renderbuffer, (), ()) \
    G(required, unsigned, createShader, create_shader, (unsigned type), (type)) \
    G(adapted, unsigned, createTexture, create_texture, (), ()) \
    G(required, void, cullFace, cull_face, (unsigned mode), (mode)) \
    G(adapted, void, deleteBuffer, delete_buffer, (unsigned buffer), (buffer)) \
    G(adapted, void, deleteFramebuffer, delete_framebuffer, (unsigned framebuffer), (framebuffer)) \
    G(required, void, deleteProgram, delete_program, (unsigned program), (program)) \
    G(adapted, void, deleteRenderbuffer, delete_renderbuffer, (unsigned renderbuffer), (renderbuffer)) \
    G(adapted, void, deleteShader, delete_shader, (unsigned shader), (shader)) \
    G(adapted, void, deleteTexture, delete_texture, (unsigned texture), (texture)) \
    G(required, void, depthFunc, depth_func, (unsigned func), (func)) \
    G(required, void, depthMask, depth_mask, (unsigned char flag), (flag)) \
    G(adapted, void, depthRange, depth_range, (float zNear, float zFar), (zNear, zFar)) \
    G(required, void, detachShader, detach_shader, (unsigned program, unsigned shader), (program, shader)) \
    G(adapted, void, disable, disable, (unsigned cap), (cap)) \
    G(required, void, disableVertexAttribArray, disable_vertex_attrib_array, (unsigned index), (index)) \
    G(required, void, drawArrays, draw_arrays, (unsigned mode, int first, int count), (mode, first, count)) \
    G(adapted, void, drawElements, draw_elements, (unsigned mode, int count, unsigned type, std::intptr_t offset), (mode, count, type, offset)) \
    G(adapted, void, enable, enable, (unsigned cap), (cap)) \
    G(required, void, enableVertexAttribArray, enable_vertex_attrib_array, (unsigned index), (index)) \
    G(required, void, finish, finish, (), ()) \
    G(required, void, flush, flush, (), ()) \
    G(optional, void, framebufferRenderbuffer, framebuffer_renderbuffer, (unsigned target, unsigned attachment, unsigned renderbuffertarget, unsigned renderbuffer), (target, attachment, renderbuffertarget, renderbuffer)) \
    G(optional, void, framebufferTexture2D, framebuffer_texture_2d, (unsigned target, unsigned attachment, unsigned textarget, unsigned texture, int level), (target, attachment, textarget, texture, level)) \
    G(required, void, frontFace, front_face, (unsigned mode), (mode)) \
    G(optional, void, generateMipmap, generate_mipmap, (unsigned target), (target)) \
    /* Writes size and type; copies at most nameCapacity - 1 name bytes and a NUL; returns the name's length, -1 when absent. */ \
    G(adapted, int, getActiveAttrib, get_active_attrib, (unsigned program, unsigned index, int* size, unsigned* type, char* name, int nameCapacity), (program, index, size, type, name, nameCapacity)) \
    G(adapted, int, getActiveUniform, get_active_uniform, (unsigned program, unsigned index, int* size, unsigned* type, char* name, int nameCapacity), (program, index, size, type, name, nameCapacity)) \
    /* Writes at most maxCount names; returns how many were written. */ \
    G(adapted, int, getAttachedShaders, get_attached_shaders, (unsigned program, int maxCount, unsigned* shaders), (program, maxCount, shaders)) \
    G(adapted, int, getAttribLocation, get_attrib_location, (unsigned program, const char* name), (program, name)) \
    G(adapted, int, getBufferParameter, get_buffer_parameter, (unsigned target, unsigned pname), (target, pname)) \
    /* String-valued names return the string (owned by the module); the rest fill whichever of ints and floats is not null. */ \
    G(adapted, const char*, getParameter, get_parameter, (unsigned pname, int* ints, float* floats), (pname, ints, floats)) \
    G(adapted, unsigned, getError, get_error, (), ()) \
    G(adapted, int, getFramebufferAttachmentParameter, get_framebuffer_attachment_parameter, (unsigned target, unsigned attachment, unsigned pname), (target, attachment, pname)) \
    G(adapted, int, getProgramParameter, get_program_parameter, (unsigned program, unsigned pname), (program, pname)) \
    G(adapted, int, getProgramInfoLog, get_program_info_log, (unsigned program, char* log, int capacity), (program, log, capacity)) \
    G(adapted, int, getRenderbufferParameter, get_renderbuffer_parameter, (unsigned target, unsigned pname), (target, pname)) \
    G(adapted, int, getShaderParameter, get_shader_parameter, (unsigned shader, unsigned pname), (shader, pname)) \
    /* Writes rangeMin, rangeMax, precision. */ \
    G(adapted, void, getShaderPrecisionFormat, get_shader_precision_format, (unsigned shaderType, unsigned precisionType, int* rangeAndPrecision), (shaderType, precisionType, rangeAndPrecision)) \
    G(adapted, int, getShaderInfoLog, get_shader_info_log, (unsigned shader, char* log, int capacity), (shader, log, capacity)) \
    G(adapted, int, getShaderSource, get_shader_source, (unsigned shader, char* source, int capacity), (shader, source, capacity)) \
    G(adapted, int, getTexParameter, get_tex_parameter, (unsigned target, unsigned pname), (target, pname)) \
    G(adapted, void, getUniform, get_uniform, (unsigned program, int location, float* values), (program, location, values)) \
    G(adapted, int, getUniformLocation, get_uniform_location, (unsigned program, const char* name), (program, name)) \
    G(adapted, void, getVertexAttrib, get_vertex_attrib, (unsigned index, unsigned pname, float* values), (index, pname, values)) \
    G(adapted, std::intptr_t, getVertexAttribOffset, get_vertex_attrib_offset, (unsigned index, unsigned pname), (index, pname)) \
    G(required, void, hint, hint, (unsigned target, unsigned mode), (target, mode)) \
    G(adapted, int, isBuffer, is_buffer, (unsigned buffer), (buffer)) \
    G(adapted, int, isEnabled, is_enabled, (unsigned cap), (cap)) \
    G(adapted, int, isFramebuffer, is_framebuffer, (unsigned framebuffer), (framebuffer)) \
    G(adapted, int, isProgram, is_program, (unsigned program), (program)) \
    G(adapted, int, isRenderbuffer, is_renderbuffer, (unsigned renderbuffer), (renderbuffer)) \
    G(adapted, int, isShader, is_shader, (unsigned shader), (shader)) \
    G(adapted, int, isTexture, is_texture, (unsigned texture), (texture)) \
    G(required, void, lineWidth, line_width, (float width), (width)) \
    G(required, void, linkProgram, link_program, (unsigned program), (program)) \
    G(required, void, pixelStorei, pixel_storei, (unsigned pname, int param), (pname, param)) \
    G(required, void, polygonOffset, polygon_offset, (float factor, float units), (factor, units)) \
    G(required, void, readPixels, read_pixels, (int x, int y, int width, int height, unsigned format, unsigned type, void* pixels), (x, y, width, height, format, type, pixels)) \
    G(optional, void, renderbufferStorage, renderbuffer_storage, (unsigned target, unsigned internalformat, int width, int height), (target, internalformat, width, height)) \
    G(required, void, sampleCoverage, sample_coverage, (float value, unsigned char invert), (value, invert)) \
    G(required, void, scissor, scissor, (int x, int y, int width, int height), (x, y, width, height)) \
    G(adapted, void, shaderSource, shader_source, (unsigned shader, const char* source), (shader, source)) \
    G(required, void, stencilFunc, stencil_func, (unsigned func, int ref, unsigned mask), (func, ref, mask)) \
    G(required, void, stencilFuncSeparate, stencil_func_separate, (unsigned face, unsigned func, int ref, unsigned mask), (face, func, ref, mask)) \
    G(required, void, stencilMask, stencil_mask, (unsigned mask), (mask)) \
    G(required, void, stencilMaskSeparate, stencil_mask_separate, (unsigned face, unsigned mask), (face, mask)) \
    G(required, void, stencilOp, stencil_op, (unsigned fail, unsigned zfail, unsigned zpass), (fail, zfail, zpass)) \
    G(required, void, stencilOpSeparate, stencil_op_separate, (unsigned face, unsigned fail, unsigned zfail, unsigned zpass), (face, fail, zfail, zpass)) \
    G(required, void, texImage2D, tex_image_2d, (unsigned target, int level, int internalformat, int width, int height, int border, unsigned format, unsigned type, const void* pixels), (target, level, internalformat, width, height, border, format, type, pixels)) \
    G(required, void, texParameterf, tex_parameterf, (unsigned target, unsigned pname, float param), (target, pname, param)) \
    G(required, void, texParameteri, tex_parameteri, (unsigned target, unsigned pname, int param), (target, pname, param)) \
    G(required, void, texSubImage2D, tex_sub_image_2d, (unsigned target, int level, int xoffset, int yoffset, int width, int height, unsigned format, unsigned type, const void* pixels), (target, level, xoffset, yoffset, width, height, format, type, pixels)) \
    G(required, void, uniform1f, uniform1f, (int location, float x), (location, x)) \
    G(required, void, uniform1fv, uniform1fv, (int location, int count, const float* v), (location, count, v)) \
    G(required, void, uniform1i, uniform1i, (int location, int x), (location, x)) \
    G(required, void, uniform1iv, uniform1iv, (int location, int count, const int* v), (location, count, v)) \
    G(required, void, uniform2f, uniform2f, (int location, float x, float y), (location, x, y)) \
    G(required, void, uniform2fv, uniform2fv, (int location, int count, const float* v), (location, count, v)) \
    G(required, void, uniform2i, uniform2i, (int location, int x, int y), (location, x, y)) \
    G(required, void, uniform2iv, uniform2iv, (int location, int count, const int* v), (location, count, v)) \
    G(required, void, uniform3f, uniform3f, (int location, float x, float y, float z), (location, x, y, z)) \
    G(required, void, uniform3fv, uniform3fv, (int location, int count, const float* v), (location, count, v)) \
    G(required, void, uniform3i, uniform3i, (int location, int x, int y, int z), (location, x, y, z)) \
    G(required, void, uniform3iv, uniform3iv, (int location, int count, const int* v), (location, count, v)) \
    G(required, void, uniform4f, uniform4f, (int location, float x, float y, float z, float w), (location, x, y, z, w)) \
    G(required, void, uniform4fv, uniform4fv, (int location, int count, const float* v), (location, count, v)) \
    G(required, void, uniform4i, uniform4i, (int location, int x, int y, int z, int w), (location, x, y, z, w)) \
    G(required, void, uniform4iv, uniform4iv, (int location, int count, const int* v), (location, count, v)) \
    G(required, void, uniformMatrix2fv, uniform_matrix2fv, (int location, int count, unsigned char transpose, const float* value), (location, count, transpose, value)) \
    G(required, void, uniformMatrix3fv, uniform_matrix3fv, (int location, int count, unsigned char transpose, const float* value), (location, count, transpose, value)) \
    G(required, void, uniformMatrix4fv, uniform_matrix4fv, (int location, int count, unsigned char transpose, const float* value), (location, count, transpose, value)) \
    G(required, void, useProgram, use_program, (unsigned program), (program)) \
    G(required, void, validateProgram, validate_program, (unsigned program), (program)) \
    G(required, void, vertexAttrib1f, vertex_attrib1f, (unsigned index, float x), (index, x)) \
    G(required, void, vertexAttrib1fv, vertex_attrib1fv, (unsigned index, const float* v), (index, v)) \
    G(required, void, vertexAttrib2f, vertex_attrib2f, (unsigned index, float x, float y), (index, x, y)) \
    G(required, void, vertexAttrib2fv, vertex_attrib2fv, (unsigned index, const float* v), (index, v)) \
    G(required, void, vertexAttrib3f, vertex_attrib3f, (unsigned index, float x, float y, float z), (index, x, y, z)) \
    G(required, void, vertexAttrib3fv, vertex_attrib3fv, (unsigned index, const float* v), (index, v)) \
    G(required, void, vertexAttrib4f, vertex_attrib4f, (unsigned index, float x, float y, float z, float w), (index, x, y, z, w)) \
    G(required, void, vertexAttrib4fv, vertex_attrib4fv, (unsigned index, const float* v), (index, v)) \
    G(adapted, void, vertexAttribPointer, vertex_attrib_pointer, (unsigned index, int size, unsigned type, unsigned char normalized, int stride, std::intptr_t offset), (index, size, type, normalized, stride, offset)) \
    G(required, void, viewport, viewport, (int x, int y, int width, int height), (x, y, width, height))
// clang-format on
