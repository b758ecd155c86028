// The `native_gl_` operations: each forwards to the OpenGL (ES) 2.0 function of
// the same meaning on the current context.
//
// Entry points are loaded through the backend once a context is current, so
// the same code serves desktop GL 2.0+ and OpenGL ES 2.0 contexts. On ES,
// fragment shaders get a default float precision, which the program's shader
// texts leave out as desktop GLSL allows. Texts handed back (logs, sources,
// names) are truncated to the caller's capacity; the returned length is the
// whole text's, so a caller can tell it was cut.
#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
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

#include "GlVersion.h"
#include "NativeCommon.h"

// P(returnType, name without the gl prefix, (parameters))
// Present in both desktop OpenGL 2.0 and OpenGL ES 2.0.
#define GL_REQUIRED_ENTRY_POINTS(P) \
    P(void, ActiveTexture, (GLenum)) \
    P(void, AttachShader, (GLuint, GLuint)) \
    P(void, BindAttribLocation, (GLuint, GLuint, const GLchar*)) \
    P(void, BindBuffer, (GLenum, GLuint)) \
    P(void, BindTexture, (GLenum, GLuint)) \
    P(void, BlendColor, (GLfloat, GLfloat, GLfloat, GLfloat)) \
    P(void, BlendEquation, (GLenum)) \
    P(void, BlendEquationSeparate, (GLenum, GLenum)) \
    P(void, BlendFunc, (GLenum, GLenum)) \
    P(void, BlendFuncSeparate, (GLenum, GLenum, GLenum, GLenum)) \
    P(void, BufferData, (GLenum, GLsizeiptr, const void*, GLenum)) \
    P(void, BufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*)) \
    P(void, Clear, (GLbitfield)) \
    P(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat)) \
    P(void, ClearStencil, (GLint)) \
    P(void, ColorMask, (GLboolean, GLboolean, GLboolean, GLboolean)) \
    P(void, CompileShader, (GLuint)) \
    P(void, CompressedTexImage2D, (GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const void*)) \
    P(void, CompressedTexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLsizei, const void*)) \
    P(void, CopyTexImage2D, (GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLsizei, GLint)) \
    P(void, CopyTexSubImage2D, (GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei)) \
    P(GLuint, CreateProgram, ()) \
    P(GLuint, CreateShader, (GLenum)) \
    P(void, CullFace, (GLenum)) \
    P(void, DeleteBuffers, (GLsizei, const GLuint*)) \
    P(void, DeleteProgram, (GLuint)) \
    P(void, DeleteShader, (GLuint)) \
    P(void, DeleteTextures, (GLsizei, const GLuint*)) \
    P(void, DepthFunc, (GLenum)) \
    P(void, DepthMask, (GLboolean)) \
    P(void, DetachShader, (GLuint, GLuint)) \
    P(void, Disable, (GLenum)) \
    P(void, DisableVertexAttribArray, (GLuint)) \
    P(void, DrawArrays, (GLenum, GLint, GLsizei)) \
    P(void, DrawElements, (GLenum, GLsizei, GLenum, const void*)) \
    P(void, Enable, (GLenum)) \
    P(void, EnableVertexAttribArray, (GLuint)) \
    P(void, Finish, ()) \
    P(void, Flush, ()) \
    P(void, FrontFace, (GLenum)) \
    P(void, GenBuffers, (GLsizei, GLuint*)) \
    P(void, GenTextures, (GLsizei, GLuint*)) \
    P(void, GetActiveAttrib, (GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*)) \
    P(void, GetActiveUniform, (GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*)) \
    P(void, GetAttachedShaders, (GLuint, GLsizei, GLsizei*, GLuint*)) \
    P(GLint, GetAttribLocation, (GLuint, const GLchar*)) \
    P(void, GetBufferParameteriv, (GLenum, GLenum, GLint*)) \
    P(GLenum, GetError, ()) \
    P(void, GetFloatv, (GLenum, GLfloat*)) \
    P(void, GetIntegerv, (GLenum, GLint*)) \
    P(void, GetProgramiv, (GLuint, GLenum, GLint*)) \
    P(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*)) \
    P(void, GetShaderiv, (GLuint, GLenum, GLint*)) \
    P(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*)) \
    P(void, GetShaderSource, (GLuint, GLsizei, GLsizei*, GLchar*)) \
    P(const GLubyte*, GetString, (GLenum)) \
    P(void, GetTexParameteriv, (GLenum, GLenum, GLint*)) \
    P(void, GetUniformfv, (GLuint, GLint, GLfloat*)) \
    P(GLint, GetUniformLocation, (GLuint, const GLchar*)) \
    P(void, GetVertexAttribfv, (GLuint, GLenum, GLfloat*)) \
    P(void, GetVertexAttribPointerv, (GLuint, GLenum, void**)) \
    P(void, Hint, (GLenum, GLenum)) \
    P(GLboolean, IsBuffer, (GLuint)) \
    P(GLboolean, IsEnabled, (GLenum)) \
    P(GLboolean, IsProgram, (GLuint)) \
    P(GLboolean, IsShader, (GLuint)) \
    P(GLboolean, IsTexture, (GLuint)) \
    P(void, LineWidth, (GLfloat)) \
    P(void, LinkProgram, (GLuint)) \
    P(void, PixelStorei, (GLenum, GLint)) \
    P(void, PolygonOffset, (GLfloat, GLfloat)) \
    P(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)) \
    P(void, SampleCoverage, (GLfloat, GLboolean)) \
    P(void, Scissor, (GLint, GLint, GLsizei, GLsizei)) \
    P(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*)) \
    P(void, StencilFunc, (GLenum, GLint, GLuint)) \
    P(void, StencilFuncSeparate, (GLenum, GLenum, GLint, GLuint)) \
    P(void, StencilMask, (GLuint)) \
    P(void, StencilMaskSeparate, (GLenum, GLuint)) \
    P(void, StencilOp, (GLenum, GLenum, GLenum)) \
    P(void, StencilOpSeparate, (GLenum, GLenum, GLenum, GLenum)) \
    P(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    P(void, TexParameterf, (GLenum, GLenum, GLfloat)) \
    P(void, TexParameteri, (GLenum, GLenum, GLint)) \
    P(void, TexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)) \
    P(void, Uniform1f, (GLint, GLfloat)) \
    P(void, Uniform1fv, (GLint, GLsizei, const GLfloat*)) \
    P(void, Uniform1i, (GLint, GLint)) \
    P(void, Uniform1iv, (GLint, GLsizei, const GLint*)) \
    P(void, Uniform2f, (GLint, GLfloat, GLfloat)) \
    P(void, Uniform2fv, (GLint, GLsizei, const GLfloat*)) \
    P(void, Uniform2i, (GLint, GLint, GLint)) \
    P(void, Uniform2iv, (GLint, GLsizei, const GLint*)) \
    P(void, Uniform3f, (GLint, GLfloat, GLfloat, GLfloat)) \
    P(void, Uniform3fv, (GLint, GLsizei, const GLfloat*)) \
    P(void, Uniform3i, (GLint, GLint, GLint, GLint)) \
    P(void, Uniform3iv, (GLint, GLsizei, const GLint*)) \
    P(void, Uniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat)) \
    P(void, Uniform4fv, (GLint, GLsizei, const GLfloat*)) \
    P(void, Uniform4i, (GLint, GLint, GLint, GLint, GLint)) \
    P(void, Uniform4iv, (GLint, GLsizei, const GLint*)) \
    P(void, UniformMatrix2fv, (GLint, GLsizei, GLboolean, const GLfloat*)) \
    P(void, UniformMatrix3fv, (GLint, GLsizei, GLboolean, const GLfloat*)) \
    P(void, UniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*)) \
    P(void, UseProgram, (GLuint)) \
    P(void, ValidateProgram, (GLuint)) \
    P(void, VertexAttrib1f, (GLuint, GLfloat)) \
    P(void, VertexAttrib1fv, (GLuint, const GLfloat*)) \
    P(void, VertexAttrib2f, (GLuint, GLfloat, GLfloat)) \
    P(void, VertexAttrib2fv, (GLuint, const GLfloat*)) \
    P(void, VertexAttrib3f, (GLuint, GLfloat, GLfloat, GLfloat)) \
    P(void, VertexAttrib3fv, (GLuint, const GLfloat*)) \
    P(void, VertexAttrib4f, (GLuint, GLfloat, GLfloat, GLfloat, GLfloat)) \
    P(void, VertexAttrib4fv, (GLuint, const GLfloat*)) \
    P(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)) \
    P(void, Viewport, (GLint, GLint, GLsizei, GLsizei))

