#include "frame/linux/XdgUserDirs.h"

namespace {

void skipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
}

// The folder one line names for key, or none.
std::optional<std::string> valueOf(std::string_view line, std::string_view key, std::string_view home) {
    skipBlanks(line);
    if (!line.starts_with(key)) {
        return std::nullopt;
    }
    line.remove_prefix(key.size());
    skipBlanks(line);
    if (!line.starts_with('=')) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    skipBlanks(line);
    if (!line.starts_with('"')) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    std::string value;
    bool closed = false;
    while (!line.empty() && !closed) {
        char next = line.front();
        line.remove_prefix(1);
        if (next == '"') {
            closed = true;
        } else if (next == '\\' && !line.empty()) {
            value += line.front();
            line.remove_prefix(1);
        } else {
            value += next;
        }
    }
    if (!closed) {
        return std::nullopt;
    }
    constexpr std::string_view HOME = "$HOME";
    if (value == HOME || value == "$HOME/") {
        return home.empty() ? std::nullopt : std::optional<std::string>(home);
    }
    if (value.starts_with("$HOME/")) {
        if (home.empty()) {
            return std::nullopt;
        }
        // "$HOME/x" must not become "//x" for a home of "/".
        return (home == "/" ? std::string() : std::string(home)) + value.substr(HOME.size());
    }
    if (value.starts_with('/')) {
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> xdgUserDir(std::string_view fileText, std::string_view key, std::string_view home) {
    while (home.size() > 1 && home.ends_with('/')) {
        home.remove_suffix(1);
    }
    std::optional<std::string> found;
    while (!fileText.empty()) {
        const std::size_t end = fileText.find('\n');
        std::string_view line = fileText.substr(0, end);
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
        if (auto value = valueOf(line, key, home)) {
            found = std::move(value);
        }
    }
    return found;
}
