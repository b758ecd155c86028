#include "XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace xwindows {

std::optional<std::string> textProperty(Display* display, Window window, Atom property) {
    XTextProperty value{};
    if (XGetTextProperty(display, window, &value, property) == 0 || value.value == nullptr) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(value.value), value.nitems);
    XFree(value.value);
    return text;
}

bool hasTitle(Display* display, Window window, const std::string& title) {
    static const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    for (Atom property : {netWmName, static_cast<Atom>(XA_WM_NAME)}) {
        std::optional<std::string> name = textProperty(display, window, property);
        if (name && *name == title) {
            return true;
        }
    }
    return false;
}

// Searches below the root a few levels deep, so a reparenting window manager
// (if one happens to run) does not hide the client window.
Window findMapped(Display* display, Window parent, const std::string& title, int depth) {
    Window root = 0;
    Window parentOut = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        if (hasTitle(display, children[i], title)) {
            found = children[i];
        } else if (depth > 0) {
            found = findMapped(display, children[i], title, depth - 1);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

namespace {

// One colour channel of the visual: where its bits sit and how many there are.
struct Channel {
    int shift = 0;
    unsigned long max = 0;

    explicit Channel(unsigned long mask) {
        if (mask == 0) {
            return;
        }
        while ((mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        max = mask;
    }

    unsigned char of(unsigned long pixel) const {
        return max == 0 ? 0 : static_cast<unsigned char>(((pixel >> shift) & max) * 255 / max);
    }
};

}  // namespace

std::optional<RgbImage> capture(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) {
        return std::nullopt;
    }
    const Channel red(image->red_mask);
    const Channel green(image->green_mask);
    const Channel blue(image->blue_mask);
    RgbImage result{image->width, image->height, {}};
    result.rgb.reserve(static_cast<std::size_t>(image->width) * image->height * 3);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            result.rgb.push_back(red.of(pixel));
            result.rgb.push_back(green.of(pixel));
            result.rgb.push_back(blue.of(pixel));
        }
    }
    XDestroyImage(image);
    return result;
}

void requestClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

}  // namespace xwindows
