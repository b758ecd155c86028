#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// An error's text as a message box shows it: every line wrapped at spaces to
// at most `columns` characters, and a word longer than that (a path, say) cut
// where it reaches the edge. A box is as wide as its longest line, and a
// loader's reasons run to hundreds of characters on one. Characters are
// counted as UTF-8 code points, and none is ever split.
std::string wrapForBox(std::string_view text, std::size_t columns = 80);
