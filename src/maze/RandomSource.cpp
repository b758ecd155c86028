#include "maze/RandomSource.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr std::uint64_t stepsOf(int n, std::uint64_t& increment) {
    std::uint64_t multiplier = 1;
    increment = 0;
    for (int i = 0; i < n; ++i) {
        multiplier *= Lcg64::MULTIPLIER;
        increment = increment * Lcg64::MULTIPLIER + Lcg64::INCREMENT;
    }
    return multiplier;
}

// n steps of the generator as one multiply and add.
struct Jump {
    std::uint64_t multiplier;
    std::uint64_t increment;
    constexpr explicit Jump(int n) : multiplier(0), increment(0) { multiplier = stepsOf(n, increment); }
    constexpr std::uint64_t operator()(std::uint64_t state) const { return state * multiplier + increment; }
};

constexpr Jump ONE(1), TWO(2), THREE(3), SIX(6);

}  // namespace

Lcg64::Lcg64(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    state = z ^ (z >> 31);
}

// Two runs of values side by side, each value's three states computed from
// the state before it, keep the multiplier busy instead of waiting on it.
const std::uint32_t* RandomSource::topUp(const std::uint32_t* next) {
    static_assert(BLOCK % 2 == 0);
    const auto kept = static_cast<int>(block + filled - next);
    if (kept < 0 || kept > KEPT) throw std::logic_error("RandomSource::topUp: too many unread values to keep");
    std::copy(next, next + kept, block);
    const auto value = [](std::uint64_t state) {
        return static_cast<std::uint32_t>((ONE(state) >> 48) & 0xFFFu) |
               static_cast<std::uint32_t>((TWO(state) >> 36) & 0xFFF000u) |
               static_cast<std::uint32_t>((THREE(state) >> 24) & 0xFF000000u);
    };
    std::uint64_t even = generator.state;
    std::uint64_t odd = THREE(even);
    for (int i = kept; i < kept + BLOCK; i += 2) {
        block[i] = value(even);
        block[i + 1] = value(odd);
        even = SIX(even);
        odd = SIX(odd);
    }
    generator.state = even;
    position = 0;
    filled = kept + BLOCK;
    return block;
}

namespace {

// The C library's process clock: processor time on POSIX systems, time since
// the process started on Windows. Either is small and varies from run to run.
std::uint32_t processMilliseconds() {
    const std::clock_t ticks = std::clock();
    if (ticks == static_cast<std::clock_t>(-1)) return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(ticks) * 1000 / CLOCKS_PER_SEC);
}

std::uint32_t processId() {
#if defined(_WIN32)
    return static_cast<std::uint32_t>(GetCurrentProcessId());
#else
    return static_cast<std::uint32_t>(getpid());
#endif
}

}  // namespace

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
