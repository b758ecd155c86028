// Checks that a screen capture shows a perfect maze in the two maze colours:
// cells at odd x and odd y, walls yellow, passages black, exactly one path
// between any two cells, and a plain clear colour around it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace mazecheck {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb WALL{0xFF, 0xEE, 0x00};
inline constexpr Rgb PASSAGE{0x00, 0x00, 0x00};
// The way through, drawn over the passages it uses.
inline constexpr Rgb PATH{0x00, 0xC8, 0xFF};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // rows from the top

    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::string hexOf(Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour.r, colour.g, colour.b);
    return text;
}

inline std::optional<Rgb> parseHex(const std::string& text) {
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return std::nullopt;
    }
    unsigned long value = std::stoul(text, nullptr, 16);
    return Rgb{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
}

// Reads a binary PPM (P6, maxval 255). Returns nullopt and sets `error` on anything else.
inline std::optional<Picture> readPpm(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    auto readNumber = [&](long& out) {
        int c = std::fgetc(file);
        while (c == '#' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (c == '#') {
                while (c != '\n' && c != EOF) {
                    c = std::fgetc(file);
                }
            }
            c = std::fgetc(file);
        }
        if (c < '0' || c > '9') {
            return false;
        }
        out = 0;
        while (c >= '0' && c <= '9') {
            out = out * 10 + (c - '0');
            if (out > 1'000'000) {
                return false;
            }
            c = std::fgetc(file);
        }
        return true;  // the single whitespace after the number is consumed
    };
    Picture picture;
    long width = 0;
    long height = 0;
    long maxval = 0;
    bool ok = std::fgetc(file) == 'P' && std::fgetc(file) == '6' && readNumber(width) &&
              readNumber(height) && readNumber(maxval) && maxval == 255 && width > 0 &&
              height > 0 && width * height <= 100'000'000;
    if (ok) {
        picture.width = static_cast<int>(width);
        picture.height = static_cast<int>(height);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height * 3));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        picture.pixels.reserve(static_cast<std::size_t>(width * height));
        for (std::size_t i = 0; ok && i < bytes.size(); i += 3) {
            picture.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
        }
    }
    std::fclose(file);
    if (!ok) {
        error = path + " is not a binary PPM with maxval 255";
        return std::nullopt;
    }
    return picture;
}

struct Report {
    bool ok = false;
    std::string summary;  // one line
};

// Checks the top-left mazeWidth × mazeHeight of `picture` and that every
// pixel outside that rectangle has the clear colour.
inline Report check(const Picture& picture, int mazeWidth, int mazeHeight, Rgb clear) {
    auto failure = [](std::string text) { return Report{false, "FAIL: " + std::move(text)}; };
    auto where = [](int x, int y) {
        char text[32];
        std::snprintf(text, sizeof text, "(%d, %d)", x, y);
        return std::string(text);
    };
    if (mazeWidth < 2 || mazeHeight < 2) {
        return failure("maze size must be at least 2 x 2");
    }
    if (picture.width < mazeWidth || picture.height < mazeHeight) {
        return failure("picture " + std::to_string(picture.width) + "x" +
                       std::to_string(picture.height) + " is smaller than the maze " +
                       std::to_string(mazeWidth) + "x" + std::to_string(mazeHeight));
    }

    long walls = 0;
    for (int y = 0; y < mazeHeight; ++y) {
        for (int x = 0; x < mazeWidth; ++x) {
            Rgb colour = picture.at(x, y);
            bool cell = x % 2 == 1 && y % 2 == 1;
            bool neverCarved = x == 0 || y == 0 || (x % 2 == 0 && y % 2 == 0);
            if (colour != WALL && colour != PASSAGE) {
                return failure("pixel " + where(x, y) + " is " + hexOf(colour) +
                               ", neither wall nor passage");
            }
            if (cell && colour != PASSAGE) {
                return failure("cell " + where(x, y) + " is not carved");
            }
            if (neverCarved && colour != WALL) {
                return failure("pixel " + where(x, y) + " should be wall");
            }
            if (!cell && colour == PASSAGE) {
                // A carved wall must join two cells inside the maze.
                bool joinsCells = x % 2 == 1 ? y + 1 < mazeHeight : x + 1 < mazeWidth;
                if (!joinsCells) {
                    return failure("carved wall " + where(x, y) + " leads out of the maze");
                }
                ++walls;
            }
        }
    }

    long cells = static_cast<long>(mazeWidth / 2) * (mazeHeight / 2);
    if (walls != cells - 1) {
        return failure(std::to_string(walls) + " carved walls for " + std::to_string(cells) +
                       " cells (a perfect maze has " + std::to_string(cells - 1) + ")");
    }

    // With cells - 1 walls, reaching every cell from (1, 1) makes it a tree.
    std::vector<char> seen(static_cast<std::size_t>(mazeWidth) * mazeHeight, 0);
    std::vector<std::pair<int, int>> stack{{1, 1}};
    seen[static_cast<std::size_t>(mazeWidth) + 1] = 1;
    long reached = 0;
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        ++reached;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps) {
            int wx = x + step[0];
            int wy = y + step[1];
            int nx = x + 2 * step[0];
            int ny = y + 2 * step[1];
            if (nx < 0 || ny < 0 || nx >= mazeWidth || ny >= mazeHeight ||
                picture.at(wx, wy) != PASSAGE) {
                continue;
            }
            char& mark = seen[static_cast<std::size_t>(ny) * mazeWidth + nx];
            if (!mark) {
                mark = 1;
                stack.push_back({nx, ny});
            }
        }
    }
    if (reached != cells) {
        return failure("only " + std::to_string(reached) + " of " + std::to_string(cells) +
                       " cells are reachable from (1, 1)");
    }

    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if ((x >= mazeWidth || y >= mazeHeight) && picture.at(x, y) != clear) {
                return failure("pixel " + where(x, y) + " outside the maze is " +
                               hexOf(picture.at(x, y)) + ", not the clear colour " + hexOf(clear));
            }
        }
    }
    return Report{true, "ok: " + std::to_string(mazeWidth) + "x" + std::to_string(mazeHeight) +
                            " perfect maze, " + std::to_string(cells) + " cells, " +
                            std::to_string(walls) + " walls, all connected; picture " +
                            std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                            ", the rest " + hexOf(clear)};
}