// Framebuffer objects came to desktop GL with 3.0 (EXT-suffixed before), the
// float depth calls and precision query with ES, while ES lacks the double
// depth calls; a missing one makes its operation do nothing.
#define GL_OPTIONAL_ENTRY_POINTS(P) \
    P(void, BindFramebuffer, (GLenum, GLuint)) \
    P(void, BindRenderbuffer, (GLenum, GLuint)) \
    P(GLenum, CheckFramebufferStatus, (GLenum)) \
    P(void, DeleteFramebuffers, (GLsizei, const GLuint*)) \
    P(void, DeleteRenderbuffers, (GLsizei, const GLuint*)) \
    P(void, FramebufferRenderbuffer, (GLenum, GLenum, GLenum, GLuint)) \
    P(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint)) \
    P(void, GenFramebuffers, (GLsizei, GLuint*)) \
    P(void, GenRenderbuffers, (GLsizei, GLuint*)) \
    P(void, GenerateMipmap, (GLenum)) \
    P(void, GetFramebufferAttachmentParameteriv, (GLenum, GLenum, GLenum, GLint*)) \
    P(void, GetRenderbufferParameteriv, (GLenum, GLenum, GLint*)) \
    P(GLboolean, IsFramebuffer, (GLuint)) \
    P(GLboolean, IsRenderbuffer, (GLuint)) \
    P(void, RenderbufferStorage, (GLenum, GLenum, GLsizei, GLsizei)) \
    P(void, GetShaderPrecisionFormat, (GLenum, GLenum, GLint*, GLint*)) \
    P(void, ClearDepthf, (GLfloat)) \
    P(void, DepthRangef, (GLfloat, GLfloat)) \
    P(void, ClearDepth, (GLdouble)) \
    P(void, DepthRange, (GLdouble, GLdouble))

