#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "MazeCheck.h"

using mazecheck::PASSAGE;
using mazecheck::Picture;
using mazecheck::Rgb;
using mazecheck::WALL;

namespace {

constexpr Rgb CLEAR{0, 0, 0};

// A perfect maze shaped like a comb: row 1 runs across, every cell column
// hangs from it. Drawn at the top-left of a larger picture of the clear colour.
Picture comb(int mazeWidth, int mazeHeight, int pictureWidth, int pictureHeight) {
    Picture picture{pictureWidth, pictureHeight,
                    std::vector<Rgb>(static_cast<std::size_t>(pictureWidth) * pictureHeight, CLEAR)};
    auto set = [&](int x, int y, Rgb colour) {
        picture.pixels[static_cast<std::size_t>(y) * pictureWidth + x] = colour;
    };
    for (int y = 0; y < mazeHeight; ++y) {
        for (int x = 0; x < mazeWidth; ++x) {
            set(x, y, WALL);
        }
    }
    for (int x = 1; x < mazeWidth; x += 2) {
        for (int y = 1; y < mazeHeight; y += 2) {
            set(x, y, PASSAGE);
            if (y + 2 < mazeHeight) {
                set(x, y + 1, PASSAGE);
            }
        }
        if (x + 2 < mazeWidth) {
            set(x + 1, 1, PASSAGE);
        }
    }
    return picture;
}

void paint(Picture& picture, int x, int y, Rgb colour) {
    picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = colour;
}

}  // namespace

TEST(MazeCheck, AcceptsPerfectMazesOfEvenAndOddSize) {
    for (auto [w, h] : {std::pair{9, 7}, std::pair{8, 6}, std::pair{2, 2}, std::pair{800, 600}}) {
        mazecheck::Report report = mazecheck::check(comb(w, h, w + 5, h + 3), w, h, CLEAR);
        EXPECT_TRUE(report.ok) << w << "x" << h << ": " << report.summary;
    }
    mazecheck::Report exact = mazecheck::check(comb(8, 6, 8, 6), 8, 6, Rgb{1, 2, 3});
    EXPECT_TRUE(exact.ok) << exact.summary;
    EXPECT_NE(exact.summary.find("12 cells, 11 walls"), std::string::npos) << exact.summary;
}

TEST(MazeCheck, RejectsPicturesThatAreNoPerfectMaze) {
    struct Case {
        const char* name;
        void (*spoil)(Picture&);
        const char* expected;
    };
    const Case cases[] = {
        {"cycle", [](Picture& p) { paint(p, 2, 3, PASSAGE); }, "carved walls"},
        {"cut off and cycle",
         [](Picture& p) {
             paint(p, 5, 2, WALL);
             paint(p, 2, 3, PASSAGE);
         },
         "reachable"},
        {"uncarved cell", [](Picture& p) { paint(p, 3, 3, WALL); }, "cell (3, 3)"},
        {"row 0 carved", [](Picture& p) { paint(p, 1, 0, PASSAGE); }, "(1, 0) should be wall"},
        {"column 0 carved", [](Picture& p) { paint(p, 0, 1, PASSAGE); }, "(0, 1) should be wall"},
        {"even-even carved", [](Picture& p) { paint(p, 2, 2, PASSAGE); }, "(2, 2) should be wall"},
        {"foreign colour", [](Picture& p) { paint(p, 4, 3, Rgb{0xFF, 0xEE, 0x01}); }, "FFEE01"},
        {"wall out of the maze", [](Picture& p) { paint(p, 1, 6, PASSAGE); }, "leads out"},
        {"stray pixel outside", [](Picture& p) { paint(p, 12, 0, WALL); }, "(12, 0) outside"},
        {"stray pixel below", [](Picture& p) { paint(p, 0, 7, WALL); }, "not the clear colour"},
    };
    for (const Case& c : cases) {
        Picture picture = comb(9, 7, 14, 10);
        c.spoil(picture);
        mazecheck::Report report = mazecheck::check(picture, 9, 7, CLEAR);
        EXPECT_FALSE(report.ok) << c.name;
        EXPECT_NE(report.summary.find(c.expected), std::string::npos)
            << c.name << ": " << report.summary;
    }
}

// The comb's way through runs along row 1 and down the last cell column.
TEST(MazeCheck, PathModeAcceptsOnlyOneChainFromTheFirstCellToTheLast) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> added;    // path pixels besides the way
        std::vector<std::pair<int, int>> removed;  // pixels of the way left as passage
        bool ok;
    };
    for (const Case& c : {
             Case{"the way", {}, {}, true},
             Case{"a gap", {}, {{4, 1}}, false},
             Case{"short of the end", {}, {{7, 5}}, false},
             Case{"a branch into a passage", {{1, 2}}, {}, false},
             Case{"over a wall", {{8, 1}}, {}, false},
             Case{"a stray pixel apart", {{3, 5}}, {}, false},
         }) {
        SCOPED_TRACE(c.name);
        Picture picture = comb(9, 7, 12, 9);
        for (int x = 1; x <= 7; ++x) paint(picture, x, 1, mazecheck::PATH);
        for (int y = 2; y <= 5; ++y) paint(picture, 7, y, mazecheck::PATH);
        for (auto [x, y] : c.added) paint(picture, x, y, mazecheck::PATH);
        for (auto [x, y] : c.removed) paint(picture, x, y, PASSAGE);
        const mazecheck::Report report = mazecheck::checkPath(picture, 9, 7, CLEAR);
        EXPECT_EQ(report.ok, c.ok) << report.summary;
    }
    const mazecheck::Report plain = mazecheck::checkPath(comb(9, 7, 9, 7), 9, 7, CLEAR);
    EXPECT_FALSE(plain.ok) << "no way drawn: " << plain.summary;
}