// Checks a maze that lies somewhere in a larger picture, such as a screenshot
// of a whole desktop: its top-left is the first wall pixel in reading order,
// and the mazeWidth × mazeHeight from there is a perfect maze. A maze scaled
// by the compositor fails, blurred or with walls two pixels thick.
inline Report checkWithin(const Picture& picture, int mazeWidth, int mazeHeight) {
    std::size_t first = 0;
    while (first < picture.pixels.size() && picture.pixels[first] != WALL) {
        ++first;
    }
    if (first == picture.pixels.size()) {
        return Report{false, "FAIL: no wall pixel anywhere in the picture"};
    }
    const int left = static_cast<int>(first % static_cast<std::size_t>(picture.width));
    const int top = static_cast<int>(first / static_cast<std::size_t>(picture.width));
    char at[32];
    std::snprintf(at, sizeof at, "(%d, %d)", left, top);
    if (left + mazeWidth > picture.width || top + mazeHeight > picture.height) {
        return Report{false, "FAIL: a " + std::to_string(mazeWidth) + "x" + std::to_string(mazeHeight) +
                                 " maze from the first wall pixel " + std::string(at) + " does not fit in the picture"};
    }
    Picture maze{mazeWidth, mazeHeight, {}};
    maze.pixels.reserve(static_cast<std::size_t>(mazeWidth) * mazeHeight);
    for (int y = top; y < top + mazeHeight; ++y) {
        for (int x = left; x < left + mazeWidth; ++x) {
            maze.pixels.push_back(picture.at(x, y));
        }
    }
    Report report = check(maze, mazeWidth, mazeHeight, PASSAGE);
    const std::size_t rest = report.summary.find("; picture ");
    char where[64];
    std::snprintf(where, sizeof where, " at %s of %dx%d", at, picture.width, picture.height);
    report.summary.erase(std::min(rest, report.summary.size()));
    report.summary += where;
    return report;
}