namespace nativelayer {
namespace {

// Holds one function pointer per entry in the required and optional lists, each null until loaded.
// A null pointer is how every operation below tells that a function is missing.
struct EntryPoints {
// Expands one list entry, such as P(void, Clear, (GLbitfield)), into a member named Clear of type
// void(APIENTRY*)(GLbitfield) that starts as nullptr.
#define GL_DECLARE_POINTER(ret, name, params) ret(APIENTRY* name) params = nullptr;
    GL_REQUIRED_ENTRY_POINTS(GL_DECLARE_POINTER)
    GL_OPTIONAL_ENTRY_POINTS(GL_DECLARE_POINTER)
#undef GL_DECLARE_POINTER
};

// These are the loaded entry points of the current context. loadGl fills them and unloadGl empties
// them, and every native_gl_ operation reads them.
EntryPoints gl;
// This is set from the parsed GL_VERSION string. It picks the float or double depth calls, and it
// decides whether shader_source adds a default precision.
bool contextIsEs = false;
// This is true only when GetShaderPrecisionFormat may be called on this context. Otherwise
// native_gl_get_shader_precision_format fills in fixed single-precision values.
bool hasPrecisionQuery = false;
// This caches the GL_EXTENSIONS string once per load. hasExtension searches it, and the
// supported-extensions and get_parameter calls hand out pointers into it, which stay valid until
// the next load or unload.
std::string extensions;
// On ES the compiled text differs from the program's; it gets its own back.
std::unordered_map<GLuint, std::string> givenSources;

// Calls `function` when it was loaded; otherwise gives the result type's zero.
template <typename Function, typename... Arguments>
auto call(Function* function, Arguments... arguments) -> decltype(function(arguments...)) {
    using Result = decltype(function(arguments...));
    // A missing optional function, or a call made before loadGl, lands here. The caller then sees
    // zero, false, null or GL_NO_ERROR instead of a crash.
    if (function == nullptr) {
        return Result();
    }
    // The arguments are forwarded by value in the order given. The return type is deduced from the
    // pointer, so void functions go through the same path.
    return function(arguments...);
}

// The integer a GL query writes through its last parameter; 0 when the query is absent.
template <typename Function, typename... Arguments>
GLint queried(Function* function, Arguments... arguments) {
    // Starting at zero makes the result 0 both when the function is absent and when GL does not
    // write the value.
    GLint value = 0;
    // The address of value is appended after the caller's arguments. For example,
    // queried(gl.GetProgramiv, program, GL_LINK_STATUS) becomes GetProgramiv(program,
    // GL_LINK_STATUS, &value).
    call(function, arguments..., &value);
    return value;
}

// An old driver may know a function only by its extension's name.
template <typename Pointer>
void load(Pointer& pointer, const char* name, const char* extensionName) {
    // The core name is tried first. The suffixed name is only a fallback, so when a driver offers
    // both, the core function wins.
    pointer = reinterpret_cast<Pointer>(backendGlProc(name));
    if (pointer == nullptr) {
        pointer = reinterpret_cast<Pointer>(backendGlProc(extensionName));
    }
}

// GetString may give null, either when it is not loaded or when the query fails. The empty literal
// keeps the view's data() a NUL-terminated string that callers can pass on as a C string.
std::string_view glString(GLenum name) {
    const GLubyte* text = call(gl.GetString, name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// An extension must match a whole space-separated token. For example, "GL_ARB_foo" is not found in
// "GL_ARB_foobar GL_EXT_x", but it is found in "GL_EXT_x GL_ARB_foo".
bool hasExtension(std::string_view name) {
    std::string_view list = extensions;
    while (!list.empty()) {
        // On the last token find gives npos, and substr(0, npos) takes the rest of the list, so
        // the final name is compared too.
        std::size_t end = list.find(' ');
        if (list.substr(0, end) == name) {
            return true;
        }
        // Reaching npos empties the list and ends the loop. Otherwise the search moves one
        // character past the space.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return false;
}

// Places `precision mediump float;` after any #version and #extension lines,
// on the first line of code itself where it can, so compiler messages keep
// their line numbers.
std::string withDefaultPrecision(std::string_view source) {
    // insertAt only moves past version and extension directive lines. Blank lines between them are
    // skipped but are not counted as part of the header.
    std::size_t insertAt = 0;
    std::size_t position = 0;
    // The scan goes line by line until the first line that is neither blank nor a version or
    // extension directive.
    while (position < source.size()) {
        std::size_t lineEnd = source.find('\n', position);
        // A last line with no newline ends at source.size(), so the loop still terminates.
        std::size_t next = lineEnd == std::string_view::npos ? source.size() : lineEnd + 1;
        std::string_view line = source.substr(position, next - position);
        std::size_t first = line.find_first_not_of(" \t\r\n");
        // A line of whitespace alone is skipped without moving insertAt. Such a line stays in the
        // rest, where the precision statement can take its place.
        if (first == std::string_view::npos) {
            position = next;
            continue;
        }
        // The first real code line ends the header. The precision statement must come after every
        // version and extension directive.
        if (line[first] != '#') {
            break;
        }
        std::string_view directive = line.substr(first + 1);
        // Spaces after '#' are allowed, as in "#  version 100". On a line that is only '#' and
        // spaces, find_first_not_of gives npos, and the min clamps it to the whole size.
        directive.remove_prefix(std::min(directive.find_first_not_of(" \t"), directive.size()));
        // Any other directive, such as #define or #ifdef, also ends the header. The precision
        // statement is then inserted before it.
        if (!directive.starts_with("version") && !directive.starts_with("extension")) {
            break;
        }
        position = next;
        // The insertion point moves to the start of the next line. For "#version 100\nvoid
        // main(){}" it becomes 13.
        insertAt = next;
    }
    std::string_view rest = source.substr(insertAt);
    std::size_t first = rest.find_first_not_of(" \t\r\n");
    // A directive must start its own line. So when one comes next, the precision statement takes a
    // line of its own instead of sharing the next line.
    bool directiveFollows = first != std::string_view::npos && rest[first] == '#';
    std::string text(source.substr(0, insertAt));
    // For a source such as "#version 100" with no final newline, insertAt equals the size. A
    // newline is added so the statement does not land on the directive's line.
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    // Tracing "#version 100\n\nvoid main(){}", rest is "\nvoid main(){}". The result is "#version
    // 100\nprecision mediump float; \nvoid main(){}", with the statement on the blank line and the
    // line count unchanged.
    text += directiveFollows ? "precision mediump float;\n" : "precision mediump float; ";
    text += rest;
    return text;
}

// Copies `text` into the caller's buffer as far as it fits, with a NUL.
int copyOut(std::string_view text, char* buffer, int capacity) {
    // A null buffer or a capacity of 0 copies nothing. This lets a caller ask for the length first
    // and then allocate.
    if (buffer != nullptr && capacity > 0) {
        // One byte is kept for the NUL. For "abcdef" with capacity 4, the copy is "abc" followed
        // by the NUL, and the return value is still 6.
        std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
    }
    return static_cast<int>(text.size());
}

using ReadLog = void(APIENTRY*)(GLuint, GLsizei, GLsizei*, GLchar*);

// length is the size GL reported, counting its NUL. The return value is the text length without
// it, so a query of 10 gives 9, and a query of 0 (no text) gives 0.
int readText(ReadLog read, GLuint object, GLint length, char* buffer, int capacity) {
    // GL counts the terminating NUL in its lengths.
    int whole = std::max(length - 1, 0);
    // The buffer is filled only when the reader was loaded and the caller gave room. Otherwise the
    // whole length is still returned.
    if (read != nullptr && buffer != nullptr && capacity > 0) {
        GLsizei written = 0;
        // GL writes at most capacity bytes, including its NUL, and reports in written the number
        // of characters, excluding the NUL.
        read(object, capacity, &written, buffer);
        // Terminating again at written, clamped to capacity - 1, leaves a NUL in place even when
        // GL wrote nothing.
        buffer[std::min(written, capacity - 1)] = '\0';
    }
    return whole;
}

using ReadActive = void(APIENTRY*)(GLuint, GLuint, GLsizei, GLsizei*, GLint*, GLenum*, GLchar*);

// countName and lengthName pick either the attribute queries or the uniform queries. The return
// value is -1 for an index outside the active count; otherwise it is the full name length, with
// the name truncated into the caller's buffer.
int readActive(ReadActive read, GLenum countName, GLenum lengthName, GLuint program, GLuint index, int* size,
               unsigned* type, char* name, int capacity) {
    // If the program is not valid or GetProgramiv is missing, queried gives 0. The count is then
    // 0, so every index is rejected.
    GLint count = queried(gl.GetProgramiv, program, countName);
    GLint longest = queried(gl.GetProgramiv, program, lengthName);
    // Negative counts are clamped to 0 before the unsigned compare, so a bad count cannot widen
    // the accepted range.
    if (read == nullptr || index >= static_cast<GLuint>(std::max(count, 0))) {
        return -1;
    }
    // GL's maximum length includes the NUL. Sizing the temporary buffer from it, with at least one
    // byte, lets the whole name be read before copyOut truncates it for the caller.
    std::string text(static_cast<std::size_t>(std::max(longest, 1)), '\0');
    GLsizei length = 0;
    GLint valueSize = 0;
    GLenum valueType = 0;
    // length receives the name's characters without the NUL. valueSize and valueType receive the
    // array size and the GL type enum.
    read(program, index, static_cast<GLsizei>(text.size()), &length, &valueSize, &valueType, text.data());
    // size and type are optional outputs. A null pointer skips that value.
    if (size != nullptr) {
        *size = valueSize;
    }
    if (type != nullptr) {
        *type = valueType;
    }
    // The NUL is dropped before copying, so copyOut returns the name's own length. For a name
    // "pos" that is 3.
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return copyOut(text, name, capacity);
}

}  // namespace

// The steps are: clear the old state, load every entry into a local table, and give up on the
// first missing required function. Only then are the optional entries loaded, the table installed,
// and the context facts gathered.
bool loadGl() noexcept {
    // Clearing first means a failed load leaves every pointer null, instead of entry points from
    // an earlier context.
    unloadGl();
    EntryPoints loaded;
    // Only the first missing name is kept. The error message names that one function even when
    // several are absent.
    const char* missing = nullptr;
// Each required function is tried by core name and then with the EXT suffix, like the optional
// ones.
#define GL_LOAD_REQUIRED(ret, name, params)             \
    load(loaded.name, "gl" #name, "gl" #name "EXT");    \
    if (loaded.name == nullptr && missing == nullptr) { \
        missing = "gl" #name;                           \
    }
    // Expands one load-and-check per required entry, in list order.
    GL_REQUIRED_ENTRY_POINTS(GL_LOAD_REQUIRED)
#undef GL_LOAD_REQUIRED
    if (missing != nullptr) {
        // This GetString is the newly loaded one, because gl is still empty here. It can itself be
        // null when GetString was the missing function.
        const GLubyte* version = loaded.GetString != nullptr ? loaded.GetString(GL_VERSION) : nullptr;
        // snprintf truncates a message that would exceed this buffer, such as one with a long
        // version string, and keeps the text NUL-terminated.
        char text[300];
        std::snprintf(text, sizeof text, "OpenGL 2.0 or OpenGL ES 2.0 is needed, but the context (%s) lacks %s",
                      version != nullptr ? reinterpret_cast<const char*>(version) : "version unknown", missing);
        // recordError receives the formatted text. loadGl reports failure only through its false
        // result.
        recordError(text);
        return false;
    }
#define GL_LOAD_OPTIONAL(ret, name, params) load(loaded.name, "gl" #name, "gl" #name "EXT");
    // An optional function that stays null is not an error. Its operation later does nothing or
    // returns zero through call.
    GL_OPTIONAL_ENTRY_POINTS(GL_LOAD_OPTIONAL)
#undef GL_LOAD_OPTIONAL
    gl = loaded;
    // The installed table must come before this block, because glString reads gl.GetString. The
    // string parsing and copying run inside guarded, with false as the fallback value passed to
    // it.
    return guarded(false, [] {
        // For example, a desktop string "4.6.0 vendor" parses as 4.6, and "OpenGL ES 2.0 vendor"
        // parses as ES 2.0.
        GlVersion version = parseGlVersion(glString(GL_VERSION));
        contextIsEs = version.es;
        // The extension list is stored before hasExtension runs two lines below, since that check
        // reads this copy.
        extensions = glString(GL_EXTENSIONS);
        // Saved sources belong to the previous context's shader names, which a new context may
        // reuse.
        givenSources.clear();
        // Desktop GL has the precision query from 4.1 or with ES 2.0 compatibility.
        hasPrecisionQuery = contextIsEs || version.atLeast(4, 1) || hasExtension("GL_ARB_ES2_compatibility");
        return true;
    });
}

// Resets all shared state to its empty defaults. After this, every operation goes through call's
// missing-function path.
void unloadGl() noexcept {
    gl = EntryPoints{};
    contextIsEs = false;
    hasPrecisionQuery = false;
    extensions.clear();
    givenSources.clear();
}

}  // namespace nativelayer

using namespace nativelayer;

int native_gl_is_context_lost() {
    // The context counts as lost when the backend reports no current context, or when loading
    // never set GetString. Either case gives 1.
    return !backendHasCurrentContext() || gl.GetString == nullptr ? 1 : 0;
}

// The returned pointer refers to the cached list. It is the empty string before loading or after
// unloading.
const char* native_gl_get_supported_extensions() {
    return extensions.c_str();
}

// Null and empty names give 0 straight away. An empty token could otherwise match an empty field
// between two spaces in the list.
int native_gl_get_extension(const char* name) {
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    std::string_view wanted = name;
    // An exact listed name is accepted as given, such as "GL_OES_texture_float".
    if (hasExtension(wanted)) {
        return 1;
    }
    // A name without the GL_ prefix is tried again with the prefix, so "OES_texture_float" matches
    // "GL_OES_texture_float". The string building runs inside guarded, with 0 as its fallback.
    return guarded(0, [wanted] { return hasExtension("GL_" + std::string(wanted)) ? 1 : 0; });
}

// Each one-line operation below passes its arguments through call. It does nothing, or gives zero,
// when the function was not loaded.
void native_gl_active_texture(unsigned texture) { call(gl.ActiveTexture, texture); }
void native_gl_attach_shader(unsigned program, unsigned shader) { call(gl.AttachShader, program, shader); }
void native_gl_bind_attrib_location(unsigned program, unsigned index, const char* name) {
    call(gl.BindAttribLocation, program, index, name);
}
void native_gl_bind_buffer(unsigned target, unsigned buffer) { call(gl.BindBuffer, target, buffer); }
void native_gl_bind_framebuffer(unsigned target, unsigned framebuffer) {
    call(gl.BindFramebuffer, target, framebuffer);
}
void native_gl_bind_renderbuffer(unsigned target, unsigned renderbuffer) {
    call(gl.BindRenderbuffer, target, renderbuffer);
}
void native_gl_bind_texture(unsigned target, unsigned texture) { call(gl.BindTexture, target, texture); }
void native_gl_blend_color(float red, float green, float blue, float alpha) {
    call(gl.BlendColor, red, green, blue, alpha);
}
void native_gl_blend_equation(unsigned mode) { call(gl.BlendEquation, mode); }
void native_gl_blend_equation_separate(unsigned modeRGB, unsigned modeAlpha) {
    call(gl.BlendEquationSeparate, modeRGB, modeAlpha);
}
void native_gl_blend_func(unsigned sfactor, unsigned dfactor) { call(gl.BlendFunc, sfactor, dfactor); }
void native_gl_blend_func_separate(unsigned srcRGB, unsigned dstRGB, unsigned srcAlpha, unsigned dstAlpha) {
    call(gl.BlendFuncSeparate, srcRGB, dstRGB, srcAlpha, dstAlpha);
}
// std::intptr_t is converted to GL's pointer-sized size type, so buffer sizes above the int range
// reach GL unchanged.
void native_gl_buffer_data(unsigned target, std::intptr_t size, const void* data, unsigned usage) {
    call(gl.BufferData, target, static_cast<GLsizeiptr>(size), data, usage);
}
void native_gl_buffer_sub_data(unsigned target, std::intptr_t offset, std::intptr_t size, const void* data) {
    call(gl.BufferSubData, target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
}
// This gives 0 when the framebuffer functions are missing. That is not any complete or incomplete
// status value.
unsigned native_gl_check_framebuffer_status(unsigned target) { return call(gl.CheckFramebufferStatus, target); }
void native_gl_clear(unsigned mask) { call(gl.Clear, mask); }
void native_gl_clear_color(float red, float green, float blue, float alpha) {
    call(gl.ClearColor, red, green, blue, alpha);
}
// ES has only the float form and desktop GL the double form. Picking by contextIsEs means that on
// desktop a loaded ClearDepthf is still passed over for ClearDepth.
void native_gl_clear_depth(float depth) {
    if (contextIsEs) {
        call(gl.ClearDepthf, depth);
    } else {
        call(gl.ClearDepth, static_cast<GLdouble>(depth));
    }
}
void native_gl_clear_stencil(int s) { call(gl.ClearStencil, s); }
void native_gl_color_mask(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha) {
    call(gl.ColorMask, red, green, blue, alpha);
}
void native_gl_compile_shader(unsigned shader) { call(gl.CompileShader, shader); }
void native_gl_compressed_tex_image_2d(unsigned target, int level, unsigned internalformat, int width, int height,
                                       int border, int imageSize, const void* data) {
    call(gl.CompressedTexImage2D, target, level, internalformat, width, height, border, imageSize, data);
}
void native_gl_compressed_tex_sub_image_2d(unsigned target, int level, int xoffset, int yoffset, int width,
                                           int height, unsigned format, int imageSize, const void* data) {
    call(gl.CompressedTexSubImage2D, target, level, xoffset, yoffset, width, height, format, imageSize, data);
}
void native_gl_copy_tex_image_2d(unsigned target, int level, unsigned internalformat, int x, int y, int width,
                                 int height, int border) {
    call(gl.CopyTexImage2D, target, level, internalformat, x, y, width, height, border);
}
void native_gl_copy_tex_sub_image_2d(unsigned target, int level, int xoffset, int yoffset, int x, int y, int width,
                                     int height) {
    call(gl.CopyTexSubImage2D, target, level, xoffset, yoffset, x, y, width, height);
}

namespace {

// Generates a single object name through a Gen*s function, with count 1.
template <typename Generate>
unsigned createOne(Generate* generate) {
    // If the generate function is missing, 0 stays and is returned. GL reserves 0 for the default
    // object.
    GLuint name = 0;
    call(generate, 1, &name);
    return name;
}

// Wraps the one name in a one-element array, as the Delete*s functions take a count and a list.
template <typename Delete>
void deleteOne(Delete* remove, unsigned name) {
    GLuint names[] = {name};
    call(remove, 1, names);
}

}  // namespace

// Buffers, framebuffers, renderbuffers and textures are created through generated names, while
// programs and shaders come from their own Create calls.
unsigned native_gl_create_buffer() { return createOne(gl.GenBuffers); }
unsigned native_gl_create_framebuffer() { return createOne(gl.GenFramebuffers); }
unsigned native_gl_create_program() { return call(gl.CreateProgram); }
unsigned native_gl_create_renderbuffer() { return createOne(gl.GenRenderbuffers); }
unsigned native_gl_create_shader(unsigned type) { return call(gl.CreateShader, type); }
unsigned native_gl_create_texture() { return createOne(gl.GenTextures); }
void native_gl_cull_face(unsigned mode) { call(gl.CullFace, mode); }
void native_gl_delete_buffer(unsigned buffer) { deleteOne(gl.DeleteBuffers, buffer); }
void native_gl_delete_framebuffer(unsigned framebuffer) { deleteOne(gl.DeleteFramebuffers, framebuffer); }
void native_gl_delete_program(unsigned program) { call(gl.DeleteProgram, program); }
void native_gl_delete_renderbuffer(unsigned renderbuffer) { deleteOne(gl.DeleteRenderbuffers, renderbuffer); }
// The shader is deleted first, and then its saved source is dropped. A later shader given the same
// name then does not report this shader's text.
void native_gl_delete_shader(unsigned shader) {
    call(gl.DeleteShader, shader);
    givenSources.erase(shader);
}
void native_gl_delete_texture(unsigned texture) { deleteOne(gl.DeleteTextures, texture); }
void native_gl_depth_func(unsigned func) { call(gl.DepthFunc, func); }
void native_gl_depth_mask(unsigned char flag) { call(gl.DepthMask, flag); }
// As with clear_depth, contextIsEs chooses between the float pair and the double pair. A missing
// choice makes this call do nothing.
void native_gl_depth_range(float zNear, float zFar) {
    if (contextIsEs) {
        call(gl.DepthRangef, zNear, zFar);
    } else {
        call(gl.DepthRange, static_cast<GLdouble>(zNear), static_cast<GLdouble>(zFar));
    }
}
void native_gl_detach_shader(unsigned program, unsigned shader) { call(gl.DetachShader, program, shader); }
void native_gl_disable(unsigned cap) { call(gl.Disable, cap); }
void native_gl_disable_vertex_attrib_array(unsigned index) { call(gl.DisableVertexAttribArray, index); }
void native_gl_draw_arrays(unsigned mode, int first, int count) { call(gl.DrawArrays, mode, first, count); }
// The offset is passed as GL's pointer parameter, which GL reads as a byte offset into the bound
// element array buffer.
void native_gl_draw_elements(unsigned mode, int count, unsigned type, std::intptr_t offset) {
    call(gl.DrawElements, mode, count, type, reinterpret_cast<const void*>(offset));
}
void native_gl_enable(unsigned cap) { call(gl.Enable, cap); }
void native_gl_enable_vertex_attrib_array(unsigned index) { call(gl.EnableVertexAttribArray, index); }
void native_gl_finish() { call(gl.Finish); }
void native_gl_flush() { call(gl.Flush); }
void native_gl_framebuffer_renderbuffer(unsigned target, unsigned attachment, unsigned renderbuffertarget,
                                        unsigned renderbuffer) {
    call(gl.FramebufferRenderbuffer, target, attachment, renderbuffertarget, renderbuffer);
}
void native_gl_framebuffer_texture_2d(unsigned target, unsigned attachment, unsigned textarget, unsigned texture,
                                      int level) {
    call(gl.FramebufferTexture2D, target, attachment, textarget, texture, level);
}
void native_gl_front_face(unsigned mode) { call(gl.FrontFace, mode); }
void native_gl_generate_mipmap(unsigned target) { call(gl.GenerateMipmap, target); }

// The result is -1 for an index past the active attribute count; otherwise it is the full name
// length. readActive runs inside guarded, with -1 as the fallback value.
int native_gl_get_active_attrib(unsigned program, unsigned index, int* size, unsigned* type, char* name,
                                int nameCapacity) {
    return guarded(-1, [&] {
        return readActive(gl.GetActiveAttrib, GL_ACTIVE_ATTRIBUTES, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, program, index,
                          size, type, name, nameCapacity);
    });
}

// Same shape as native_gl_get_active_attrib, but it reads the active uniform count, the longest
// uniform name and GetActiveUniform.
int native_gl_get_active_uniform(unsigned program, unsigned index, int* size, unsigned* type, char* name,
                                 int nameCapacity) {
    return guarded(-1, [&] {
        return readActive(gl.GetActiveUniform, GL_ACTIVE_UNIFORMS, GL_ACTIVE_UNIFORM_MAX_LENGTH, program, index,
                          size, type, name, nameCapacity);
    });
}

// Without room for a single name, nothing is asked of GL and 0 is returned.
int native_gl_get_attached_shaders(unsigned program, int maxCount, unsigned* shaders) {
    if (shaders == nullptr || maxCount <= 0) {
        return 0;
    }
    GLsizei count = 0;
    // GL writes at most maxCount names into shaders and sets count to how many were written, which
    // is the return value.
    call(gl.GetAttachedShaders, program, maxCount, &count, shaders);
    return count;
}

// A missing function gives -1 here, not call's 0, because 0 is a valid attribute location.
int native_gl_get_attrib_location(unsigned program, const char* name) {
    if (gl.GetAttribLocation == nullptr) {
        return -1;
    }
    return gl.GetAttribLocation(program, name);
}

int native_gl_get_buffer_parameter(unsigned target, unsigned pname) {
    return queried(gl.GetBufferParameteriv, target, pname);
}

// String names return a C string that comes from GL or from the cached extension list, and no
// numbers are written. Every other name writes through ints and/or floats, each of which must hold
// as many values as that name yields, and then returns nullptr.
const char* native_gl_get_parameter(unsigned pname, int* ints, float* floats) {
    switch (pname) {
    case GL_VENDOR:
    case GL_RENDERER:
    case GL_VERSION:
    case GL_SHADING_LANGUAGE_VERSION:
        // data() is NUL-terminated here, because glString views either GL's C string or an empty
        // literal.
        return glString(pname).data();
    case GL_EXTENSIONS:
        // This is the copy taken at load time, so it is not a fresh GL_EXTENSIONS query.
        return extensions.c_str();
    default:
        break;
    }
    if (ints != nullptr) {
        // When both arrays are given, GL is queried twice, once as integers and once as floats.
        call(gl.GetIntegerv, pname, ints);
    }
    if (floats != nullptr) {
        call(gl.GetFloatv, pname, floats);
    }
    return nullptr;
}

// This gives GL_NO_ERROR, which is 0, when GetError was not loaded.
unsigned native_gl_get_error() { return call(gl.GetError); }

int native_gl_get_framebuffer_attachment_parameter(unsigned target, unsigned attachment, unsigned pname) {
    return queried(gl.GetFramebufferAttachmentParameteriv, target, attachment, pname);
}

int native_gl_get_program_parameter(unsigned program, unsigned pname) {
    return queried(gl.GetProgramiv, program, pname);
}

int native_gl_get_program_info_log(unsigned program, char* log, int capacity) {
    // The log length includes GL's NUL and is 0 when there is no log. readText turns it into the
    // text length.
    GLint length = queried(gl.GetProgramiv, program, GL_INFO_LOG_LENGTH);
    return readText(gl.GetProgramInfoLog, program, length, log, capacity);
}

int native_gl_get_renderbuffer_parameter(unsigned target, unsigned pname) {
    return queried(gl.GetRenderbufferParameteriv, target, pname);
}

int native_gl_get_shader_parameter(unsigned shader, unsigned pname) {
    return queried(gl.GetShaderiv, shader, pname);
}

// Fills three ints: the range's low and high log2 bounds, then the precision bits. A null output
// writes nothing.
void native_gl_get_shader_precision_format(unsigned shaderType, unsigned precisionType, int* rangeAndPrecision) {
    if (rangeAndPrecision == nullptr) {
        return;
    }
    // Both checks are needed. The pointer can load on a desktop context older than 4.1 that lacks
    // the ES 2.0 compatibility extension.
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
    // Floats get the IEEE single range of 2^-127 to 2^127 and 23 mantissa bits. Integers get a
    // 32-bit signed range, reported as 31 and 30, with a precision of 0.
    rangeAndPrecision[0] = isFloat ? 127 : 31;
    rangeAndPrecision[1] = isFloat ? 127 : 30;
    rangeAndPrecision[2] = isFloat ? 23 : 0;
}

int native_gl_get_shader_info_log(unsigned shader, char* log, int capacity) {
    GLint length = queried(gl.GetShaderiv, shader, GL_INFO_LOG_LENGTH);
    return readText(gl.GetShaderInfoLog, shader, length, log, capacity);
}

// On ES, a fragment shader's own text is returned from givenSources, without the added precision
// statement. Other shaders read back from GL.
int native_gl_get_shader_source(unsigned shader, char* source, int capacity) {
    if (auto given = givenSources.find(shader); given != givenSources.end()) {
        return copyOut(given->second, source, capacity);
    }
    // For shaders with no saved text, the length comes from GL_SHADER_SOURCE_LENGTH, which
    // includes the NUL.
    GLint length = queried(gl.GetShaderiv, shader, GL_SHADER_SOURCE_LENGTH);
    return readText(gl.GetShaderSource, shader, length, source, capacity);
}

int native_gl_get_tex_parameter(unsigned target, unsigned pname) {
    return queried(gl.GetTexParameteriv, target, pname);
}

// values must hold every component of the uniform's type, for example 16 floats for a mat4. A null
// array skips the query.
void native_gl_get_uniform(unsigned program, int location, float* values) {
    if (values != nullptr) {
        call(gl.GetUniformfv, program, location, values);
    }
}

// Like the attribute lookup, this gives -1 when the function is missing. The value 0 would name a
// real uniform.
int native_gl_get_uniform_location(unsigned program, const char* name) {
    if (gl.GetUniformLocation == nullptr) {
        return -1;
    }
    return gl.GetUniformLocation(program, name);
}

void native_gl_get_vertex_attrib(unsigned index, unsigned pname, float* values) {
    if (values != nullptr) {
        call(gl.GetVertexAttribfv, index, pname, values);
    }
}

// The attribute's pointer, which is a byte offset into its buffer when one is bound, is returned
// as an integer. It is 0 when the query is missing.
std::intptr_t native_gl_get_vertex_attrib_offset(unsigned index, unsigned pname) {
    void* pointer = nullptr;
    call(gl.GetVertexAttribPointerv, index, pname, &pointer);
    return reinterpret_cast<std::intptr_t>(pointer);
}

void native_gl_hint(unsigned target, unsigned mode) { call(gl.Hint, target, mode); }
// GLboolean results are normalized to exactly 0 or 1, and a missing function gives 0.
int native_gl_is_buffer(unsigned buffer) { return call(gl.IsBuffer, buffer) != 0 ? 1 : 0; }
int native_gl_is_enabled(unsigned cap) { return call(gl.IsEnabled, cap) != 0 ? 1 : 0; }
int native_gl_is_framebuffer(unsigned framebuffer) { return call(gl.IsFramebuffer, framebuffer) != 0 ? 1 : 0; }
int native_gl_is_program(unsigned program) { return call(gl.IsProgram, program) != 0 ? 1 : 0; }
int native_gl_is_renderbuffer(unsigned renderbuffer) { return call(gl.IsRenderbuffer, renderbuffer) != 0 ? 1 : 0; }
int native_gl_is_shader(unsigned shader) { return call(gl.IsShader, shader) != 0 ? 1 : 0; }
int native_gl_is_texture(unsigned texture) { return call(gl.IsTexture, texture) != 0 ? 1 : 0; }
void native_gl_line_width(float width) { call(gl.LineWidth, width); }
void native_gl_link_program(unsigned program) { call(gl.LinkProgram, program); }
void native_gl_pixel_storei(unsigned pname, int param) { call(gl.PixelStorei, pname, param); }
void native_gl_polygon_offset(float factor, float units) { call(gl.PolygonOffset, factor, units); }
void native_gl_read_pixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels) {
    call(gl.ReadPixels, x, y, width, height, format, type, pixels);
}
void native_gl_renderbuffer_storage(unsigned target, unsigned internalformat, int width, int height) {
    call(gl.RenderbufferStorage, target, internalformat, width, height);
}
void native_gl_sample_coverage(float value, unsigned char invert) { call(gl.SampleCoverage, value, invert); }
void native_gl_scissor(int x, int y, int width, int height) { call(gl.Scissor, x, y, width, height); }

// On ES, fragment shaders get the default precision and their own text is saved for
// get_shader_source. Every other case passes the text straight through and drops any saved text.
void native_gl_shader_source(unsigned shader, const char* source) {
    if (gl.ShaderSource == nullptr) {
        return;
    }
    // No text replaces the source all the same, so a later compile cannot
    // quietly succeed on the text that was there before.
    if (source == nullptr) {
        // An empty source is still sent to GL, and that replaces the shader's earlier text.
        source = "";
    }
    // Only ES needs the type. On desktop, type stays 0, so every shader takes the plain path
    // below.
    GLint type = contextIsEs ? queried(gl.GetShaderiv, shader, GL_SHADER_TYPE) : 0;
    if (type != GL_FRAGMENT_SHADER) {
        // Dropping the saved text keeps get_shader_source from returning a fragment text this
        // shader had before.
        givenSources.erase(shader);
        gl.ShaderSource(shader, 1, &source, nullptr);
        return;
    }
    // The copying and insertion run inside guarded, with 0 as its fallback value. The saved text
    // is replaced only after ShaderSource has been called with the rewritten text.
    guarded(0, [shader, source] {
        // For example, "void main(){...}" becomes "precision mediump float; void main(){...}",
        // which stays on one line.
        std::string text = withDefaultPrecision(source);
        const GLchar* texts[] = {text.c_str()};
        gl.ShaderSource(shader, 1, texts, nullptr);
        // The caller's text is stored without the added statement, so reading the source back
        // gives what was passed in.
        givenSources.insert_or_assign(shader, std::string(source));
        return 0;
    });
}

void native_gl_stencil_func(unsigned func, int ref, unsigned mask) { call(gl.StencilFunc, func, ref, mask); }
void native_gl_stencil_func_separate(unsigned face, unsigned func, int ref, unsigned mask) {
    call(gl.StencilFuncSeparate, face, func, ref, mask);
}
void native_gl_stencil_mask(unsigned mask) { call(gl.StencilMask, mask); }
void native_gl_stencil_mask_separate(unsigned face, unsigned mask) { call(gl.StencilMaskSeparate, face, mask); }
void native_gl_stencil_op(unsigned fail, unsigned zfail, unsigned zpass) { call(gl.StencilOp, fail, zfail, zpass); }
void native_gl_stencil_op_separate(unsigned face, unsigned fail, unsigned zfail, unsigned zpass) {
    call(gl.StencilOpSeparate, face, fail, zfail, zpass);
}
void native_gl_tex_image_2d(unsigned target, int level, int internalformat, int width, int height, int border,
                            unsigned format, unsigned type, const void* pixels) {
    call(gl.TexImage2D, target, level, internalformat, width, height, border, format, type, pixels);
}
void native_gl_tex_parameterf(unsigned target, unsigned pname, float param) {
    call(gl.TexParameterf, target, pname, param);
}
void native_gl_tex_parameteri(unsigned target, unsigned pname, int param) {
    call(gl.TexParameteri, target, pname, param);
}
void native_gl_tex_sub_image_2d(unsigned target, int level, int xoffset, int yoffset, int width, int height,
                                unsigned format, unsigned type, const void* pixels) {
    call(gl.TexSubImage2D, target, level, xoffset, yoffset, width, height, format, type, pixels);
}
// The uniform setters act on the program made current by use_program. Each *v form reads count
// elements of its size from v.
void native_gl_uniform1f(int location, float x) { call(gl.Uniform1f, location, x); }
void native_gl_uniform1fv(int location, int count, const float* v) { call(gl.Uniform1fv, location, count, v); }
void native_gl_uniform1i(int location, int x) { call(gl.Uniform1i, location, x); }
void native_gl_uniform1iv(int location, int count, const int* v) { call(gl.Uniform1iv, location, count, v); }
void native_gl_uniform2f(int location, float x, float y) { call(gl.Uniform2f, location, x, y); }
void native_gl_uniform2fv(int location, int count, const float* v) { call(gl.Uniform2fv, location, count, v); }
void native_gl_uniform2i(int location, int x, int y) { call(gl.Uniform2i, location, x, y); }
void native_gl_uniform2iv(int location, int count, const int* v) { call(gl.Uniform2iv, location, count, v); }
void native_gl_uniform3f(int location, float x, float y, float z) { call(gl.Uniform3f, location, x, y, z); }
void native_gl_uniform3fv(int location, int count, const float* v) { call(gl.Uniform3fv, location, count, v); }
void native_gl_uniform3i(int location, int x, int y, int z) { call(gl.Uniform3i, location, x, y, z); }
void native_gl_uniform3iv(int location, int count, const int* v) { call(gl.Uniform3iv, location, count, v); }
void native_gl_uniform4f(int location, float x, float y, float z, float w) {
    call(gl.Uniform4f, location, x, y, z, w);
}
void native_gl_uniform4fv(int location, int count, const float* v) { call(gl.Uniform4fv, location, count, v); }
void native_gl_uniform4i(int location, int x, int y, int z, int w) { call(gl.Uniform4i, location, x, y, z, w); }
void native_gl_uniform4iv(int location, int count, const int* v) { call(gl.Uniform4iv, location, count, v); }
// The matrix setters read count matrices of 4, 9 or 16 floats. transpose is passed through as a
// GLboolean.
void native_gl_uniform_matrix2fv(int location, int count, unsigned char transpose, const float* value) {
    call(gl.UniformMatrix2fv, location, count, transpose, value);
}
void native_gl_uniform_matrix3fv(int location, int count, unsigned char transpose, const float* value) {
    call(gl.UniformMatrix3fv, location, count, transpose, value);
}
void native_gl_uniform_matrix4fv(int location, int count, unsigned char transpose, const float* value) {
    call(gl.UniformMatrix4fv, location, count, transpose, value);
}
void native_gl_use_program(unsigned program) { call(gl.UseProgram, program); }
void native_gl_validate_program(unsigned program) { call(gl.ValidateProgram, program); }
void native_gl_vertex_attrib1f(unsigned index, float x) { call(gl.VertexAttrib1f, index, x); }
void native_gl_vertex_attrib1fv(unsigned index, const float* v) { call(gl.VertexAttrib1fv, index, v); }
void native_gl_vertex_attrib2f(unsigned index, float x, float y) { call(gl.VertexAttrib2f, index, x, y); }
void native_gl_vertex_attrib2fv(unsigned index, const float* v) { call(gl.VertexAttrib2fv, index, v); }
void native_gl_vertex_attrib3f(unsigned index, float x, float y, float z) {
    call(gl.VertexAttrib3f, index, x, y, z);
}
void native_gl_vertex_attrib3fv(unsigned index, const float* v) { call(gl.VertexAttrib3fv, index, v); }
void native_gl_vertex_attrib4f(unsigned index, float x, float y, float z, float w) {
    call(gl.VertexAttrib4f, index, x, y, z, w);
}
void native_gl_vertex_attrib4fv(unsigned index, const float* v) { call(gl.VertexAttrib4fv, index, v); }
// As in draw_elements, the offset goes into GL's pointer parameter, which is a byte offset into
// the buffer bound to GL_ARRAY_BUFFER.
void native_gl_vertex_attrib_pointer(unsigned index, int size, unsigned type, unsigned char normalized, int stride,
                                     std::intptr_t offset) {
    call(gl.VertexAttribPointer, index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
}
void native_gl_viewport(int x, int y, int width, int height) { call(gl.Viewport, x, y, width, height); }
