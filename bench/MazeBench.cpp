// The maze carve against the depth-first carve a user would write by hand.
// Each iteration makes the image (with its fill) and carves it; freeing it
// is left out of the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "maze/ImageExtended.h"

namespace {

void BM_CarveIter(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    for (auto _ : state) {
        auto image = std::make_unique<ImageExtended>(nullptr, 0, 0, width, height);
        image->carveLabyrinthIter(1, 1);
        benchmark::DoNotOptimize(image->get_data()->bytes());
        benchmark::ClobberMemory();
        state.PauseTiming();
        image.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{width / 2} * (height / 2));
}

// An iterative recursive backtracker over 32-bit RGBA pixels: one shuffle of
// the four directions per cell from std::mt19937.
void carveTextbook(std::vector<std::uint32_t>& pixels, int width, int height, std::mt19937& random) {
    const std::uint32_t passage = ImageDataUtil::pixelWord(ImageExtended::FG_COLOR, true);
    constexpr int DX[4] = {-2, 0, 2, 0};
    constexpr int DY[4] = {0, 2, 0, -2};
    struct Frame {
        int x, y;
        std::array<std::uint8_t, 4> order;
        int next;
    };
    std::vector<Frame> stack;
    const auto at = [&](int x, int y) -> std::uint32_t& {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    const auto visit = [&](int x, int y) {
        at(x, y) = passage;
        Frame frame{x, y, {0, 1, 2, 3}, 0};
        std::shuffle(frame.order.begin(), frame.order.end(), random);
        stack.push_back(frame);
    };
    visit(1, 1);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == 4) {
            stack.pop_back();
            continue;
        }
        const int d = top.order[top.next++];
        const int nx = top.x + DX[d];
        const int ny = top.y + DY[d];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height || at(nx, ny) == passage) continue;
        at(top.x + DX[d] / 2, top.y + DY[d] / 2) = passage;
        visit(nx, ny);
    }
}

void BM_Textbook(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    const std::uint32_t wall = ImageDataUtil::pixelWord(ImageExtended::BG_COLOR, true);
    std::mt19937 random(std::random_device{}());
    for (auto _ : state) {
        auto pixels = std::make_unique<std::vector<std::uint32_t>>(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height), wall);
        carveTextbook(*pixels, width, height, random);
        benchmark::DoNotOptimize(pixels->data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        pixels.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{width / 2} * (height / 2));
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({800, 600})->Args({4096, 4096})->Args({16384, 16384})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CarveIter)->Apply(sizes);
BENCHMARK(BM_Textbook)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
