// A file named as the native module, left where the program must not look.
// Loading it at all leaves the marker, used or not.
#include <cstdio>
#include <cstdlib>

namespace {
[[gnu::constructor]] void leaveMarker() {
    if (const char* marker = std::getenv("PLANTED_MODULE_MARKER")) {
        if (FILE* file = std::fopen(marker, "w")) {
            std::fclose(file);
        }
    }
}
}  // namespace
