#include <gtest/gtest.h>

#include <string_view>

#include "GLVersion.h"

namespace {

using nativelayer::GLVersion;
using nativelayer::parseGLVersion;

struct VersionCase {
    std::string_view text;
    GLVersion expected;
};

TEST(GLVersionTest, ReadsMajorAndMinorOfAnyLength) {
    const VersionCase cases[] = {
        {"2.1 Mesa 22.3.6", {false, 2, 1}},
        {"4.6 (Compatibility Profile) Mesa 22.3.6", {false, 4, 6}},
        {"4.10", {false, 4, 10}},
        {"10.1", {false, 10, 1}},
        {"12", {false, 12, 0}},
        {"3.3.0 NVIDIA 535.54", {false, 3, 3}},
        {"OpenGL ES 2.0 Mesa 22.3.6", {true, 2, 0}},
        {"OpenGL ES 3.2 Mesa 23.0.4", {true, 3, 2}},
        {"OpenGL ES 12.34", {true, 12, 34}},
        {"OpenGL ES-CM 1.1", {true, 1, 1}},
        {"OpenGL ES", {true, 0, 0}},
        {"", {false, 0, 0}},
        {"Mesa 4.6", {false, 0, 0}},
        {"-4.6", {false, 0, 0}},
        {"4.-6", {false, 0, 0}},
        {"99999999999.1", {false, 0, 0}},
        {"4.99999999999", {false, 0, 0}},
    };
    for (const VersionCase& c : cases) {
        GLVersion parsed = parseGLVersion(c.text);
        EXPECT_EQ(parsed, c.expected) << '"' << c.text << "\" gave es " << parsed.es << ", " << parsed.major << '.'
                                      << parsed.minor;
    }
}

TEST(GLVersionTest, AtLeastComparesMajorBeforeMinor) {
    struct AtLeastCase {
        GLVersion version;
        int wantedMajor;
        int wantedMinor;
        bool expected;
    };
    const AtLeastCase cases[] = {
        {{false, 4, 1}, 4, 1, true},
        {{false, 4, 1}, 4, 0, true},
        {{false, 4, 1}, 3, 3, true},
        {{false, 4, 1}, 4, 2, false},
        {{false, 4, 1}, 5, 0, false},
        {{false, 10, 0}, 4, 1, true},
        {{false, 3, 9}, 4, 1, false},
        {{false, 4, 10}, 4, 9, true},
    };
    for (const AtLeastCase& c : cases) {
        EXPECT_EQ(c.version.atLeast(c.wantedMajor, c.wantedMinor), c.expected)
            << c.version.major << '.' << c.version.minor << " against " << c.wantedMajor << '.' << c.wantedMinor;
    }
}

}  // namespace
