#include "frame/desktop/DesktopFiles.h"

#include <exception>

namespace desktopFiles {

SaveOutcome saveInFolder(const std::string& folder, const FileNamer& nameFor, std::span<const std::uint8_t> bytes) {
    for (int number = 1; number <= MAX_NAMES; ++number) {
        const std::string path = inFolder(folder, nameFor(number));
        std::string why;
        switch (createNewFile(path, bytes, why)) {
        case Creation::CREATED:
            return {true, path, {}};
        case Creation::TAKEN:
            continue;
        case Creation::FAILED:
            return {false, {}, path + ": " + why};
        }
    }
    return {false, {},
            "the names " + nameFor(1) + " to " + nameFor(MAX_NAMES) + " are all taken in " + folder};
}

}  // namespace desktopFiles

SaveOutcome offerUserFile(const FileNamer& nameFor, std::span<const std::uint8_t> bytes) {
    std::string why;
    const std::string folder = desktopFiles::picturesFolder(why);
    if (folder.empty()) {
        return {false, {}, why};
    }
    try {
        return desktopFiles::saveInFolder(folder, nameFor, bytes);
    } catch (const std::exception& error) {
        // A path string that cannot be had: out of memory, in effect.
        return {false, {}, error.what()};
    }
}
