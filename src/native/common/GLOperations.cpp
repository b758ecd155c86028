// The `native_gl_` operations on the current context: the required and optional
// ones of GL_FUNCTIONS are generated forwarders to their OpenGL (ES) 2.0
// namesakes, the adapted ones are written here by hand.
//
// Entry points are loaded through the backend once a context is current, so
// the same code serves desktop GL 2.0+ and OpenGL ES 2.0 contexts. On ES,
// fragment shaders get a default float precision, which the program's shader
// texts leave out as desktop GLSL allows. Texts handed back (logs, sources,
// names) are truncated to the caller's capacity; the returned length is the
// whole text's, so a caller can tell it was cut.
#ifdef _WIN32
// Windows' gl.h uses the calling convention and import macros of windows.h.
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "GLVersion.h"
#include "NativeCore.h"

// The GL functions that only the adapted operations call, under GL's names
// without the "gl": P(kind, returnType, Name, (parameters)), kind as in GL_FUNCTIONS.
#define ADAPTER_ENTRY_POINTS(P) \
    P(required, void, DeleteBuffers, (GLsizei, const GLuint*)) \
    P(required, void, DeleteShader, (GLuint)) \
    P(required, void, Disable, (GLenum)) \
    P(required, void, DeleteTextures, (GLsizei, const GLuint*)) \
    P(required, void, DrawElements, (GLenum, GLsizei, GLenum, const void*)) \
    P(required, void, Enable, (GLenum)) \
    P(required, void, GenBuffers, (GLsizei, GLuint*)) \
    P(required, void, GenTextures, (GLsizei, GLuint*)) \
    P(required, void, GetActiveAttrib, (GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*)) \
    P(required, void, GetActiveUniform, (GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*)) \
    P(required, void, GetAttachedShaders, (GLuint, GLsizei, GLsizei*, GLuint*)) \
    P(required, GLint, GetAttribLocation, (GLuint, const GLchar*)) \
    P(required, void, GetBufferParameteriv, (GLenum, GLenum, GLint*)) \
    P(required, GLenum, GetError, ()) \
    P(required, void, GetFloatv, (GLenum, GLfloat*)) \
    P(required, void, GetIntegerv, (GLenum, GLint*)) \
    P(required, void, GetProgramiv, (GLuint, GLenum, GLint*)) \
    P(required, void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*)) \
    P(required, void, GetShaderiv, (GLuint, GLenum, GLint*)) \
    P(required, void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*)) \
    P(required, void, GetShaderSource, (GLuint, GLsizei, GLsizei*, GLchar*)) \
    P(required, const GLubyte*, GetString, (GLenum)) \
    P(required, void, GetTexParameteriv, (GLenum, GLenum, GLint*)) \
    P(required, void, GetUniformfv, (GLuint, GLint, GLfloat*)) \
    P(required, GLint, GetUniformLocation, (GLuint, const GLchar*)) \
    P(required, void, GetVertexAttribfv, (GLuint, GLenum, GLfloat*)) \
    P(required, void, GetVertexAttribPointerv, (GLuint, GLenum, void**)) \
    P(required, GLboolean, IsBuffer, (GLuint)) \
    P(required, GLboolean, IsEnabled, (GLenum)) \
    P(required, GLboolean, IsProgram, (GLuint)) \
    P(required, GLboolean, IsShader, (GLuint)) \
    P(required, GLboolean, IsTexture, (GLuint)) \
    P(required, void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*)) \
    P(required, void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)) \
    /* Framebuffer objects came to desktop GL with 3.0, the float depth calls and */ \
    /* the precision query with ES, while ES lacks the double depth calls. */ \
    P(optional, void, DeleteFramebuffers, (GLsizei, const GLuint*)) \
    P(optional, void, DeleteRenderbuffers, (GLsizei, const GLuint*)) \
    P(optional, void, GenFramebuffers, (GLsizei, GLuint*)) \
    P(optional, void, GenRenderbuffers, (GLsizei, GLuint*)) \
    P(optional, void, GetFramebufferAttachmentParameteriv, (GLenum, GLenum, GLenum, GLint*)) \
    P(optional, void, GetRenderbufferParameteriv, (GLenum, GLenum, GLint*)) \
    P(optional, GLboolean, IsFramebuffer, (GLuint)) \
    P(optional, GLboolean, IsRenderbuffer, (GLuint)) \
    P(optional, void, GetShaderPrecisionFormat, (GLenum, GLenum, GLint*, GLint*)) \
    P(optional, void, ClearDepthf, (GLfloat)) \
    P(optional, void, DepthRangef, (GLfloat, GLfloat)) \
    P(optional, void, ClearDepth, (GLdouble)) \
    P(optional, void, DepthRange, (GLdouble, GLdouble))