// The same as check, with the way through drawn in PATH: read as passages
// those pixels make a perfect maze, and they are one simple chain of
// neighbouring pixels from cell (1, 1) to the bottom-right cell (the largest
// odd x and y inside the maze), so the only way between the two.
inline Report checkPath(const Picture& picture, int mazeWidth, int mazeHeight, Rgb clear) {
    auto failure = [](std::string text) { return Report{false, "FAIL: " + std::move(text)}; };
    Picture passages = picture;
    long pathPixels = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            Rgb& colour = passages.pixels[static_cast<std::size_t>(y) * picture.width + x];
            if (colour == PATH && x < mazeWidth && y < mazeHeight) {
                colour = PASSAGE;
                ++pathPixels;
            }
        }
    }
    Report maze = check(passages, mazeWidth, mazeHeight, clear);
    if (!maze.ok) {
        return maze;
    }
    const int endX = (mazeWidth - 2) % 2 == 1 ? mazeWidth - 2 : mazeWidth - 3;
    const int endY = (mazeHeight - 2) % 2 == 1 ? mazeHeight - 2 : mazeHeight - 3;
    auto onPath = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < mazeWidth && y < mazeHeight && picture.at(x, y) == PATH;
    };
    if (endX < 1 || endY < 1) {
        return failure("the maze has no cells");
    }
    if (!onPath(1, 1) || !onPath(endX, endY)) {
        return failure("the path does not join (1, 1) to (" + std::to_string(endX) + ", " + std::to_string(endY) + ")");
    }
    // Walk the chain from (1, 1): every pixel on it has exactly two path
    // neighbours but the ends, which have one.
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int x = 1;
    int y = 1;
    int fromX = -1;
    int fromY = -1;
    long walked = 1;
    while (!(x == endX && y == endY)) {
        int nextX = -1;
        int nextY = -1;
        int neighbours = 0;
        for (const auto& step : steps) {
            const int nx = x + step[0];
            const int ny = y + step[1];
            if (!onPath(nx, ny)) continue;
            ++neighbours;
            if (nx != fromX || ny != fromY) {
                nextX = nx;
                nextY = ny;
            }
        }
        const int expected = walked == 1 ? 1 : 2;
        if (neighbours != expected || nextX < 0) {
            return failure("the path branches or breaks at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        }
        fromX = x;
        fromY = y;
        x = nextX;
        y = nextY;
        ++walked;
    }
    int endNeighbours = 0;
    for (const auto& step : steps) endNeighbours += onPath(x + step[0], y + step[1]) ? 1 : 0;
    if (endNeighbours != (walked == 1 ? 0 : 1) || walked != pathPixels) {
        return failure(std::to_string(pathPixels) + " path pixels, " + std::to_string(walked) +
                       " of them on the chain from (1, 1) to the end");
    }
    return Report{true, "ok: the way through, " + std::to_string(walked) + " pixels from (1, 1) to (" +
                            std::to_string(endX) + ", " + std::to_string(endY) + "), over " + maze.summary.substr(4)};
}

// Whether `shot` shows `maze` zoomed: each of its pixels (x, y) has the colour
// of maze pixel ((x - offsetX) / scale, (y - offsetY) / scale), rounded down,
// or the clear colour where that lies outside the maze.
inline Report compareZoomed(const Picture& maze, const Picture& shot, int scale, int offsetX, int offsetY,
                            Rgb clear) {
    auto down = [](int a, int b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); };
    if (scale < 1) {
        return Report{false, "FAIL: scale must be at least 1"};
    }
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const int mx = down(x - offsetX, scale);
            const int my = down(y - offsetY, scale);
            const bool inside = mx >= 0 && my >= 0 && mx < maze.width && my < maze.height;
            const Rgb expected = inside ? maze.at(mx, my) : clear;
            if (shot.at(x, y) != expected) {
                return Report{false, "differ: at (" + std::to_string(x) + ", " + std::to_string(y) + ") " +
                                         hexOf(shot.at(x, y)) + ", the maze's (" + std::to_string(mx) + ", " +
                                         std::to_string(my) + ") is " + hexOf(expected)};
            }
        }
    }
    return Report{true, "same: every pixel shows the maze at " + std::to_string(scale) + "x from (" +
                            std::to_string(offsetX) + ", " + std::to_string(offsetY) + ")"};
}

// Compares the top-left width × height of two pictures.
inline Report compare(const Picture& a, const Picture& b, int width, int height) {
    if (width < 1 || height < 1 || a.width < width || a.height < height || b.width < width ||
        b.height < height) {
        return Report{false, "FAIL: a picture is smaller than " + std::to_string(width) + "x" +
                                 std::to_string(height)};
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                return Report{false, "differ: first at (" + std::to_string(x) + ", " +
                                         std::to_string(y) + "): " + hexOf(a.at(x, y)) + " vs " +
                                         hexOf(b.at(x, y))};
            }
        }
    }
    return Report{true, "same: the top-left " + std::to_string(width) + "x" +
                            std::to_string(height) + " pixels are equal"};
}

}  // namespace mazecheck
