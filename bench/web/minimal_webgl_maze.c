/* The yardstick for the web page: the least a C page built with Emscripten
 * does to show the same picture. It carves an 800 x 600 maze (cells at odd x
 * and odd y, yellow walls, black passages) with a textbook recursive
 * backtracker on rand(), uploads it as one RGBA texture and draws it as one
 * textured quad, anchored at the canvas's top-left, on every animation frame.
 *
 * After the first frame's draw it sets the performance mark
 * 'first-frame', as the program does, so that measure_web.sh can read
 * the time from outside. */
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { WIDTH = 800, HEIGHT = 600 };

static uint8_t* carve_maze(int width, int height) {
    uint8_t* pixels = malloc((size_t)width * height * 4);
    uint8_t* visited = calloc((size_t)width * height, 1);
    /* Every cell is on the stack at most once: half the width by half the height. */
    int* stack = malloc((size_t)(width / 2 + 1) * (height / 2 + 1) * sizeof(int));
    if (pixels == NULL || visited == NULL || stack == NULL) return NULL;
    for (size_t i = 0; i < (size_t)width * height; ++i) {
        pixels[i * 4 + 0] = 0xFF;
        pixels[i * 4 + 1] = 0xEE;
        pixels[i * 4 + 2] = 0x00;
        pixels[i * 4 + 3] = 0xFF;
    }
    static const int DX[4] = {-2, 0, 2, 0};
    static const int DY[4] = {0, 2, 0, -2};
#define PAINT(px, py) memcpy(&pixels[((size_t)(py) * width + (px)) * 4], "\0\0\0\xFF", 4)
    int top = 0;
    stack[top++] = width + 1;
    visited[width + 1] = 1;
    PAINT(1, 1);
    while (top > 0) {
        int cell = stack[top - 1];
        int x = cell % width, y = cell / width;
        int options[4], count = 0;
        for (int d = 0; d < 4; ++d) {
            int nx = x + DX[d], ny = y + DY[d];
            if (nx > 0 && ny > 0 && nx < width && ny < height && !visited[ny * width + nx]) options[count++] = d;
        }
        if (count == 0) {
            --top;
            continue;
        }
        int d = options[rand() % count];
        int nx = x + DX[d], ny = y + DY[d];
        visited[ny * width + nx] = 1;
        PAINT(x + DX[d] / 2, y + DY[d] / 2);
        PAINT(nx, ny);
        stack[top++] = ny * width + nx;
    }
#undef PAINT
    free(stack);
    free(visited);
    return pixels;
}

static GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    return shader;
}

EM_JS(void, mark_first_frame, (void), { performance.mark('first-frame'); })

static GLint size_uniform;
static int marked;

static EM_BOOL frame(double time, void* user) {
    (void)time;
    (void)user;
    int width = 0, height = 0;
    emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(), &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUniform2f(size_uniform, (float)width, (float)height);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (!marked) {
        marked = 1;
        mark_first_frame();
    }
    return EM_TRUE;
}

int main(void) {
    srand((unsigned)time(NULL) ^ (unsigned)(emscripten_get_now() * 1000.0));

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        fprintf(stderr, "minimal_webgl_maze: no WebGL context\n");
        return 1;
    }

    uint8_t* pixels = carve_maze(WIDTH, HEIGHT);
    if (pixels == NULL) {
        fprintf(stderr, "minimal_webgl_maze: out of memory\n");
        return 1;
    }
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    /* An 800 x 600 texture has no power-of-two size: WebGL 1 samples it only
     * without mipmaps and with clamped edges. */
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, WIDTH, HEIGHT, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    free(pixels);

    /* The quad in pixels from the top-left, turned into clip space by the
     * drawing buffer's size. */
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER,
                                    "attribute vec2 corner;\n"
                                    "uniform vec2 size;\n"
                                    "varying vec2 texel;\n"
                                    "void main() {\n"
                                    "  texel = corner;\n"
                                    "  vec2 pixel = corner * vec2(800.0, 600.0);\n"
                                    "  gl_Position = vec4(pixel.x / size.x * 2.0 - 1.0, 1.0 - pixel.y / size.y * 2.0, 0.0, 1.0);\n"
                                    "}\n"));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                    "precision mediump float;\n"
                                    "uniform sampler2D maze;\n"
                                    "varying vec2 texel;\n"
                                    "void main() { gl_FragColor = texture2D(maze, texel); }\n"));
    glBindAttribLocation(program, 0, "corner");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        fprintf(stderr, "minimal_webgl_maze: the shaders do not link\n");
        return 1;
    }
    glUseProgram(program);
    size_uniform = glGetUniformLocation(program, "size");

    static const float CORNERS[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    GLuint buffer;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof CORNERS, CORNERS, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, 0);

    emscripten_request_animation_frame_loop(frame, NULL);
    return 0;
}
