#include "maze/RandomSource.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#if defined(_WIN32)
// MinGW's C++ library has defined NOMINMAX already by now.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#include <unistd.h>
#else
#include <time.h>
#include <unistd.h>
#endif

namespace {

// n steps of the generator as one multiply and add: JUMP[n].
struct Jump {
    std::uint64_t multiplier;
    std::uint64_t increment;
    constexpr std::uint64_t operator()(std::uint64_t state) const { return state * multiplier + increment; }
};

constexpr int GROUP = 4;  // values made from one state
constexpr std::array<Jump, 3 * GROUP + 1> JUMP = [] {
    std::array<Jump, 3 * GROUP + 1> jumps{};
    Jump jump{1, 0};
    for (Jump& entry : jumps) {
        entry = jump;
        jump = {jump.multiplier * Lcg64::MULTIPLIER, jump.increment * Lcg64::MULTIPLIER + Lcg64::INCREMENT};
    }
    return jumps;
}();

}  // namespace

Lcg64::Lcg64(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    state = z ^ (z >> 31);
}

// Each group of values takes its twelve states straight from the state
// before it, so the multiplies run side by side instead of one after another.
const std::uint32_t* RandomSource::topUp(const std::uint32_t* next) {
    static_assert(BLOCK % GROUP == 0);
    const auto kept = static_cast<int>(block + filled - next);
    if (kept < 0 || kept > KEPT) throw std::logic_error("RandomSource::topUp: too many unread values to keep");
    std::copy(next, next + kept, block);
    std::uint64_t state = generator.state;
    for (int i = kept; i < kept + BLOCK; i += GROUP) {
        std::uint64_t states[3 * GROUP];
        for (int k = 0; k < 3 * GROUP; ++k) states[k] = JUMP[static_cast<std::size_t>(k) + 1](state);
        for (int v = 0; v < GROUP; ++v)
            block[i + v] = static_cast<std::uint32_t>((states[3 * v] >> 48) & 0xFFFu) |
                           static_cast<std::uint32_t>((states[3 * v + 1] >> 36) & 0xFFF000u) |
                           static_cast<std::uint32_t>((states[3 * v + 2] >> 24) & 0xFF000000u);
        state = states[3 * GROUP - 1];
    }
    generator.state = state;
    position = 0;
    filled = kept + BLOCK;
    return block;
}

namespace {

#if defined(_WIN32)
// The C library's clock counts from the process's start on Windows.
std::uint32_t millisecondsSinceStart() {
    const std::clock_t ticks = std::clock();
    if (ticks == static_cast<std::clock_t>(-1)) return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(ticks) * 1000 / CLOCKS_PER_SEC);
}
#elif defined(__EMSCRIPTEN__)
// A page's performance clock starts when the browser began loading it (and
// node's when the process started); emscripten_get_now() counts from node's
// arbitrary hrtime origin instead.
std::uint32_t millisecondsSinceStart() { return static_cast<std::uint32_t>(emscripten_performance_now()); }
#else
// POSIX's std::clock() is processor time, so the start comes from the kernel:
// field 22 of /proc/self/stat, in clock ticks since boot, as CLOCK_BOOTTIME counts.
std::uint32_t millisecondsSinceStart() {
    char text[1024];
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (file == nullptr) return 0;
    const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    // The command name before it is in parentheses and may hold spaces.
    const char* field = std::strrchr(text, ')');
    for (int i = 3; i <= 22 && field != nullptr; ++i) field = std::strchr(field + 1, ' ');
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (field == nullptr || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
    const auto startTicks = static_cast<std::int64_t>(std::strtoull(field + 1, nullptr, 10));
    const std::int64_t sinceStart = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000 -
                                    startTicks * 1000 / ticksPerSecond;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(sinceStart, 0));
}
#endif

std::uint32_t processId() {
#if defined(_WIN32)
    return static_cast<std::uint32_t>(GetCurrentProcessId());
#elif defined(__EMSCRIPTEN__)
    // A page has no process id of its own (getpid() is the same constant on
    // every load), so each load draws one from the browser's random source;
    // two loads in the same millisecond still carve different mazes.
    static const std::uint32_t perLoad = [] {
        std::uint32_t value = 0;
        return getentropy(&value, sizeof value) == 0 ? value : 0;
    }();
    return perLoad;
#else
    return static_cast<std::uint32_t>(getpid());
#endif
}

}  // namespace

std::uint32_t RandomSource::processMilliseconds() { return millisecondsSinceStart(); }

RandomSource& RandomSource::process() {
    static RandomSource source = [] {
        Lcg64 generator(RandomSource::seedFrom(processMilliseconds(), processId()));
        generator();  // the first value after seeding is thrown away
        return RandomSource(generator);
    }();
    return source;
}

namespace {
// Seed while the process starts rather than at the first carve.
[[maybe_unused]] const RandomSource& seededAtStart = RandomSource::process();
}  // namespace
