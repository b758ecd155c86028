#include "maze/icon/MazeIcon.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "MazeCheck.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t be32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
           std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}
std::uint32_t le16(const Bytes& bytes, std::size_t at) { return bytes.at(at) | std::uint32_t{bytes.at(at + 1)} << 8; }
std::uint32_t le32(const Bytes& bytes, std::size_t at) { return le16(bytes, at) | le16(bytes, at + 2) << 16; }

// Reads back what encodePng writes, checking every chunk's CRC on the way;
// only the unfiltered 8-bit RGBA it writes is understood.
::testing::AssertionResult decodePng(const Bytes& png, mazeicon::Picture& picture) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin()))
        return ::testing::AssertionFailure() << "no PNG signature";
    Bytes packed;
    bool ended = false;
    for (std::size_t at = 8; at < png.size() && !ended;) {
        const std::uint32_t length = be32(png, at);
        if (at + 12 + length > png.size()) return ::testing::AssertionFailure() << "chunk past the end";
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint8_t* body = png.data() + at + 8;
        if (crc32(0, png.data() + at + 4, length + 4) != be32(png, at + 8 + length))
            return ::testing::AssertionFailure() << type << " chunk has a wrong CRC";
        if (type == "IHDR") {
            picture.width = static_cast<int>(be32(png, at + 8));
            picture.height = static_cast<int>(be32(png, at + 12));
            if (length != 13 || body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return ::testing::AssertionFailure() << "not a plain 8-bit RGBA header";
        } else if (type == "IDAT") {
            packed.insert(packed.end(), body, body + length);
        } else if (type == "IEND") {
            ended = at + 12 == png.size();
        }
        at += 12 + length;
    }
    if (!ended) return ::testing::AssertionFailure() << "no IEND chunk at the end";
    const std::size_t stride = std::size_t(picture.width) * 4 + 1;
    Bytes rows(stride * static_cast<std::size_t>(picture.height));
    uLongf size = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || size != rows.size())
        return ::testing::AssertionFailure() << "the image data does not inflate to the rows";
    picture.rgba.clear();
    for (std::size_t row = 0; row < static_cast<std::size_t>(picture.height); ++row) {
        if (rows[row * stride] != 0) return ::testing::AssertionFailure() << "row " << row << " is filtered";
        picture.rgba.insert(picture.rgba.end(), rows.begin() + static_cast<std::ptrdiff_t>(row * stride + 1),
                            rows.begin() + static_cast<std::ptrdiff_t>((row + 1) * stride));
    }
    return ::testing::AssertionSuccess();
}

mazecheck::Rgb rgbAt(const mazeicon::Picture& picture, int x, int y) {
    const std::uint8_t* p = picture.rgba.data() + (std::size_t(y) * picture.width + x) * 4;
    return {p[0], p[1], p[2]};
}

