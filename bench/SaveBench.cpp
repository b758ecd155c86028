// Keeping the maze as a PNG at the window's first size, 800 x 600: the
// whole save (encoding, finding the pictures folder, writing a new file) and
// the encoding alone, each with the file's size. The maze has its way
// through painted, the fuller of the two pictures the window shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/SavePicture.h"
#include "maze/ImageExtended.h"
#include "maze/MazePath.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<ImageExtended> shownMaze(int width, int height) {
    auto maze = std::make_unique<ImageExtended>(nullptr, 0, 0, width, height, std::nullopt, ImageType::DATA);
    maze->carveLabyrinthIter(1, 1);
    MazePath::find(*maze).paint(*maze, static_cast<std::int32_t>(0xFFE00000u));
    return maze;
}

void BM_SavePicture(benchmark::State& state) {
    const auto maze = shownMaze(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // A home of the benchmark's own: the user's pictures stay as they are.
    const fs::path home = fs::temp_directory_path() / ("save-bench-" + std::to_string(getpid()));
    fs::create_directories(home / "Pictures");
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    std::tm when{};
    when.tm_year = 100;
    when.tm_mday = 1;
    std::uintmax_t size = 0;
    for (auto _ : state) {
        const SaveOutcome outcome = savePicture(*maze, when);
        state.PauseTiming();
        if (!outcome.saved) {
            state.SkipWithError(outcome.error.c_str());
            break;
        }
        size = fs::file_size(outcome.where);
        fs::remove(outcome.where);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    fs::remove_all(home);
}
BENCHMARK(BM_SavePicture)->Args({800, 600})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodePicture(benchmark::State& state) {
    const auto maze = shownMaze(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t size = 0;
    for (auto _ : state) {
        size = encodePicture(*maze).size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodePicture)->Args({800, 600})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
