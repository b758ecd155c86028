#include "maze/RandomSource.h"

#include <ctime>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#else
#include <unistd.h>
#endif

Pcg32::Pcg32(std::uint64_t seed, std::uint64_t stream)
    : increment(stream << 1 | 1u),
      increment2(increment * (MULTIPLIER + 1)),
      increment3(increment * (MULTIPLIER2 + MULTIPLIER + 1)) {
    (*this)();
    state += seed;
    (*this)();
}

const std::uint32_t* RandomSource::refill() {
    for (std::uint32_t& value : block) {
        std::uint32_t first, second, third;
        generator.draw3(first, second, third);
        value = compose(first, second, third);
    }
    position = 0;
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

constexpr std::uint64_t STREAM = 0xda3e39cb94b95bdbULL >> 1;

}  // namespace

RandomSource& RandomSource::process() {
    static RandomSource source = [] {
        Pcg32 generator(RandomSource::seedFrom(processMilliseconds(), processId()), STREAM);
        generator();  // the first value after seeding is thrown away
        return RandomSource(generator);
    }();
    return source;
}

namespace {
// Seed while the process starts rather than at the first carve.
[[maybe_unused]] const RandomSource& seededAtStart = RandomSource::process();
}  // namespace
