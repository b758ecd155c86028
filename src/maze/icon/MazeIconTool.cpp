// Writes the program's icon family for the desktops and for Windows:
//   maze_icon <directory> <name>
// makes <directory>/hicolor/<size>x<size>/apps/<name>.png for each size and
// <directory>/<name>.ico holding them all.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "maze/icon/MazeIcon.h"

namespace {

// Creates any missing parent directories. Errors from create_directories go to the error_code and
// are not thrown; a directory that cannot be made shows up as the stream failing.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check means a failure while flushing on close is also reported.
    out.close();
    if (!out) {
        std::fprintf(stderr, "maze_icon: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

// Exits with 2 for bad usage, 1 at the first failed write (files already written stay), and 0
// otherwise. Each PNG is written as soon as it is drawn; the .ico is written last.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: maze_icon <directory> <name>\n");
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    const std::string name = argv[2];
    std::vector<mazeicon::Picture> pictures;
    // The .ico entries follow the order of SIZES; every size lies within draw's accepted range of
    // 15 to 256.
    for (int size : mazeicon::SIZES) {
        pictures.push_back(mazeicon::draw(size));
        const std::string side = std::to_string(size);
        if (!writeFile(directory / "hicolor" / (side + "x" + side) / "apps" / (name + ".png"),
                       mazeicon::encodePng(pictures.back()))) {
            return 1;
        }
    }
    return writeFile(directory / (name + ".ico"), mazeicon::encodeIco(pictures)) ? 0 : 1;
}
