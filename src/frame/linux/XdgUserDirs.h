// The user's folders as xdg-user-dirs records them in user-dirs.dirs: lines
// of XDG_<NAME>_DIR="$HOME/path" or XDG_<NAME>_DIR="/path", with # comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The folder `key` (XDG_PICTURES_DIR, say) names in the text of a
// user-dirs.dirs file, with $HOME replaced by home; none when no line names
// it in the file's form. A value must be quoted and either start with
// "$HOME/" (or be "$HOME" alone) or be an absolute path: anything else, a
// relative path included, is not one the file may hold, and its line is
// skipped. Inside the quotes a backslash takes the next character as it is.
// The last valid line for the key wins.
std::optional<std::string> xdgUserDir(std::string_view fileText, std::string_view key, std::string_view home);
