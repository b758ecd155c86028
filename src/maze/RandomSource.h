// The process-wide source of random doubles in [0, 1).
#pragma once

#include <cstdint>

// PCG32 (XSH-RR): a small, fast generator whose low output bits are as good as
// its high ones, which matters because the source keeps only low bits.
class Pcg32 {
public:
    Pcg32(std::uint64_t seed, std::uint64_t stream);

    std::uint32_t operator()() {
        const std::uint64_t old = state;
        state = old * MULTIPLIER + increment;
        return output(old);
    }

    // Three draws in a row; the states are computed side by side rather than
    // one after another.
    void draw3(std::uint32_t& first, std::uint32_t& second, std::uint32_t& third) {
        const std::uint64_t old = state;
        state = old * MULTIPLIER3 + increment3;
        first = output(old);
        second = output(old * MULTIPLIER + increment);
        third = output(old * MULTIPLIER2 + increment2);
    }

private:
    static constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;
    static constexpr std::uint64_t MULTIPLIER2 = MULTIPLIER * MULTIPLIER;
    static constexpr std::uint64_t MULTIPLIER3 = MULTIPLIER2 * MULTIPLIER;

    static std::uint32_t output(std::uint64_t old) {
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
        const auto rotation = static_cast<unsigned>(old >> 59);
        return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
    }

    std::uint64_t state = 0;
    std::uint64_t increment;
    std::uint64_t increment2;
    std::uint64_t increment3;
};

// Doubles uniform in [0, 1) as multiples of 2^-32. Each one takes three draws
// of the integer generator: the low 12 bits of the first, the low 12 of the
// second and the low 8 of the third make bits 0-11, 12-23 and 24-31.
class RandomSource {
public:
    static constexpr int BLOCK = 256;

    explicit RandomSource(Pcg32 generator) : generator(generator) {}

    // The source the program uses. It is seeded once, while the process
    // starts, from the process clock and the process id; nothing can choose
    // or fix its seed.
    static RandomSource& process();

    double next() { return nextBits() * 0x1p-32; }
    // The 32-bit value behind the next double.
    std::uint32_t nextBits() {
        if (position == BLOCK) refill();
        return block[position++];
    }

    // Loops that take many values read the block directly: the values from
    // unread() up to blockEnd() are next, refill() starts a new block, and
    // consumedUpTo() hands back where the loop stopped.
    const std::uint32_t* unread() const { return block + position; }
    const std::uint32_t* blockEnd() const { return block + BLOCK; }
    const std::uint32_t* refill();
    void consumedUpTo(const std::uint32_t* next) { position = static_cast<int>(next - block); }

    static std::uint32_t compose(std::uint32_t first, std::uint32_t second, std::uint32_t third) {
        return (first & 0xFFFu) | (second & 0xFFFu) << 12 | (third & 0xFFu) << 24;
    }
    static std::uint32_t seedFrom(std::uint32_t milliseconds, std::uint32_t processId) {
        return milliseconds ^ (processId | processId << 16);
    }

private:
    Pcg32 generator;
    std::uint32_t block[BLOCK] = {};
    int position = BLOCK;
};