// A maze at 2x from (-3, -1): right where every pixel shows its texel, wrong
// by a pixel's shift or a texel's colour.
TEST(MazeCheck, ComparesAZoomedShotWithTheMaze) {
    const Picture maze = comb(9, 7, 9, 7);
    Picture shot{20, 16, std::vector<Rgb>(20 * 16, CLEAR)};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            const int mx = (x + 3) / 2;
            const int my = (y + 1) / 2;
            if (mx < 9 && my < 7) paint(shot, x, y, maze.at(mx, my));
        }
    }
    EXPECT_TRUE(mazecheck::compareZoomed(maze, shot, 2, -3, -1, CLEAR).ok);
    EXPECT_FALSE(mazecheck::compareZoomed(maze, shot, 2, -2, -1, CLEAR).ok) << "a pixel off";
    EXPECT_FALSE(mazecheck::compareZoomed(maze, shot, 1, 0, 0, CLEAR).ok) << "another scale";
    paint(shot, 19, 15, WALL);
    EXPECT_FALSE(mazecheck::compareZoomed(maze, shot, 2, -3, -1, CLEAR).ok) << "no clear colour past the maze";
}

// A desktop's screenshot: the maze (its pixels scale × scale each) at (left,
// top) over a background of other colours, as a compositor shows a window.
Picture desktopWith(const Picture& maze, int scale, int left, int top) {
    Picture shot{40, 30, std::vector<Rgb>(40 * 30, Rgb{0x40, 0x40, 0x48})};
    for (int y = 0; y < 30; y += 3) paint(shot, (y * 7) % 40, y, Rgb{0xFF, 0xFF, 0xFF});
    for (int y = 0; y < maze.height * scale && top + y < 30; ++y) {
        for (int x = 0; x < maze.width * scale && left + x < 40; ++x) {
            paint(shot, left + x, top + y, maze.at(x / scale, y / scale));
        }
    }
    return shot;
}

TEST(MazeCheck, FindsTheMazeInADesktopShotOnlyWhenItIsUnscaled) {
    const Picture maze = comb(9, 7, 9, 7);
    const mazecheck::Report found = mazecheck::checkWithin(desktopWith(maze, 1, 13, 5), 9, 7);
    EXPECT_TRUE(found.ok) << found.summary;
    EXPECT_NE(found.summary.find("at (13, 5) of 40x30"), std::string::npos) << found.summary;

    struct Case {
        const char* name;
        Picture shot;
        int width;
        int height;
    };
    Picture blurred = desktopWith(maze, 1, 13, 5);
    for (Rgb& pixel : blurred.pixels) {
        if (pixel == WALL) pixel = Rgb{0xFE, 0xEC, 0x02};
    }
    for (const Case& c : {
             Case{"doubled by the compositor", desktopWith(maze, 2, 3, 4), 18, 14},
             Case{"read at twice its size", desktopWith(maze, 1, 13, 5), 18, 14},
             Case{"cut by the screen's edge", desktopWith(maze, 1, 35, 5), 9, 7},
             Case{"blurred", blurred, 9, 7},
         }) {
        const mazecheck::Report report = mazecheck::checkWithin(c.shot, c.width, c.height);
        EXPECT_FALSE(report.ok) << c.name << ": " << report.summary;
    }
}

TEST(MazeCheck, RejectsAPictureSmallerThanTheMaze) {
    EXPECT_FALSE(mazecheck::check(comb(8, 6, 8, 6), 10, 6, CLEAR).ok);
    EXPECT_FALSE(mazecheck::check(comb(8, 6, 8, 6), 8, 7, CLEAR).ok);
}

TEST(MazeCheck, ComparesTopLeftCrops) {
    Picture big = comb(9, 7, 14, 10);
    Picture small = comb(9, 7, 9, 7);
    EXPECT_TRUE(mazecheck::compare(big, small, 9, 7).ok);
    EXPECT_FALSE(mazecheck::compare(big, small, 10, 7).ok);
    paint(small, 8, 6, PASSAGE);
    mazecheck::Report report = mazecheck::compare(big, small, 9, 7);
    EXPECT_FALSE(report.ok);
    EXPECT_NE(report.summary.find("(8, 6)"), std::string::npos) << report.summary;
}

TEST(MazeCheck, ReadsBinaryPpmWithCommentsAndRejectsOthers) {
    auto write = [](const std::string& name, const std::string& bytes) {
        std::string path = (std::filesystem::temp_directory_path() / name).string();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    };
    std::string error;
    std::string good = write("mazecheck-good.ppm",
                             std::string("P6\n# made by hand\n2 1\n255\n\xFF\xEE\x00\x01\x02\x03", 32));
    std::optional<Picture> picture = mazecheck::readPpm(good, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 1);
    EXPECT_EQ(picture->at(0, 0), WALL);
    EXPECT_EQ(picture->at(1, 0), (Rgb{1, 2, 3}));

    for (const std::string& bad : {std::string("P3\n1 1\n255\n0 0 0\n"),
                                   std::string("P6\n1 1\n65535\n\0\0\0\0\0\0", 18),
                                   std::string("P6\n2 2\n255\n\x01\x02\x03")}) {
        std::string path = write("mazecheck-bad.ppm", bad);
        EXPECT_FALSE(mazecheck::readPpm(path, error)) << bad;
    }
    EXPECT_FALSE(mazecheck::readPpm("/nonexistent/x.ppm", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}
