#pragma once

#include <cstdint>
#include <string>

class StringTools {
public:
    StringTools() = delete;

    // The value as an unsigned 32-bit number in upper-case hexadecimal, left-filled
    // with "0" to at least `digits` digits: hex(0, 6) is "000000".
    static std::string hex(std::int32_t value, int digits = 0) {
        auto rest = static_cast<std::uint32_t>(value);
        std::string text;
        do {
            text.insert(text.begin(), "0123456789ABCDEF"[rest & 15]);
            rest >>= 4;
        } while (rest != 0);
        if (static_cast<int>(text.size()) < digits) {
            text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
        }
        return text;
    }
};
