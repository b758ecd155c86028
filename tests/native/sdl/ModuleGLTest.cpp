// OpenGL through the module's operations on a real context, desktop and
// OpenGL ES 2.0: the renderer's own shader texts compile, link and draw, and
// the picture reaches the window.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "SdlSession.h"
#include "frame/Error.h"
#include "frame/GLRenderContext.h"
#include "frame/ModuleLoader.h"
#include "frame/NativeBindings.h"
#include "presentation/GLUtils.h"

namespace {

const char* const vertexSource =
    "attribute vec4 aPosition;\r\n\t\t\tattribute vec2 aTexCoord;\r\n\t\t\tvarying vec2 vTexCoord;\r\n\t\t\t\r\n"
    "\t\t\tuniform mat4 uMatrix;\r\n\t\t\t\r\n\t\t\tvoid main(void) {\r\n\t\t\t\t\r\n"
    "\t\t\t\tvTexCoord = aTexCoord;\r\n\t\t\t\tgl_Position = uMatrix * aPosition;\r\n\t\t\t\t\r\n\t\t\t}";
const char* const fragmentSource =
    "varying vec2 vTexCoord;\r\n\t\t\tuniform sampler2D uImage0;\r\n\t\t\t\r\n\t\t\tvoid main(void)\r\n"
    "\t\t\t{\r\n\t\t\t\tgl_FragColor = texture2D (uImage0, vTexCoord);\r\n\t\t\t}";

struct Compiled {
    unsigned shader = 0;
    int status = 0;
    std::string log;
};

Compiled compile(LoadedModule& native, unsigned type, const char* source) {
    Compiled result;
    result.shader = native.gl_create_shader(type);
    native.gl_shader_source(result.shader, source);
    native.gl_compile_shader(result.shader);
    result.status = native.gl_get_shader_parameter(result.shader, GL_COMPILE_STATUS);
    char log[1024] = "";
    native.gl_get_shader_info_log(result.shader, log, sizeof log);
    result.log = log;
    return result;
}

std::string shaderSource(LoadedModule& native, unsigned shader) {
    std::vector<char> text(1024);
    int length = native.gl_get_shader_source(shader, text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), static_cast<std::size_t>(std::max(0, length)));
}

using Rgb = std::array<int, 3>;

struct Ppm {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    Rgb at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

Ppm readPpm(const std::string& path) {
    Ppm image;
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    file >> magic >> image.width >> image.height >> maximum;
    file.get();
    image.pixels.assign(std::istreambuf_iterator<char>(file), {});
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 3);
    return image;
}

struct ModuleKind {
    const char* name;
    const char* path;
    bool es;
};

void PrintTo(const ModuleKind& kind, std::ostream* out) { *out << kind.name; }

class SdlGL : public ::testing::TestWithParam<ModuleKind> {};

TEST_P(SdlGL, ContextIsOfTheKindAsked) {
    SdlSession sdl(GetParam().path);
    ASSERT_TRUE(sdl.ready());
    std::string version = sdl.native.gl_get_parameter(GL_VERSION, nullptr, nullptr);
    EXPECT_EQ(version.starts_with("OpenGL ES"), GetParam().es) << version;
    EXPECT_EQ(sdl.native.gl_is_context_lost(), 0);
    int viewport[4] = {};
    EXPECT_EQ(sdl.native.gl_get_parameter(GL_VIEWPORT, viewport, nullptr), nullptr);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
}

