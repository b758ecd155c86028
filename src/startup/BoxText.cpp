#include "BoxText.h"

#include <algorithm>

namespace {

bool continuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return !continuationByte(byte);
    }));
}

// The byte length of text's first `count` characters, or all of text.
std::size_t prefixBytes(std::string_view text, std::size_t count) {
    std::size_t bytes = 0;
    for (std::size_t seen = 0; bytes < text.size(); ++bytes) {
        if (!continuationByte(text[bytes]) && seen++ == count) {
            break;
        }
    }
    return bytes;
}

void wrapLine(std::string_view line, std::size_t columns, std::string& out) {
    std::string current;
    std::size_t width = 0;
    auto flush = [&] {
        out += current;
        out += '\n';
        current.clear();
        width = 0;
    };
    while (!line.empty()) {
        std::size_t end = line.find(' ');
        std::string_view word = line.substr(0, end);
        line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
        if (word.empty()) {
            continue;
        }
        std::size_t length = characters(word);
        if (width > 0 && width + 1 + length > columns) {
            flush();
        }
        while (length > columns) {
            std::size_t cut = prefixBytes(word, columns);
            current.append(word.substr(0, cut));
            flush();
            word.remove_prefix(cut);
            length -= columns;
        }
        if (width > 0) {
            current += ' ';
            ++width;
        }
        current.append(word);
        width += length;
    }
    out += current;
}

}  // namespace

std::string wrapForBox(std::string_view text, std::size_t columns) {
    columns = std::max<std::size_t>(columns, 1);
    std::string out;
    for (;;) {
        std::size_t end = text.find('\n');
        wrapLine(text.substr(0, end), columns, out);
        if (end == std::string_view::npos) {
            return out;
        }
        out += '\n';
        text.remove_prefix(end + 1);
    }
}