// What the kinds of both lists mean here: which functions the module
// generates, and which the context must have.
#define GENERATED_required(...) __VA_ARGS__
#define GENERATED_optional(...) __VA_ARGS__
#define GENERATED_adapted(...)
#define IS_REQUIRED_required true
#define IS_REQUIRED_optional false

namespace nativelayer {
namespace {

// A generated forwarder's function under its WebGL name, typed by the contract's
// own parameters; the adapters' functions under their GL names.
struct EntryPoints {
#define DECLARE_POINTER(kind, ret, webglName, name, params, args) \
    GENERATED_##kind(ret(APIENTRY* webglName) params = nullptr;)
#define DECLARE_ADAPTER_POINTER(kind, ret, name, params) ret(APIENTRY* name) params = nullptr;
    GL_FUNCTIONS(DECLARE_POINTER)
    ADAPTER_ENTRY_POINTS(DECLARE_ADAPTER_POINTER)
#undef DECLARE_POINTER
#undef DECLARE_ADAPTER_POINTER
};

EntryPoints gl;
bool contextIsEs = false;
bool hasPrecisionQuery = false;
std::string extensions;
// On ES the compiled text differs from the program's; it gets its own back.
std::unordered_map<GLuint, std::string> givenSources;
// The error an ES context would have recorded for a capability it lacks.
GLenum refusedCapability = GL_NO_ERROR;

// Calls `function` when it was loaded; otherwise gives the result type's zero.
template <typename Function, typename... Arguments>
auto call(Function* function, Arguments... arguments) -> decltype(function(arguments...)) {
    using Result = decltype(function(arguments...));
    if (function == nullptr) {
        return Result();
    }
    return function(arguments...);
}

// The integer a GL query writes through its last parameter; 0 when the query is absent.
template <typename Function, typename... Arguments>
GLint queried(Function* function, Arguments... arguments) {
    GLint value = 0;
    call(function, arguments..., &value);
    return value;
}

// GL's name for a function named in either list, with `suffix`: "gl" + the name
// with its first letter upper-cased (bindBuffer and BindBuffer: glBindBuffer).
struct GLName {
    char text[64];
    explicit GLName(std::string_view name, const char* suffix = "") {
        char first = name.front();
        if (first >= 'a' && first <= 'z') {
            first = static_cast<char>(first - 'a' + 'A');
        }
        std::snprintf(text, sizeof text, "gl%c%.*s%s", first, static_cast<int>(name.size() - 1), name.data() + 1,
                      suffix);
    }
};

// An old driver may know a function only by its extension's name.
template <typename Pointer>
bool load(Pointer& pointer, std::string_view name) {
    pointer = reinterpret_cast<Pointer>(platform::glProc(GLName(name).text));
    if (pointer == nullptr) {
        pointer = reinterpret_cast<Pointer>(platform::glProc(GLName(name, "EXT").text));
    }
    return pointer != nullptr;
}

std::string_view glString(GLenum name) {
    const GLubyte* text = call(gl.GetString, name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

bool hasExtension(std::string_view name) {
    std::string_view list = extensions;
    while (!list.empty()) {
        std::size_t end = list.find(' ');
        if (list.substr(0, end) == name) {
            return true;
        }
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return false;
}

// Places `precision mediump float;` after any #version and #extension lines,
// on the first line of code itself where it can, so compiler messages keep
// their line numbers.
std::string withDefaultPrecision(std::string_view source) {
    std::size_t insertAt = 0;
    std::size_t position = 0;
    while (position < source.size()) {
        std::size_t lineEnd = source.find('\n', position);
        std::size_t next = lineEnd == std::string_view::npos ? source.size() : lineEnd + 1;
        std::string_view line = source.substr(position, next - position);
        std::size_t first = line.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) {
            position = next;
            continue;
        }
        if (line[first] != '#') {
            break;
        }
        std::string_view directive = line.substr(first + 1);
        directive.remove_prefix(std::min(directive.find_first_not_of(" \t"), directive.size()));
        if (!directive.starts_with("version") && !directive.starts_with("extension")) {
            break;
        }
        position = next;
        insertAt = next;
    }
    std::string_view rest = source.substr(insertAt);
    std::size_t first = rest.find_first_not_of(" \t\r\n");
    bool directiveFollows = first != std::string_view::npos && rest[first] == '#';
    std::string text(source.substr(0, insertAt));
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    text += directiveFollows ? "precision mediump float;\n" : "precision mediump float; ";
    text += rest;
    return text;
}

// Copies `text` into the caller's buffer as far as it fits, with a NUL.
int copyOut(std::string_view text, char* buffer, int capacity) {
    if (buffer != nullptr && capacity > 0) {
        std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
    }
    return static_cast<int>(text.size());
}

using QueryObject = void(APIENTRY*)(GLuint, GLenum, GLint*);
using ReadLog = void(APIENTRY*)(GLuint, GLsizei, GLsizei*, GLchar*);

// An object's text, whose length `query` gives under `lengthName`.
int readText(QueryObject query, GLenum lengthName, ReadLog read, GLuint object, char* buffer, int capacity) {
    // GL counts the terminating NUL in its lengths.
    int whole = std::max(queried(query, object, lengthName) - 1, 0);
    if (read != nullptr && buffer != nullptr && capacity > 0) {
        GLsizei written = 0;
        read(object, capacity, &written, buffer);
        buffer[std::min(written, capacity - 1)] = '\0';
    }
    return whole;
}

using ReadActive = void(APIENTRY*)(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*);

int readActive(ReadActive read, GLenum countName, GLenum lengthName, GLuint program, GLuint index, int* size,
               unsigned* type, char* name, int capacity) noexcept {
    GLint count = queried(gl.GetProgramiv, program, countName);
    GLint longest = queried(gl.GetProgramiv, program, lengthName);
    if (read == nullptr || index >= static_cast<GLuint>(std::max(count, 0))) {
        return -1;
    }
    return guarded(-1, [&] {
        std::string text(static_cast<std::size_t>(std::max(longest, 1)), '\0');
        GLsizei length = 0;
        GLint valueSize = 0;
        GLenum valueType = 0;
        read(program, index, static_cast<GLsizei>(text.size()), &length, &valueSize, &valueType, text.data());
        if (size != nullptr) {
            *size = valueSize;
        }
        if (type != nullptr) {
            *type = valueType;
        }
        text.resize(static_cast<std::size_t>(std::max(length, 0)));
        return copyOut(text, name, capacity);
    });
}

}  // namespace

bool loadGL() noexcept {
    unloadGL();
    EntryPoints loaded;
    std::string_view missing;
    auto loadOne = [&missing](auto& pointer, std::string_view name, bool required) {
        if (!load(pointer, name) && required && missing.empty()) {
            missing = name;
        }
    };
#define LOAD_POINTER(kind, ret, webglName, name, params, args) \
    GENERATED_##kind(loadOne(loaded.webglName, #webglName, IS_REQUIRED_##kind);)
#define LOAD_ADAPTER_POINTER(kind, ret, name, params) loadOne(loaded.name, #name, IS_REQUIRED_##kind);
    GL_FUNCTIONS(LOAD_POINTER)
    ADAPTER_ENTRY_POINTS(LOAD_ADAPTER_POINTER)
#undef LOAD_POINTER
#undef LOAD_ADAPTER_POINTER
    if (!missing.empty()) {
        const GLubyte* version = loaded.GetString != nullptr ? loaded.GetString(GL_VERSION) : nullptr;
        return fail("OpenGL 2.0 or OpenGL ES 2.0 is needed, but the context (%s) lacks %s",
                    version != nullptr ? reinterpret_cast<const char*>(version) : "version unknown",
                    GLName(missing).text);
    }
    gl = loaded;
    return guarded(false, [] {
        GLVersion version = parseGLVersion(glString(GL_VERSION));
        contextIsEs = version.es;
        extensions = glString(GL_EXTENSIONS);
        givenSources.clear();
        refusedCapability = GL_NO_ERROR;
        // Desktop GL has the precision query from 4.1 or with ES 2.0 compatibility.
        hasPrecisionQuery = contextIsEs || version.atLeast(4, 1) || hasExtension("GL_ARB_ES2_compatibility");
        return true;
    });
}

void unloadGL() noexcept {
    gl = EntryPoints{};
    contextIsEs = false;
    hasPrecisionQuery = false;
    extensions.clear();
    givenSources.clear();
    refusedCapability = GL_NO_ERROR;
}

}  // namespace nativelayer

using namespace nativelayer;

#define FORWARD_UNWRAP(...) __VA_ARGS__
#define FORWARD_PREPEND(first, ...) (first __VA_OPT__(, ) __VA_ARGS__)
#define DEFINE_FORWARDER(kind, ret, webglName, name, params, args) \
    GENERATED_##kind(ret native_gl_##name params { return call FORWARD_PREPEND(gl.webglName, FORWARD_UNWRAP args); })
GL_FUNCTIONS(DEFINE_FORWARDER)
#undef DEFINE_FORWARDER
#undef FORWARD_PREPEND
#undef FORWARD_UNWRAP

// No GL function tells; a context is lost when it is not current or was never loaded.
int native_gl_is_context_lost() {
    return !platform::hasCurrentContext() || gl.GetString == nullptr ? 1 : 0;
}

// GL 2.0 has one string of extensions, read once at load.
const char* native_gl_get_supported_extensions() {
    return extensions.c_str();
}

// WebGL names extensions without the "GL_" that GL gives them.
int native_gl_get_extension(const char* name) {
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    std::string_view wanted = name;
    if (hasExtension(wanted)) {
        return 1;
    }
    return guarded(0, [wanted] { return hasExtension("GL_" + std::string(wanted)) ? 1 : 0; });
}

// ES lacks the double depth calls and desktop GL 2.0 the float ones.
void native_gl_clear_depth(float depth) {
    if (contextIsEs) {
        call(gl.ClearDepthf, depth);
    } else {
        call(gl.ClearDepth, static_cast<GLdouble>(depth));
    }
}

namespace {

// WebGL makes and deletes one object where GL does n.
template <typename Generate>
unsigned createOne(Generate* generate) {
    GLuint name = 0;
    call(generate, 1, &name);
    return name;
}

template <typename Delete>
void deleteOne(Delete* remove, unsigned name) {
    GLuint names[] = {name};
    call(remove, 1, names);
}

}  // namespace

unsigned native_gl_create_buffer() { return createOne(gl.GenBuffers); }
unsigned native_gl_create_framebuffer() { return createOne(gl.GenFramebuffers); }
unsigned native_gl_create_renderbuffer() { return createOne(gl.GenRenderbuffers); }
unsigned native_gl_create_texture() { return createOne(gl.GenTextures); }
void native_gl_delete_buffer(unsigned buffer) { deleteOne(gl.DeleteBuffers, buffer); }
void native_gl_delete_framebuffer(unsigned framebuffer) { deleteOne(gl.DeleteFramebuffers, framebuffer); }
void native_gl_delete_renderbuffer(unsigned renderbuffer) { deleteOne(gl.DeleteRenderbuffers, renderbuffer); }
// The text kept for an ES fragment shader goes with it.
void native_gl_delete_shader(unsigned shader) {
    call(gl.DeleteShader, shader);
    givenSources.erase(shader);
}
void native_gl_delete_texture(unsigned texture) { deleteOne(gl.DeleteTextures, texture); }
// As clearDepth.
void native_gl_depth_range(float zNear, float zFar) {
    if (contextIsEs) {
        call(gl.DepthRangef, zNear, zFar);
    } else {
        call(gl.DepthRange, static_cast<GLdouble>(zNear), static_cast<GLdouble>(zFar));
    }
}
// The offset into the bound buffer comes as an integer where GL takes a pointer.
void native_gl_draw_elements(unsigned mode, int count, unsigned type, std::intptr_t offset) {
    call(gl.DrawElements, mode, count, type, reinterpret_cast<const void*>(offset));
}

// GL writes the name into a buffer of the longest name's size, then it is copied out as far as it fits.
int native_gl_get_active_attrib(unsigned program, unsigned index, int* size, unsigned* type, char* name,
                                int nameCapacity) {
    return readActive(gl.GetActiveAttrib, GL_ACTIVE_ATTRIBUTES, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, program, index, size,
                      type, name, nameCapacity);
}

int native_gl_get_active_uniform(unsigned program, unsigned index, int* size, unsigned* type, char* name,
                                 int nameCapacity) {
    return readActive(gl.GetActiveUniform, GL_ACTIVE_UNIFORMS, GL_ACTIVE_UNIFORM_MAX_LENGTH, program, index, size,
                      type, name, nameCapacity);
}

// The count written comes back as the result, where GL writes it through a pointer.
int native_gl_get_attached_shaders(unsigned program, int maxCount, unsigned* shaders) {
    if (shaders == nullptr || maxCount <= 0) {
        return 0;
    }
    GLsizei count = 0;
    call(gl.GetAttachedShaders, program, maxCount, &count, shaders);
    return count;
}

// -1, not 0, says there is none when no context is loaded.
int native_gl_get_attrib_location(unsigned program, const char* name) {
    return gl.GetAttribLocation != nullptr ? gl.GetAttribLocation(program, name) : -1;
}

// The get*Parameter operations return the integer GL writes through a pointer.
int native_gl_get_buffer_parameter(unsigned target, unsigned pname) {
    return queried(gl.GetBufferParameteriv, target, pname);
}

// Strings come back as the result, numbers through whichever pointer is given.
const char* native_gl_get_parameter(unsigned pname, int* ints, float* floats) {
    switch (pname) {
    case GL_VENDOR:
    case GL_RENDERER:
    case GL_VERSION:
    case GL_SHADING_LANGUAGE_VERSION:
        return glString(pname).data();
    case GL_EXTENSIONS:
        return extensions.c_str();
    default:
        break;
    }
    if (ints != nullptr) {
        call(gl.GetIntegerv, pname, ints);
    }
    if (floats != nullptr) {
        call(gl.GetFloatv, pname, floats);
    }
    return nullptr;
}

int native_gl_get_framebuffer_attachment_parameter(unsigned target, unsigned attachment, unsigned pname) {
    return queried(gl.GetFramebufferAttachmentParameteriv, target, attachment, pname);
}

int native_gl_get_program_parameter(unsigned program, unsigned pname) {
    return queried(gl.GetProgramiv, program, pname);
}

// The text is cut to the caller's buffer; its whole length comes back.
int native_gl_get_program_info_log(unsigned program, char* log, int capacity) {
    return readText(gl.GetProgramiv, GL_INFO_LOG_LENGTH, gl.GetProgramInfoLog, program, log, capacity);
}

int native_gl_get_renderbuffer_parameter(unsigned target, unsigned pname) {
    return queried(gl.GetRenderbufferParameteriv, target, pname);
}

int native_gl_get_shader_parameter(unsigned shader, unsigned pname) {
    return queried(gl.GetShaderiv, shader, pname);
}

// Only ES and desktop 4.1 (or ES 2.0 compatibility) have the query; the rest get fixed answers.
void native_gl_get_shader_precision_format(unsigned shaderType, unsigned precisionType, int* rangeAndPrecision) {
    if (rangeAndPrecision == nullptr) {
        return;
    }
    if (hasPrecisionQuery && gl.GetShaderPrecisionFormat != nullptr) {
        GLint range[2] = {0, 0};
        GLint precision = 0;
        gl.GetShaderPrecisionFormat(shaderType, precisionType, range, &precision);
        rangeAndPrecision[0] = range[0];
        rangeAndPrecision[1] = range[1];
        rangeAndPrecision[2] = precision;
        return;
    }
    // Older desktop GL computes everything in IEEE single precision and 32-bit integers.
    bool isFloat = precisionType == GL_LOW_FLOAT || precisionType == GL_MEDIUM_FLOAT || precisionType == GL_HIGH_FLOAT;
    rangeAndPrecision[0] = isFloat ? 127 : 31;
    rangeAndPrecision[1] = isFloat ? 127 : 30;
    rangeAndPrecision[2] = isFloat ? 23 : 0;
}

int native_gl_get_shader_info_log(unsigned shader, char* log, int capacity) {
    return readText(gl.GetShaderiv, GL_INFO_LOG_LENGTH, gl.GetShaderInfoLog, shader, log, capacity);
}

// An ES fragment shader's own text comes back, without the precision added to it.
int native_gl_get_shader_source(unsigned shader, char* source, int capacity) {
    if (auto given = givenSources.find(shader); given != givenSources.end()) {
        return copyOut(given->second, source, capacity);
    }
    return readText(gl.GetShaderiv, GL_SHADER_SOURCE_LENGTH, gl.GetShaderSource, shader, source, capacity);
}

int native_gl_get_tex_parameter(unsigned target, unsigned pname) {
    return queried(gl.GetTexParameteriv, target, pname);
}

// GL's float query, skipped when there is nowhere to write.
void native_gl_get_uniform(unsigned program, int location, float* values) {
    if (values != nullptr) {
        call(gl.GetUniformfv, program, location, values);
    }
}

// As getAttribLocation.
int native_gl_get_uniform_location(unsigned program, const char* name) {
    return gl.GetUniformLocation != nullptr ? gl.GetUniformLocation(program, name) : -1;
}

// As getUniform.
void native_gl_get_vertex_attrib(unsigned index, unsigned pname, float* values) {
    if (values != nullptr) {
        call(gl.GetVertexAttribfv, index, pname, values);
    }
}

// GL gives the offset as a pointer.
std::intptr_t native_gl_get_vertex_attrib_offset(unsigned index, unsigned pname) {
    void* pointer = nullptr;
    call(gl.GetVertexAttribPointerv, index, pname, &pointer);
    return reinterpret_cast<std::intptr_t>(pointer);
}

// ES 2.0 has only these capabilities. Desktop GL's fixed-pipeline ones (such
// as TEXTURE_2D, which the renderer enables) are refused here with the error
// ES gives, without reaching the context: a WebGL context would also log every
// refusal to the page's console, once a frame.
namespace nativelayer {
namespace {
bool esCapability(GLenum cap) {
    switch (cap) {
    case GL_BLEND:
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_DITHER:
    case GL_POLYGON_OFFSET_FILL:
    case GL_SAMPLE_ALPHA_TO_COVERAGE:
    case GL_SAMPLE_COVERAGE:
    case GL_SCISSOR_TEST:
    case GL_STENCIL_TEST:
        return true;
    default:
        return false;
    }
}

template <typename Function>
void setCapability(Function* function, GLenum cap) {
    if (contextIsEs && !esCapability(cap)) {
        // GL keeps the first error until it is read.
        if (refusedCapability == GL_NO_ERROR) {
            refusedCapability = GL_INVALID_ENUM;
        }
        return;
    }
    call(function, cap);
}
}  // namespace
}  // namespace nativelayer

void native_gl_enable(unsigned cap) { setCapability(gl.Enable, cap); }
void native_gl_disable(unsigned cap) { setCapability(gl.Disable, cap); }

unsigned native_gl_get_error() {
    GLenum error = call(gl.GetError);
    if (error == GL_NO_ERROR) {
        error = std::exchange(refusedCapability, GL_NO_ERROR);
    }
    return error;
}

// GL's GLboolean result widened to an int of 0 or 1.
int native_gl_is_buffer(unsigned buffer) { return call(gl.IsBuffer, buffer) != 0 ? 1 : 0; }
int native_gl_is_enabled(unsigned cap) { return call(gl.IsEnabled, cap) != 0 ? 1 : 0; }
int native_gl_is_framebuffer(unsigned framebuffer) { return call(gl.IsFramebuffer, framebuffer) != 0 ? 1 : 0; }
int native_gl_is_program(unsigned program) { return call(gl.IsProgram, program) != 0 ? 1 : 0; }
int native_gl_is_renderbuffer(unsigned renderbuffer) { return call(gl.IsRenderbuffer, renderbuffer) != 0 ? 1 : 0; }
int native_gl_is_shader(unsigned shader) { return call(gl.IsShader, shader) != 0 ? 1 : 0; }
int native_gl_is_texture(unsigned texture) { return call(gl.IsTexture, texture) != 0 ? 1 : 0; }

// ES fragment shaders get a default float precision, which desktop GLSL lets the program leave out.
void native_gl_shader_source(unsigned shader, const char* source) {
    if (gl.ShaderSource == nullptr) {
        return;
    }
    // No text replaces the source all the same, so a later compile cannot
    // quietly succeed on the text that was there before.
    if (source == nullptr) {
        source = "";
    }
    GLint type = contextIsEs ? queried(gl.GetShaderiv, shader, GL_SHADER_TYPE) : 0;
    if (type != GL_FRAGMENT_SHADER) {
        givenSources.erase(shader);
        gl.ShaderSource(shader, 1, &source, nullptr);
        return;
    }
    guarded(0, [shader, source] {
        std::string text = withDefaultPrecision(source);
        const GLchar* texts[] = {text.c_str()};
        gl.ShaderSource(shader, 1, texts, nullptr);
        givenSources.insert_or_assign(shader, std::string(source));
        return 0;
    });
}

// As drawElements.
void native_gl_vertex_attrib_pointer(unsigned index, int size, unsigned type, unsigned char normalized, int stride,
                                     std::intptr_t offset) {
    call(gl.VertexAttribPointer, index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
}

// A record where WebGL has one, filled from GL's own answers about the drawing buffer.
void native_gl_get_context_attributes(GLContextAttributes* attributes) {
    if (attributes == nullptr) {
        return;
    }
    auto has = [](GLenum name) { return queried(gl.GetIntegerv, name) > 0 ? 1 : 0; };
    *attributes = GLContextAttributes{};
    attributes->alpha = has(GL_ALPHA_BITS);
    attributes->depth = has(GL_DEPTH_BITS);
    attributes->stencil = has(GL_STENCIL_BITS);
    attributes->antialias = has(GL_SAMPLE_BUFFERS);
}
