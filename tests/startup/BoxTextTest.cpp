#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "startup/BoxText.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::size_t codePoints(const std::string& text) {
    std::size_t count = 0;
    for (char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }
    return count;
}

struct Case {
    const char* name;
    std::string text;
    std::size_t columns;
    std::string wrapped;
};

TEST(BoxTextTest, WrapsAtSpacesCutsLongWordsAndKeepsLineBreaks) {
    const std::vector<Case> cases = {
        {"short lines stay", "Could not load module\nsecond line", 80, "Could not load module\nsecond line"},
        {"wrapped at the last space that fits", "one two three four", 9, "one two\nthree\nfour"},
        {"a word of exactly the width", "abcdefghi xy", 9, "abcdefghi\nxy"},
        {"a long word cut at the edge", "ab /very/long/path", 6, "ab\n/very/\nlong/p\nath"},
        {"each line wrapped on its own", "aaa bbb\nccc ddd", 4, "aaa\nbbb\nccc\nddd"},
        {"an empty line kept", "a\n\nb", 80, "a\n\nb"},
        {"multibyte characters counted once", "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9", 5,
         "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9"},
        {"no character split", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9\n\xC3\xA9"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(wrapForBox(test.text, test.columns), test.wrapped);
    }
}

// The text of a refused module search: one line of several hundred characters.
TEST(BoxTextTest, ALoaderLineBecomesLinesOfEightyThatHoldEveryWord) {
    std::string reasons = "/opt/carveLabyrinth/lib/libnativelayer.so: an ELF file for another kind of machine";
    for (const char* directory : {"/usr/local/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/usr/lib"}) {
        reasons += std::string("; ") + directory + "/libnativelayer.so: No such file or directory";
    }
    const std::string text = "Could not load module libnativelayer.so (native_application_init)\n" + reasons;
    const std::vector<std::string> lines = linesOf(wrapForBox(text));
    ASSERT_GT(lines.size(), 3u);
    std::string words;
    for (const std::string& line : lines) {
        EXPECT_LE(codePoints(line), 80u) << line;
        EXPECT_FALSE(line.empty());
        words += (words.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(words, "Could not load module libnativelayer.so (native_application_init) " + reasons);
}

}  // namespace