// The renderer's way through GL: its shader texts, a buffer of four vertices
// and a 2 × 2 texture stretched over the window, one colour per quarter.
TEST_P(SdlGL, RendererShaderTextsDrawTheTextureOnScreen) {
    SdlSession sdl(GetParam().path);
    ASSERT_TRUE(sdl.ready());
    LoadedModule& gl = sdl.native;

    Compiled vertex = compile(gl, GL_VERTEX_SHADER, vertexSource);
    ASSERT_EQ(vertex.status, 1) << vertex.log;
    Compiled fragment = compile(gl, GL_FRAGMENT_SHADER, fragmentSource);
    ASSERT_EQ(fragment.status, 1) << fragment.log;
    EXPECT_EQ(shaderSource(gl, fragment.shader), fragmentSource) << "the program's text comes back unchanged";
    unsigned program = gl.gl_create_program();
    gl.gl_attach_shader(program, vertex.shader);
    gl.gl_attach_shader(program, fragment.shader);
    gl.gl_link_program(program);
    ASSERT_EQ(gl.gl_get_program_parameter(program, GL_LINK_STATUS), 1);

    gl.gl_use_program(program);
    int position = gl.gl_get_attrib_location(program, "aPosition");
    int texCoord = gl.gl_get_attrib_location(program, "aTexCoord");
    int matrix = gl.gl_get_uniform_location(program, "uMatrix");
    int sampler = gl.gl_get_uniform_location(program, "uImage0");
    ASSERT_GE(position, 0);
    ASSERT_GE(texCoord, 0);
    ASSERT_GE(matrix, 0);
    ASSERT_GE(sampler, 0);
    gl.gl_enable_vertex_attrib_array(static_cast<unsigned>(position));
    gl.gl_enable_vertex_attrib_array(static_cast<unsigned>(texCoord));
    gl.gl_uniform1i(sampler, 0);

    const float vertices[] = {800, 600, 0, 1, 1, 0, 600, 0, 0, 1, 800, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    unsigned buffer = gl.gl_create_buffer();
    ASSERT_NE(buffer, 0u);
    gl.gl_bind_buffer(GL_ARRAY_BUFFER, buffer);
    gl.gl_buffer_data(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    gl.gl_bind_buffer(GL_ARRAY_BUFFER, 0);

    // Top row red, green; bottom row blue, white.
    const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    unsigned texture = gl.gl_create_texture();
    ASSERT_NE(texture, 0u);
    gl.gl_bind_texture(GL_TEXTURE_2D, texture);
    gl.gl_tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.gl_tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.gl_tex_image_2d(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    gl.gl_tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.gl_tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.gl_bind_texture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(gl.gl_get_error(), static_cast<unsigned>(GL_NO_ERROR));

    std::array<unsigned char, 4> readBack{};
    session::draw = [&] {
        gl.gl_viewport(0, 0, 800, 600);
        gl.gl_clear_color(0, 0, 0, 1);
        gl.gl_clear(GL_COLOR_BUFFER_BIT);
        const float ortho[] = {2.0f / 800, 0, 0, 0, 0, -2.0f / 600, 0, 0, 0, 0, -0.001f, 0, -1, 1, 0, 1};
        gl.gl_uniform_matrix4fv(matrix, 1, 0, ortho);
        gl.gl_active_texture(GL_TEXTURE0);
        gl.gl_bind_texture(GL_TEXTURE_2D, texture);
        gl.gl_bind_buffer(GL_ARRAY_BUFFER, buffer);
        gl.gl_vertex_attrib_pointer(static_cast<unsigned>(position), 3, GL_FLOAT, 0, 20, 0);
        gl.gl_vertex_attrib_pointer(static_cast<unsigned>(texCoord), 2, GL_FLOAT, 0, 20, 12);
        gl.gl_draw_arrays(GL_TRIANGLE_STRIP, 0, 4);
        // GL counts rows from the bottom: this is the top-left quarter.
        gl.gl_read_pixels(200, 450, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    };
    ASSERT_TRUE(sdl.pumpUntil([&] { return sdl.countOf('R') >= 3; }));
    EXPECT_EQ(readBack, (std::array<unsigned char, 4>{255, 0, 0, 255}));

    std::string id = xwin("wait carveLabyrinth 10");
    ASSERT_FALSE(id.empty());
    std::string path = ::testing::TempDir() + "sdl_gl_" + GetParam().name + ".ppm";
    xwin("capture " + id + " " + path);
    Ppm shot = readPpm(path);
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    EXPECT_EQ(shot.at(200, 150), (Rgb{255, 0, 0}));
    EXPECT_EQ(shot.at(600, 150), (Rgb{0, 255, 0}));
    EXPECT_EQ(shot.at(200, 450), (Rgb{0, 0, 255}));
    EXPECT_EQ(shot.at(600, 450), (Rgb{255, 255, 255}));
}

// Every object kind made, recognised and deleted through its own operations.
TEST_P(SdlGL, ObjectsAreMadeRecognisedAndDeleted) {
    SdlSession sdl(GetParam().path);
    ASSERT_TRUE(sdl.ready());
    LoadedModule& gl = sdl.native;
    struct Kind {
        const char* name;
        unsigned (*create)();
        void (*bind)(LoadedModule&, unsigned);
        int (*is)(unsigned);
        void (*remove)(unsigned);
    };
    const Kind kinds[] = {
        {"buffer", gl.gl_create_buffer, [](LoadedModule& m, unsigned n) { m.gl_bind_buffer(GL_ARRAY_BUFFER, n); },
         gl.gl_is_buffer, gl.gl_delete_buffer},
        {"texture", gl.gl_create_texture, [](LoadedModule& m, unsigned n) { m.gl_bind_texture(GL_TEXTURE_2D, n); },
         gl.gl_is_texture, gl.gl_delete_texture},
        {"framebuffer", gl.gl_create_framebuffer,
         [](LoadedModule& m, unsigned n) { m.gl_bind_framebuffer(GL_FRAMEBUFFER, n); }, gl.gl_is_framebuffer,
         gl.gl_delete_framebuffer},
        {"renderbuffer", gl.gl_create_renderbuffer,
         [](LoadedModule& m, unsigned n) { m.gl_bind_renderbuffer(GL_RENDERBUFFER, n); }, gl.gl_is_renderbuffer,
         gl.gl_delete_renderbuffer},
        {"program", gl.gl_create_program, nullptr, gl.gl_is_program, gl.gl_delete_program},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        unsigned name = kind.create();
        ASSERT_NE(name, 0u);
        if (kind.bind != nullptr) {
            kind.bind(gl, name);
        }
        EXPECT_EQ(kind.is(name), 1);
        if (kind.bind != nullptr) {
            kind.bind(gl, 0);
        }
        kind.remove(name);
        EXPECT_EQ(kind.is(name), 0);
    }
    unsigned shader = gl.gl_create_shader(GL_FRAGMENT_SHADER);
    EXPECT_EQ(gl.gl_is_shader(shader), 1);
    EXPECT_EQ(gl.gl_get_shader_parameter(shader, GL_SHADER_TYPE), GL_FRAGMENT_SHADER);
    gl.gl_delete_shader(shader);
    EXPECT_EQ(gl.gl_is_shader(shader), 0);
    EXPECT_EQ(gl.gl_get_error(), static_cast<unsigned>(GL_NO_ERROR));
}

// Each setting made through one operation reads back through another, so an
// operation wired to the wrong GL function shows.
TEST_P(SdlGL, SettingsReadBackThroughQueries) {
    SdlSession sdl(GetParam().path, WINDOW_FLAG_RESIZABLE | WINDOW_FLAG_DEPTH_BUFFER | WINDOW_FLAG_STENCIL_BUFFER);
    ASSERT_TRUE(sdl.ready());
    LoadedModule& gl = sdl.native;
    float floats[4] = {};
    int ints[4] = {};

    gl.gl_clear_depth(0.25f);
    gl.gl_get_parameter(GL_DEPTH_CLEAR_VALUE, nullptr, floats);
    EXPECT_FLOAT_EQ(floats[0], 0.25f);
    gl.gl_depth_range(0.125f, 0.75f);
    gl.gl_get_parameter(GL_DEPTH_RANGE, nullptr, floats);
    EXPECT_FLOAT_EQ(floats[0], 0.125f);
    EXPECT_FLOAT_EQ(floats[1], 0.75f);
    gl.gl_clear_stencil(5);
    gl.gl_get_parameter(GL_STENCIL_CLEAR_VALUE, ints, nullptr);
    EXPECT_EQ(ints[0], 5);
    gl.gl_blend_color(0.5f, 0.25f, 1.0f, 0.0f);
    gl.gl_get_parameter(GL_BLEND_COLOR, nullptr, floats);
    EXPECT_EQ((std::array<float, 4>{floats[0], floats[1], floats[2], floats[3]}),
              (std::array<float, 4>{0.5f, 0.25f, 1.0f, 0.0f}));
    gl.gl_enable(GL_BLEND);
    EXPECT_EQ(gl.gl_is_enabled(GL_BLEND), 1);
    gl.gl_disable(GL_BLEND);
    EXPECT_EQ(gl.gl_is_enabled(GL_BLEND), 0);
    gl.gl_scissor(1, 2, 30, 40);
    gl.gl_get_parameter(GL_SCISSOR_BOX, ints, nullptr);
    EXPECT_EQ((std::array<int, 4>{ints[0], ints[1], ints[2], ints[3]}), (std::array<int, 4>{1, 2, 30, 40}));

    unsigned texture = gl.gl_create_texture();
    gl.gl_bind_texture(GL_TEXTURE_2D, texture);
    gl.gl_tex_parameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    EXPECT_EQ(gl.gl_get_tex_parameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    gl.gl_tex_parameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<float>(GL_LINEAR));
    EXPECT_EQ(gl.gl_get_tex_parameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);

    unsigned buffer = gl.gl_create_buffer();
    gl.gl_bind_buffer(GL_ARRAY_BUFFER, buffer);
    gl.gl_buffer_data(GL_ARRAY_BUFFER, 80, nullptr, GL_DYNAMIC_DRAW);
    EXPECT_EQ(gl.gl_get_buffer_parameter(GL_ARRAY_BUFFER, GL_BUFFER_SIZE), 80);
    EXPECT_EQ(gl.gl_get_buffer_parameter(GL_ARRAY_BUFFER, GL_BUFFER_USAGE), GL_DYNAMIC_DRAW);

    unsigned framebuffer = gl.gl_create_framebuffer();
    unsigned renderbuffer = gl.gl_create_renderbuffer();
    gl.gl_bind_framebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.gl_bind_renderbuffer(GL_RENDERBUFFER, renderbuffer);
    gl.gl_renderbuffer_storage(GL_RENDERBUFFER, GL_RGBA4, 16, 8);
    EXPECT_EQ(gl.gl_get_renderbuffer_parameter(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH), 16);
    gl.gl_framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    EXPECT_EQ(gl.gl_check_framebuffer_status(GL_FRAMEBUFFER), static_cast<unsigned>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(gl.gl_get_framebuffer_attachment_parameter(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                                         GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME),
              static_cast<int>(renderbuffer));
    gl.gl_bind_framebuffer(GL_FRAMEBUFFER, 0);

    Compiled vertex = compile(gl, GL_VERTEX_SHADER, vertexSource);
    Compiled fragment = compile(gl, GL_FRAGMENT_SHADER, fragmentSource);
    unsigned program = gl.gl_create_program();
    gl.gl_attach_shader(program, vertex.shader);
    gl.gl_attach_shader(program, fragment.shader);
    gl.gl_bind_attrib_location(program, 3, "aTexCoord");
    gl.gl_link_program(program);
    ASSERT_EQ(gl.gl_get_program_parameter(program, GL_LINK_STATUS), 1);
    EXPECT_EQ(gl.gl_get_attrib_location(program, "aTexCoord"), 3);
    unsigned attached[4] = {};
    EXPECT_EQ(gl.gl_get_attached_shaders(program, 4, attached), 2);
    EXPECT_EQ(gl.gl_get_attached_shaders(program, 1, attached), 1);

    auto activeNames = [&](auto read, unsigned count) {
        std::set<std::string> names;
        for (unsigned i = 0; i < count; ++i) {
            char name[64];
            int size = 0;
            unsigned type = 0;
            int length = read(program, i, &size, &type, name, static_cast<int>(sizeof name));
            EXPECT_EQ(length, static_cast<int>(std::strlen(name)));
            EXPECT_EQ(size, 1);
            names.insert(name);
        }
        return names;
    };
    EXPECT_EQ(activeNames(gl.gl_get_active_attrib, 2), (std::set<std::string>{"aPosition", "aTexCoord"}));
    EXPECT_EQ(activeNames(gl.gl_get_active_uniform, 2), (std::set<std::string>{"uImage0", "uMatrix"}));
    char cut[4];
    int length = gl.gl_get_active_attrib(program, 0, nullptr, nullptr, cut, sizeof cut);
    EXPECT_EQ(length, 9) << "the whole name's length, though cut";
    EXPECT_EQ(std::strlen(cut), 3u);
    EXPECT_EQ(gl.gl_get_active_attrib(program, 2, nullptr, nullptr, cut, sizeof cut), -1);

    gl.gl_use_program(program);
    int matrix = gl.gl_get_uniform_location(program, "uMatrix");
    float values[16];
    for (int i = 0; i < 16; ++i) {
        values[i] = static_cast<float>(i) / 4;
    }
    gl.gl_uniform_matrix4fv(matrix, 1, 0, values);
    float readValues[16] = {};
    gl.gl_get_uniform(program, matrix, readValues);
    EXPECT_TRUE(std::equal(std::begin(values), std::end(values), std::begin(readValues)));

    gl.gl_vertex_attrib4f(3, 1, 2, 3, 4);
    gl.gl_get_vertex_attrib(3, GL_CURRENT_VERTEX_ATTRIB, floats);
    EXPECT_EQ((std::array<float, 4>{floats[0], floats[1], floats[2], floats[3]}),
              (std::array<float, 4>{1, 2, 3, 4}));
    gl.gl_vertex_attrib_pointer(3, 2, GL_FLOAT, 0, 20, 12);
    EXPECT_EQ(gl.gl_get_vertex_attrib_offset(3, GL_VERTEX_ATTRIB_ARRAY_POINTER), 12);

    int precision[3] = {};
    gl.gl_get_shader_precision_format(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, precision);
    EXPECT_GE(precision[0], 62);
    EXPECT_GE(precision[2], 16);

    std::string extensions = gl.gl_get_supported_extensions();
    ASSERT_FALSE(extensions.empty());
    std::string first = extensions.substr(0, extensions.find(' '));
    EXPECT_EQ(gl.gl_get_extension(first.c_str()), 1);
    EXPECT_EQ(gl.gl_get_extension(first.substr(3).c_str()), 1) << "without the GL_ prefix, as WebGL names them";
    EXPECT_EQ(gl.gl_get_extension("GL_no_such_extension"), 0);
    EXPECT_EQ(gl.gl_get_error(), static_cast<unsigned>(GL_NO_ERROR));
}

// The frame finds a module by a path from its executable's directory: up to
// the root, then down to the session's module, so that both share one context.
std::string fromExecutableDirectory(const std::string& absolutePath) {
    std::string up;
    const std::string directory = executableDirectory();
    for (char c : directory) {
        if (c == '/') {
            up += "../";
        }
    }
    return up + absolutePath.substr(1);
}

// Shaders GL rejects, through the renderer's own routines: the error keeps its
// one line and carries what the compiler or linker said.
TEST_P(SdlGL, RejectedShadersFailWithTheLogOfGL) {
    SdlSession sdl(GetParam().path);
    ASSERT_TRUE(sdl.ready());
    native::bindNativeOperations(fromExecutableDirectory(GetParam().path));
    GLRenderContext gl;

    try {
        GLUtils::compileShader(gl, "void main(void) {\n  gl_FragColor = undeclaredColour;\n}",
                               GLRenderContext::FRAGMENT_SHADER);
        ADD_FAILURE() << "the broken fragment shader compiled";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Error compiling fragment shader");
        EXPECT_NE(error.detail().find("undeclaredColour"), std::string::npos) << error.detail();
        EXPECT_FALSE(error.detail().ends_with("\n")) << error.detail();
    }

    try {
        GLUtils::createProgram(gl, "void notMain(void) {}", fragmentSource);
        ADD_FAILURE() << "a vertex shader without main linked";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Unable to initialize the shader program.");
        EXPECT_NE(error.detail().find("main"), std::string::npos) << error.detail();
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, SdlGL,
                         ::testing::Values(ModuleKind{"desktop", NATIVELAYER_PATH, false},
                                           ModuleKind{"gles2", NATIVELAYER_GLES2_PATH, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// On ES the module supplies the default float precision in front of the code,
// after whatever directives must come first, keeping line numbers.
TEST(SdlGles2, FragmentPrecisionFitsAroundDirectives) {
    SdlSession sdl(NATIVELAYER_GLES2_PATH);
    ASSERT_TRUE(sdl.ready());
    const char* const sources[] = {
        "#version 100\nvarying vec2 v;\nvoid main() { gl_FragColor = vec4(v, 0.0, 1.0); }",
        "#version 100\r\n#extension GL_OES_standard_derivatives : enable\r\nvarying vec2 v;\r\n"
        "void main() { gl_FragColor = vec4(dFdx(v), 0.0, 1.0); }",
        "#define ONE 1.0\nvarying vec2 v;\nvoid main() { gl_FragColor = vec4(v, 0.0, ONE); }",
        "\n\n  #version 100\nvoid main() { gl_FragColor = vec4(1.0); }",
        "precision highp float;\nvarying vec2 v;\nvoid main() { gl_FragColor = vec4(v, 0.0, 1.0); }",
        "#version 100",
    };
    for (const char* source : sources) {
        Compiled fragment = compile(sdl.native, GL_FRAGMENT_SHADER, source);
        EXPECT_EQ(fragment.status, 1) << source << "\n" << fragment.log;
        EXPECT_EQ(shaderSource(sdl.native, fragment.shader), source);
    }
    Compiled broken = compile(sdl.native, GL_FRAGMENT_SHADER,
                              "varying vec2 v;\nvoid main() { gl_FragColor = undefinedThing; }");
    EXPECT_EQ(broken.status, 0);
    EXPECT_NE(broken.log.find("0:2("), std::string::npos) << "the error keeps its line: " << broken.log;
}

}  // namespace
