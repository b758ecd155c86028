// The yardstick for the whole program: the least an SDL2 + OpenGL program does
// to show the same picture. It carves an 800 × 600 maze (cells at odd x and odd
// y, yellow walls, black passages) with a textbook randomized backtracker,
// uploads it as one texture, draws it as one textured quad every 1/60 s (paced
// with SDL_Delay) and ends when the window is closed.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

// Paints every pixel yellow, then runs a depth-first backtracker over the cells at odd (x, y),
// stepping two pixels at a time. Each step blackens the new cell and the one wall pixel between it
// and the cell it came from. Returns tightly packed RGBA rows, top row first.
std::vector<std::uint8_t> carveMaze(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    auto paint = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = 255;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            paint(x, y, 0xFF, 0xEE, 0x00);
        }
    }
    std::vector<bool> visited(static_cast<std::size_t>(width) * height);
    std::mt19937 random(std::random_device{}());
    // The stack is the current path from (1, 1); a cell with no unvisited neighbour is popped, so
    // the loop ends once every reachable cell is carved.
    std::vector<std::pair<int, int>> stack{{1, 1}};
    visited[static_cast<std::size_t>(width) + 1] = true;
    paint(1, 1, 0, 0, 0);
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        std::pair<int, int> options[4];
        int count = 0;
        for (auto [dx, dy] : {std::pair{-2, 0}, std::pair{0, 2}, std::pair{2, 0}, std::pair{0, -2}}) {
            int nx = x + dx;
            int ny = y + dy;
            // The `> 0` tests keep row 0 and column 0 solid wall. At 800 x 600 the cells reach x =
            // 799 and y = 599, so only the left and top edges keep a wall.
            if (nx > 0 && ny > 0 && nx < width && ny < height && !visited[static_cast<std::size_t>(ny) * width + nx]) {
                options[count++] = {nx, ny};
            }
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        // Picks uniformly among the `count` open neighbours found this step.
        auto [nx, ny] = options[std::uniform_int_distribution<int>(0, count - 1)(random)];
        visited[static_cast<std::size_t>(ny) * width + nx] = true;
        // The midpoint is the wall between the two cells: from (1, 1) to (3, 1) it is (2, 1).
        paint((x + nx) / 2, (y + ny) / 2, 0, 0, 0);
        paint(nx, ny, 0, 0, 0);
        stack.push_back({nx, ny});
    }
    return pixels;
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_gl_maze: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_Window* window = SDL_CreateWindow("carveLabyrinth", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH,
                                          HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    // A context is made only when the window exists, so one null check covers both failures.
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "minimal_gl_maze: %s\n", SDL_GetError());
        return 1;
    }
    // Turns vsync off, so the frame rate comes only from the `SDL_Delay` pacing below.
    SDL_GL_SetSwapInterval(0);

    std::vector<std::uint8_t> pixels = carveMaze(WIDTH, HEIGHT);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, which are never uploaded; leaving it unset would
    // make the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, WIDTH, HEIGHT, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glEnable(GL_TEXTURE_2D);

    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frameTicks = frequency / 60;
    bool running = true;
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
        // The drawable size can differ from the window size on high-DPI screens and changes on
        // resize, so it is read every frame.
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Y runs downward in pixels, so texture row 0 lands at the top. The quad stays 800 x 600
        // at the top-left whatever the window size.
        glOrtho(0, width, height, 0, -1, 1);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(1, 0);
        glVertex2f(WIDTH, 0);
        glTexCoord2f(0, 1);
        glVertex2f(0, HEIGHT);
        glTexCoord2f(1, 1);
        glVertex2f(WIDTH, HEIGHT);
        glEnd();
        SDL_GL_SwapWindow(window);
        // With a frequency of 1e9 ticks, `frameTicks` is 16,666,666. A 2 ms frame then sleeps
        // (14,666,666 * 1000) / 1e9 = 14 ms, truncated.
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
