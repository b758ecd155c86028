// The maze application's own work while it answers its user, at 800 x 600:
// a frame of a new maze carved in view, and what it costs once the carve is
// done. Main runs on the scripted native module (tests/native/scripted),
// which logs each GL call and hashes the pixels handed to it: that hashing
// stands in for the driver taking the rows, and is slower than a copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedControl.h"
#include "app/CarveInView.h"
#include "app/Main.h"
#include "frame/GLRenderContext.h"
#include "frame/Keys.h"
#include "frame/NativeBindings.h"
#include "frame/Window.h"

namespace {

double cpuNowMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Processor times of single frames: median, 99th percentile and worst.
void reportFrames(benchmark::State& state, std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    const auto quantile = [&](double q) {
        return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))];
    };
    state.counters["cpu_p50_ms"] = quantile(0.5);
    state.counters["cpu_p99_ms"] = quantile(0.99);
    state.counters["cpu_worst_ms"] = times.back();
}

std::size_t countCalls(const char* prefix) { return scriptedCalls(prefix).size(); }

// A Main with an 800 x 600 window and a GL context on the scripted module,
// its first maze made, as the frame leaves it before the first frame.
struct Bound {
    // The application's constructor already calls into the module.
    Bound() {
        native::bindNativeOperations();
        scripted_reset();
    }
};

struct App {
    Bound bound;
    Main main;
    RenderContext context = RenderContext::opengl(std::make_shared<GLRenderContext>());

    App() {
        main.config = Config{{"width", 800}, {"height", 600}, {"title", "carveLabyrinth"}};
        auto window = std::make_unique<Window>(main.config);
        window->width = 800;
        window->height = 600;
        main.windows.push_back(std::move(window));
        main.init(context);
        main.render(context);
    }
    void frame() {
        main.update(16);
        main.render(context);
    }
};

}  // namespace

// One frame of a carve in view: its share of the cells (CarveInView) and the
// full-width band of rows it changed copied into a buffer laid out like the
// texture, the copy glTexSubImage2D makes. Starting a new carve when one is
// done is left out of the timing.
void BM_CarveInViewFrame(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    std::vector<std::uint8_t> texture(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    auto image = std::make_unique<ImageExtended>(nullptr, 0, 0, width, height);
    auto carve = std::make_unique<CarveInView>(*image, RandomSource::process());
    std::vector<double> times;
    double bandBytes = 0;
    std::int64_t frames = 0;
    std::int64_t carves = 0;
    for (auto _ : state) {
        const double begin = cpuNowMs();
        const PixelRect rect = carve->frame(16);
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        const std::size_t from = static_cast<std::size_t>(rect.y) * rowBytes;
        const std::size_t size = static_cast<std::size_t>(rect.height) * rowBytes;
        std::memcpy(texture.data() + from, image->get_data()->bytes() + from, size);
        benchmark::ClobberMemory();
        times.push_back(cpuNowMs() - begin);
        bandBytes += static_cast<double>(size);
        ++frames;
        if (carve->done()) {
            state.PauseTiming();
            ++carves;
            carve.reset();
            image = std::make_unique<ImageExtended>(nullptr, 0, 0, width, height);
            carve = std::make_unique<CarveInView>(*image, RandomSource::process());
            state.ResumeTiming();
        }
    }
    reportFrames(state, times);
    state.counters["band_KiB"] = bandBytes / 1024 / static_cast<double>(frames);
    state.counters["frames_a_carve"] = carves ? static_cast<double>(frames) / static_cast<double>(carves) : 0;
}
BENCHMARK(BM_CarveInViewFrame)->Args({800, 600})->Unit(benchmark::kMillisecond);

// The same through Main itself: update and render of a frame of the carve,
// with the upload and the draw going to the scripted module.
void BM_MainCarveFrame(benchmark::State& state) {
    App app;
    std::vector<double> times;
    std::int64_t frames = 0;
    std::int64_t carves = 0;
    app.main.onKeyDown(keys::SPACE, 0);
    for (auto _ : state) {
        const double begin = cpuNowMs();
        app.frame();
        times.push_back(cpuNowMs() - begin);
        ++frames;
        state.PauseTiming();
        scripted_clear_calls();
        if (!app.main.carving()) {
            ++carves;
            app.main.onKeyDown(keys::SPACE, 0);
        }
        state.ResumeTiming();
    }
    reportFrames(state, times);
    state.counters["frames_a_carve"] = carves ? static_cast<double>(frames) / static_cast<double>(carves) : 0;
}
BENCHMARK(BM_MainCarveFrame)->Unit(benchmark::kMillisecond);

// After a carve: a carve in view from the key to its last frame, then what
// the program does while the picture is still. frames_asked is the frames
// the carve asked for; frames_asked_after must be 0: once the carve is done
// the program asks for none and the native layer waits for events. The
// timing is the whole carve through Main.
void BM_CarveThenIdle(benchmark::State& state) {
    App app;
    std::size_t asked = 0;
    std::size_t askedAfter = 0;
    for (auto _ : state) {
        scripted_clear_calls();
        app.main.onKeyDown(keys::SPACE, 0);
        while (app.main.carving()) app.frame();
        state.PauseTiming();
        asked = countCalls("application_request_frame");
        scripted_clear_calls();
        // A still picture: the pointer moves over it and a frame comes for another reason.
        for (int i = 0; i < 100; ++i) app.main.onMouseMove(100 + i, 100, -1);
        app.frame();
        askedAfter = countCalls("application_request_frame");
        state.ResumeTiming();
    }
    state.counters["frames_asked"] = static_cast<double>(asked);
    state.counters["frames_asked_after"] = static_cast<double>(askedAfter);
}
BENCHMARK(BM_CarveThenIdle)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
