// mazecheck <file.ppm> <mazeW> <mazeH> [--clear RRGGBB]
//     the top-left mazeW × mazeH is a perfect maze in wall yellow and passage
//     black, and every other pixel has the clear colour (default 000000)
// mazecheck --path <file.ppm> <mazeW> <mazeH> [--clear RRGGBB]
//     the same, with the way through drawn in 00C8FF: one simple chain from
//     cell (1, 1) to the bottom-right cell, through passages only
// mazecheck --within <shot.ppm> <mazeW> <mazeH>
//     the first wall-yellow pixel in reading order is the top-left of a
//     perfect mazeW × mazeH maze; the rest of the shot is not looked at
// mazecheck --compare <a.ppm> <b.ppm> <W> <H>
//     the top-left W × H pixels of the two pictures are equal
// mazecheck --zoomed <maze.ppm> <shot.ppm> <scale> <offsetX> <offsetY>
//     every pixel of the shot shows the maze's pixel under it with the maze's
//     top-left at (offsetX, offsetY) and each pixel scale × scale, black elsewhere
//
// Prints a one-line summary. Exit status 0 when the check holds, 1 when it
// does not, 2 for unusable arguments or unreadable files.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MazeCheck.h"

namespace {

[[noreturn]] void usage() {
    std::fputs("usage: mazecheck [--path] <file.ppm> <mazeW> <mazeH> [--clear RRGGBB]\n"
               "       mazecheck --within <shot.ppm> <mazeW> <mazeH>\n"
               "       mazecheck --compare <a.ppm> <b.ppm> <W> <H>\n"
               "       mazecheck --zoomed <maze.ppm> <shot.ppm> <scale> <offsetX> <offsetY>\n",
               stderr);
    std::exit(2);
}

int parseSize(const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 100'000) {
        std::fprintf(stderr, "mazecheck: bad size: %s\n", text);
        std::exit(2);
    }
    return static_cast<int>(value);
}

mazecheck::Picture load(const char* path) {
    std::string error;
    std::optional<mazecheck::Picture> picture = mazecheck::readPpm(path, error);
    if (!picture) {
        std::fprintf(stderr, "mazecheck: %s\n", error.c_str());
        std::exit(2);
    }
    return *picture;
}

}  // namespace

int main(int argc, char** argv) {
    mazecheck::Report report;
    if (argc >= 2 && std::string(argv[1]) == "--compare") {
        if (argc != 6) {
            usage();
        }
        report = mazecheck::compare(load(argv[2]), load(argv[3]), parseSize(argv[4]),
                                    parseSize(argv[5]));
    } else if (argc >= 2 && std::string(argv[1]) == "--within") {
        if (argc != 5) {
            usage();
        }
        report = mazecheck::checkWithin(load(argv[2]), parseSize(argv[3]), parseSize(argv[4]));
    } else if (argc >= 2 && std::string(argv[1]) == "--zoomed") {
        if (argc != 7) {
            usage();
        }
        auto offset = [](const char* text) {
            char* end = nullptr;
            long value = std::strtol(text, &end, 10);
            if (end == text || *end != '\0' || value < -1'000'000 || value > 1'000'000) {
                std::fprintf(stderr, "mazecheck: bad offset: %s\n", text);
                std::exit(2);
            }
            return static_cast<int>(value);
        };
        report = mazecheck::compareZoomed(load(argv[2]), load(argv[3]), parseSize(argv[4]), offset(argv[5]),
                                          offset(argv[6]), mazecheck::Rgb{0, 0, 0});
    } else {
        const bool withPath = argc >= 2 && std::string(argv[1]) == "--path";
        if (withPath) {
            --argc;
            ++argv;
        }
        if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--clear")) {
            usage();
        }
        mazecheck::Rgb clear{0, 0, 0};
        if (argc == 6) {
            std::optional<mazecheck::Rgb> parsed = mazecheck::parseHex(argv[5]);
            if (!parsed) {
                std::fprintf(stderr, "mazecheck: bad colour: %s\n", argv[5]);
                return 2;
            }
            clear = *parsed;
        }
        mazecheck::Picture picture = load(argv[1]);
        report = withPath ? mazecheck::checkPath(picture, parseSize(argv[2]), parseSize(argv[3]), clear)
                          : mazecheck::check(picture, parseSize(argv[2]), parseSize(argv[3]), clear);
    }
    std::printf("%s\n", report.summary.c_str());
    return report.ok ? 0 : 1;
}