// The maze square read back one maze pixel per scale x scale block, with
// every pixel of a block alike, every pixel around the square a wall and
// every pixel opaque.
::testing::AssertionResult mazeOf(const mazeicon::Picture& icon, mazecheck::Picture& maze) {
    const mazeicon::Layout layout = mazeicon::layoutFor(icon.width);
    const int end = layout.offset + layout.mazeSide * layout.scale;
    if (end > icon.width) return ::testing::AssertionFailure() << "the maze does not fit";
    maze = {layout.mazeSide, layout.mazeSide, {}};
    maze.pixels.resize(std::size_t(layout.mazeSide) * layout.mazeSide);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            if (icon.rgba[(std::size_t(y) * icon.width + x) * 4 + 3] != 255)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is not opaque";
            const mazecheck::Rgb colour = rgbAt(icon, x, y);
            const bool inside = x >= layout.offset && y >= layout.offset && x < end && y < end;
            if (!inside) {
                if (!(colour == mazecheck::WALL))
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") around the maze is "
                                                         << mazecheck::hexOf(colour);
                continue;
            }
            const int mx = (x - layout.offset) / layout.scale;
            const int my = (y - layout.offset) / layout.scale;
            auto& pixel = maze.pixels[std::size_t(my) * layout.mazeSide + mx];
            if ((x - layout.offset) % layout.scale == 0 && (y - layout.offset) % layout.scale == 0) {
                pixel = colour;
            } else if (!(pixel == colour)) {
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") breaks its block";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(MazeIcon, EverySizeShowsTheSamePerfectMazeScaledUp) {
    mazecheck::Picture first;
    for (int size : mazeicon::SIZES) {
        SCOPED_TRACE("size " + std::to_string(size));
        const mazeicon::Picture icon = mazeicon::draw(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.rgba.size(), std::size_t(size) * size * 4);
        mazecheck::Picture maze;
        ASSERT_TRUE(mazeOf(icon, maze));
        const mazecheck::Report report = mazecheck::check(maze, maze.width, maze.height, mazecheck::WALL);
        EXPECT_TRUE(report.ok) << report.summary;
        if (first.pixels.empty()) first = maze;
        EXPECT_TRUE(maze.pixels == first.pixels) << "not the maze of the smallest size";
        // The whole square is used, give or take the odd pixel of centring.
        const mazeicon::Layout layout = mazeicon::layoutFor(size);
        EXPECT_GE(layout.mazeSide * (layout.scale + 1), size + 1);
    }
}

TEST(MazeIcon, EveryBuildDrawsTheSameIcon) {
    EXPECT_EQ(mazeicon::draw(32).rgba, mazeicon::draw(32).rgba);
}

TEST(MazeIcon, SizesOutsideTheFamilyAreRefused) {
    for (int size : {0, 14, 257}) EXPECT_THROW(mazeicon::draw(size), std::invalid_argument) << size;
    EXPECT_THROW(mazeicon::encodeIco({mazeicon::Picture{257, 1, Bytes(257 * 4)}}), std::invalid_argument);
}

// Channels, rows and alpha each in a place of their own, so a swap shows.
mazeicon::Picture distinctPixels(int width, int height) {
    mazeicon::Picture picture{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < 4; ++c) picture.rgba.push_back(static_cast<std::uint8_t>(i * 4 + c + 1));
    }
    return picture;
}

TEST(MazeIconPng, ReadsBackAsTheSamePixels) {
    for (const auto& picture : {distinctPixels(3, 2), distinctPixels(1, 1), mazeicon::draw(256)}) {
        mazeicon::Picture decoded;
        ASSERT_TRUE(decodePng(mazeicon::encodePng(picture), decoded));
        EXPECT_EQ(decoded.width, picture.width);
        EXPECT_EQ(decoded.height, picture.height);
        EXPECT_EQ(decoded.rgba, picture.rgba);
    }
}

TEST(MazeIconIco, HoldsEverySizeAsPngOrDibWithItsPixels) {
    std::vector<mazeicon::Picture> pictures;
    for (int size : mazeicon::SIZES) pictures.push_back(mazeicon::draw(size));
    pictures.push_back(distinctPixels(3, 2));
    const Bytes ico = mazeicon::encodeIco(pictures);

    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(le16(ico, 0), 0u);
    EXPECT_EQ(le16(ico, 2), 1u);
    ASSERT_EQ(le16(ico, 4), pictures.size());
    std::size_t expectedOffset = 6 + 16 * pictures.size();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const mazeicon::Picture& picture = pictures[i];
        SCOPED_TRACE(std::to_string(picture.width) + "x" + std::to_string(picture.height));
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico[entry], picture.width % 256);
        EXPECT_EQ(ico[entry + 1], picture.height % 256);
        EXPECT_EQ(le16(ico, entry + 4), 1u);
        EXPECT_EQ(le16(ico, entry + 6), 32u);
        const std::uint32_t size = le32(ico, entry + 8);
        const std::uint32_t offset = le32(ico, entry + 12);
        ASSERT_EQ(offset, expectedOffset);
        ASSERT_LE(offset + std::size_t{size}, ico.size());
        expectedOffset += size;
        const Bytes image(ico.begin() + offset, ico.begin() + offset + size);

        mazeicon::Picture decoded;
        if (picture.width == 256) {
            ASSERT_TRUE(decodePng(image, decoded));
        } else {
            const auto width = static_cast<std::size_t>(picture.width);
            const auto height = static_cast<std::size_t>(picture.height);
            const std::size_t maskRow = (width + 31) / 32 * 4;
            ASSERT_EQ(image.size(), 40 + width * height * 4 + maskRow * height);
            EXPECT_EQ(le32(image, 0), 40u);
            EXPECT_EQ(le32(image, 4), width);
            EXPECT_EQ(le32(image, 8), height * 2);
            EXPECT_EQ(le16(image, 12), 1u);
            EXPECT_EQ(le16(image, 14), 32u);
            EXPECT_EQ(le32(image, 16), 0u);
            decoded = {picture.width, picture.height, Bytes(width * height * 4)};
            for (std::size_t y = 0; y < height; ++y) {
                for (std::size_t x = 0; x < width; ++x) {
                    const std::uint8_t* bgra = image.data() + 40 + ((height - 1 - y) * width + x) * 4;
                    std::uint8_t* rgba = decoded.rgba.data() + (y * width + x) * 4;
                    rgba[0] = bgra[2];
                    rgba[1] = bgra[1];
                    rgba[2] = bgra[0];
                    rgba[3] = bgra[3];
                }
            }
            const Bytes mask(image.end() - static_cast<std::ptrdiff_t>(maskRow * height), image.end());
            EXPECT_EQ(mask, Bytes(mask.size(), 0)) << "a set mask bit would punch a hole";
        }
        EXPECT_EQ(decoded.rgba, picture.rgba);
    }
    EXPECT_EQ(expectedOffset, ico.size());
}

}  // namespace
