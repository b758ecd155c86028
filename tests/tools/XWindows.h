// What the X11 test tools share: finding a top-level window by its title,
// reading its client area as RGB, and asking it to close as a window manager
// would.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

namespace xwindows {

std::optional<std::string> textProperty(Display* display, Window window, Atom property);

// True when _NET_WM_NAME or WM_NAME is exactly `title`.
bool hasTitle(Display* display, Window window, const std::string& title);

// The first viewable window titled `title` below `parent`, searching `depth`
// levels further down; 0 when there is none.
Window findMapped(Display* display, Window parent, const std::string& title, int depth);

// Pixels as 8-bit red, green, blue, rows from the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// The top-left width × height of the window; none when the server refuses.
std::optional<RgbImage> capture(Display* display, Window window, int width, int height);

// Sends WM_DELETE_WINDOW, as a window manager does when the user closes it.
void requestClose(Display* display, Window window);

}  // namespace xwindows
