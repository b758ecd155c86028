#include "GLVersion.h"

#include <charconv>

namespace nativelayer {

namespace {

// Reads the digits at the start of `text` and moves past them; false when
// there are none or too many for an int.
bool readNumber(std::string_view& text, int& number) {
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return false;
    }
    auto [past, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    text.remove_prefix(static_cast<std::size_t>(past - text.data()));
    return error == std::errc();
}

}  // namespace

GLVersion parseGLVersion(std::string_view text) {
    constexpr std::string_view esPrefix = "OpenGL ES";
    GLVersion version;
    version.es = text.starts_with(esPrefix);
    if (version.es) {
        // A profile may be named before the space: "OpenGL ES-CM 1.1".
        std::size_t space = text.find(' ', esPrefix.size());
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    int major = 0;
    int minor = 0;
    if (!readNumber(text, major)) {
        return version;
    }
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        if (!readNumber(text, minor)) {
            return version;
        }
    }
    version.major = major;
    version.minor = minor;
    return version;
}

}  // namespace nativelayer
