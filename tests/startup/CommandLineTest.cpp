#include "startup/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLine, NoArgumentsRunsTheProgram) {
    const CommandChoice choice = readCommandLine({});
    EXPECT_EQ(choice.action, CommandChoice::RUN);
    EXPECT_EQ(choice.text, "");
    EXPECT_EQ(choice.status, 0);
}

TEST(CommandLine, HelpAndVersionPrintAndEndWithZero) {
    const CommandChoice help = readCommandLine({"--help"});
    EXPECT_EQ(help.action, CommandChoice::HELP);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.text, helpText());
    const CommandChoice version = readCommandLine({"--version"});
    EXPECT_EQ(version.action, CommandChoice::VERSION);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.text, "carveLabyrinth " CARVE_TEST_VERSION "\n");
}

TEST(CommandLine, AnythingElseNamesTheArgumentAndGivesTheUsageWithTwo) {
    struct Case {
        Arguments arguments;
        const char* named;
    };
    const Case cases[] = {
        {{"-h"}, "-h"},
        {{"--HELP"}, "--HELP"},
        {{"--version=2"}, "--version=2"},
        {{""}, ""},
        {{"maze.png"}, "maze.png"},
        {{"--help", "--version"}, "--version"},
        {{"--version", "extra"}, "extra"},
        {{"x", "--help"}, "x"},
    };
    for (const Case& c : cases) {
        const CommandChoice choice = readCommandLine(c.arguments);
        EXPECT_EQ(choice.action, CommandChoice::MISUSE) << c.named;
        EXPECT_EQ(choice.status, 2) << c.named;
        EXPECT_EQ(choice.text, "carveLabyrinth: unexpected argument '" + std::string(c.named) +
                                   "'\nusage: carveLabyrinth [--help | --version]\n");
    }
}

TEST(CommandLine, HelpNamesEveryKeyWithinEightyColumns) {
    const std::string help = helpText();
    EXPECT_EQ(help.rfind("usage: carveLabyrinth [--help | --version]\n", 0), 0u);
    for (const char* key : {"Space", "Enter", "N,", "click", "tap", "P ", "wheel", "+ and -", "pinch", "drag",
                            "arrows", "Home or 0", "Ctrl+S", "carveLabyrinth-YYYYMMDD-HHMMSS.png",
                            "F11", "Alt+Enter", "Escape", "Ctrl+Q", "Ctrl+W", "--help", "--version"}) {
        EXPECT_NE(help.find(key), std::string::npos) << key;
    }
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}

}  // namespace
