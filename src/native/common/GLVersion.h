// The version a context reports in its GL_VERSION string.
#pragma once

#include <string_view>

namespace nativelayer {

struct GLVersion {
    bool es = false;
    int major = 0;
    int minor = 0;

    bool atLeast(int wantedMajor, int wantedMinor) const {
        return major != wantedMajor ? major > wantedMajor : minor >= wantedMinor;
    }
    bool operator==(const GLVersion&) const = default;
};

// Desktop GL's string starts with "major.minor", ES's with "OpenGL ES major.minor";
// vendor text follows either. A number that cannot be read gives 0.0.
GLVersion parseGLVersion(std::string_view text);

}  // namespace nativelayer
