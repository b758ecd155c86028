// What the program's command line asks for: the maze in its window, when it
// has no arguments, or a few words about the program, after which it ends.
#pragma once

#include <string>
#include <vector>

struct CommandChoice {
    enum Action { RUN, HELP, VERSION, MISUSE };
    Action action = RUN;
    // What to print, lines ended: on standard output for HELP and VERSION,
    // on standard error for MISUSE; nothing for RUN.
    std::string text;
    // The exit status when the program ends here: 0, or 2 for MISUSE.
    int status = 0;
};

// The choice the arguments after the program's name make: none runs the
// program; --help or --version alone prints that; anything else is misuse.
CommandChoice readCommandLine(const std::vector<std::string>& arguments);

// What the program does, its keys and its options.
std::string helpText();
// "carveLabyrinth <version>".
std::string versionText();
