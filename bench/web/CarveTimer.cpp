// Times the program's maze carve the way maze_bench's BM_CarveIter does: each
// repetition makes an 800 x 600 ImageExtended (with its fill) and carves it
// from (1, 1); freeing it is left out. Built for the desktop and for the web
// from the same source, so that the two figures differ only in where they run.
//
//   carve_timer [repetitions=50] [width=800] [height=600]
//
// Prints one line: "carve_timer: <where> <width>x<height> <n> runs:
// min=<ms> median=<ms> max=<ms>" and exits 1 if a carve is not a full maze.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "maze/ImageExtended.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

double nowMs() {
#ifdef __EMSCRIPTEN__
    return emscripten_get_now();
#else
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

const char* where() {
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return typeof window == 'object' ? 1 : 0; }) ? "browser" : "node";
#else
    return "native";
#endif
}

// A perfect maze over w/2 x h/2 cells has one passage pixel per cell and one
// per wall carved between them: 2 * cells - 1, all the colour of (1, 1).
bool isFullMaze(const ImageExtended& image, int width, int height) {
    const std::uint8_t* bytes = image.get_data()->bytes();
    std::uint32_t passage;
    std::memcpy(&passage, bytes + (static_cast<std::size_t>(width) + 1) * 4, 4);
    long count = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++i) {
        std::uint32_t word;
        std::memcpy(&word, bytes + i * 4, 4);
        count += word == passage;
    }
    const long cells = static_cast<long>(width / 2) * (height / 2);
    return count == 2 * cells - 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int width = argc > 2 ? std::atoi(argv[2]) : 800;
    const int height = argc > 3 ? std::atoi(argv[3]) : 600;
    if (width < 3 || height < 3) {
        std::fprintf(stderr, "carve_timer: the maze must be at least 3 x 3\n");
        return 2;
    }

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(repetitions));
    for (int i = 0; i < repetitions; ++i) {
        const double start = nowMs();
        auto image = std::make_unique<ImageExtended>(nullptr, 0, 0, width, height);
        image->carveLabyrinthIter(1, 1);
        times.push_back(nowMs() - start);
        if (!isFullMaze(*image, width, height)) {
            std::fprintf(stderr, "carve_timer: carve %d is not a perfect maze\n", i);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("carve_timer: %s %dx%d %d runs: min=%.3f median=%.3f max=%.3f\n", where(), width, height,
                repetitions, times.front(), median, times.back());
    return 0;
}
