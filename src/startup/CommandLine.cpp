#include "CommandLine.h"

#include "BoxText.h"
#include "frame/UserFiles.h"

#ifndef CARVE_VERSION
#error "CARVE_VERSION must be the project's version"
#endif

namespace {

constexpr const char* USAGE = "usage: carveLabyrinth [--help | --version]\n";

// A line of the help's table: what to press, then what it does, wrapped to
// fit 80 columns beside it.
std::string row(const std::string& keys, const std::string& what) {
    constexpr std::size_t INDENT = 37;
    std::string text = "  " + keys + std::string(INDENT - 2 - keys.size(), ' ');
    const std::string wrapped = wrapForBox(what, 80 - INDENT);
    for (std::size_t start = 0; start < wrapped.size();) {
        const std::size_t end = wrapped.find('\n', start);
        if (start > 0) text += std::string(INDENT, ' ');
        text += wrapped.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
        start = end == std::string::npos ? wrapped.size() : end + 1;
    }
    return text + "\n";
}

}  // namespace

std::string helpText() {
    return std::string(USAGE) + "\n" +
           "Carves a random perfect maze the size of its window and shows it, one\n"
           "pixel of the maze to one pixel of the screen.\n"
           "\n"
           "Keys and pointer:\n" +
           row("Space, Enter, N, a click or a tap", "carve a new maze in view") +
           row("P", "show or hide the way through") + row("wheel, + and -, a pinch", "zoom") +
           row("drag or arrows", "pan, when zoomed") + row("Home or 0", "back to 1x") +
           row("Ctrl+S", "save the maze as shown at 1x as a PNG, carveLabyrinth-YYYYMMDD-HHMMSS.png, in " +
                             userFilesPlace()) +
           row("F11 or Alt+Enter", "full screen on or off; Escape leaves it") + row("Ctrl+Q or Ctrl+W", "close") +
           "\n"
           "Options:\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n";
}

std::string versionText() { return std::string("carveLabyrinth ") + CARVE_VERSION + "\n"; }

CommandChoice readCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return {};
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        return {CommandChoice::HELP, helpText(), 0};
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        return {CommandChoice::VERSION, versionText(), 0};
    }
    const std::string& odd = arguments[0] == "--help" || arguments[0] == "--version" ? arguments[1] : arguments[0];
    return {CommandChoice::MISUSE, "carveLabyrinth: unexpected argument '" + odd + "'\n" + USAGE, 2};
}
