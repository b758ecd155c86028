// The yardstick for the native module's costs: the least an SDL2 program does
// to show the same window. It opens an 800 × 600 resizable OpenGL window titled
// "carveLabyrinth", clears and swaps one frame every 1/60 s (paced the simple
// way, with SDL_Delay) and ends when the window is closed.
//
// With MINIMAL_SDL_DRAW_TEXTURE set it draws instead, like the maze program,
// an 800 × 600 texture as one rectangle through the same two shader texts, so
// the cost of software rasterisation can be told apart from the framework's.
//
// With MINIMAL_SDL_REPORT_FIRST_FRAME set it prints, after the first swap, the
// wall-clock time in nanoseconds since the epoch, so a measuring script can
// check its outside view of the first frame against the program's own.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

const char* const vertexSource =
    "attribute vec4 aPosition;\r\n\t\t\tattribute vec2 aTexCoord;\r\n\t\t\tvarying vec2 vTexCoord;\r\n\t\t\t\r\n"
    "\t\t\tuniform mat4 uMatrix;\r\n\t\t\t\r\n\t\t\tvoid main(void) {\r\n\t\t\t\t\r\n"
    "\t\t\t\tvTexCoord = aTexCoord;\r\n\t\t\t\tgl_Position = uMatrix * aPosition;\r\n\t\t\t\t\r\n\t\t\t}";
const char* const fragmentSource =
    "varying vec2 vTexCoord;\r\n\t\t\tuniform sampler2D uImage0;\r\n\t\t\t\r\n\t\t\tvoid main(void)\r\n"
    "\t\t\t{\r\n\t\t\t\tgl_FragColor = texture2D (uImage0, vTexCoord);\r\n\t\t\t}";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

struct TexturedRectangle {
    GLint matrix = -1;

    void init(int width, int height) {
        GLuint program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vertexSource));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragmentSource));
        glLinkProgram(program);
        glUseProgram(program);
        auto position = static_cast<GLuint>(glGetAttribLocation(program, "aPosition"));
        auto texCoord = static_cast<GLuint>(glGetAttribLocation(program, "aTexCoord"));
        matrix = glGetUniformLocation(program, "uMatrix");
        glEnableVertexAttribArray(position);
        glEnableVertexAttribArray(texCoord);
        glUniform1i(glGetUniformLocation(program, "uImage0"), 0);
        auto w = static_cast<float>(width);
        auto h = static_cast<float>(height);
        const float vertices[] = {w, h, 0, 1, 1, 0, h, 0, 0, 1, w, 0, 0, 1, 0, 0, 0, 0, 0, 0};
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
        glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
        glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(12));
        // Yellow with black lines, as busy as a maze for the sampler.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                bool wall = x % 2 == 0 || y % 2 == 0;
                p[0] = wall ? 255 : 0;
                p[1] = wall ? 238 : 0;
                p[2] = 0;
                p[3] = 255;
            }
        }
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }

    void draw(int width, int height) {
        const float ortho[] = {2.0f / static_cast<float>(width), 0, 0, 0, 0, -2.0f / static_cast<float>(height), 0, 0,
                               0, 0, -0.001f, 0, -1, 1, 0, 1};
        glUniformMatrix4fv(matrix, 1, GL_FALSE, ortho);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_Window* window = SDL_CreateWindow("carveLabyrinth", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "minimal_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    bool report = std::getenv("MINIMAL_SDL_REPORT_FIRST_FRAME") != nullptr;
    bool textured = std::getenv("MINIMAL_SDL_DRAW_TEXTURE") != nullptr;
    TexturedRectangle rectangle;
    if (textured) {
        rectangle.init(800, 600);
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = frequency / 60;
    bool running = true;
    bool first = true;
    while (running) {
        Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                running = false;
            }
        }
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(1.0f, 0.93f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (textured) {
            rectangle.draw(width, height);
        }
        SDL_GL_SwapWindow(window);
        if (first && report) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
        }
        first = false;
        Uint64 spent = SDL_GetPerformanceCounter() - start;
        if (spent < frameTicks) {
            SDL_Delay(static_cast<Uint32>((frameTicks - spent) * 1000 / frequency));
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
