// Carves a small maze and prints it: '#' for wall, ' ' for passage.
#include <cstdio>
#include <string>

#include "maze/ImageExtended.h"

int main() {
    ImageExtended maze(nullptr, 0, 0, 61, 31);
    maze.carveLabyrinthIter(1, 1);
    std::string line;
    for (int y = 0; y < maze.height; ++y) {
        line.clear();
        for (int x = 0; x < maze.width; ++x) line += maze.getPixel32(x, y) == ImageExtended::FG_COLOR ? ' ' : '#';
        std::puts(line.c_str());
    }
    return 0;
}
