/*
 * Draws the program's icon as a maze carved from a fixed seed and encodes the pictures as PNG or
 * as a Windows .ico file. draw carves a MAZE_SIDE x MAZE_SIDE maze with carving::carve, fed by its
 * own Lcg64-seeded RandomSource. It then scales the maze up by whole pixels into a centred square
 * using layoutFor, and fills the border with ImageExtended::BG_COLOR. encodeIco checks every
 * picture first, then encodes 256-pixel ones through encodePng and smaller ones through encodeDib.
 * It writes the directory and then the image blobs in the same order. Bytes is the little-endian
 * byte builder that the DIB and .ico writers share.
 */
#include "maze/icon/MazeIcon.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "image/PngEncoder.h"
#include "maze/Carving.h"
#include "maze/ImageExtended.h"
#include "maze/RandomSource.h"

namespace mazeicon {
namespace {

// draw rejects sizes below this and layoutFor divides by it; the text of draw's error message
// repeats the 15 by hand.
constexpr int MAZE_SIDE = 15;
// A fixed seed makes every run carve the same maze, so changing it changes the icon at every size.
constexpr std::uint64_t SEED = 20261215;

class Bytes {
public:
    std::vector<std::uint8_t> data;

    void u8(unsigned value) { data.push_back(static_cast<std::uint8_t>(value)); }
    // The shift binds tighter than the mask, so 0x1234 is written as 0x34 and then 0x12.
    void le16(unsigned value) {
        u8(value & 0xFF);
        u8(value >> 8 & 0xFF);
    }
    // Built from two le16 calls with the low half first, so 40 is written as 28 00 00 00.
    void le32(std::uint32_t value) {
        le16(value & 0xFFFF);
        le16(value >> 16);
    }
    void append(const std::vector<std::uint8_t>& bytes) { data.insert(data.end(), bytes.begin(), bytes.end()); }
};

// BITMAPINFOHEADER, the colours bottom-up as BGRA, then the AND mask: the
// alpha channel already says what is opaque, so the mask is all zero.
std::vector<std::uint8_t> encodeDib(const Picture& picture) {
    const auto width = static_cast<std::uint32_t>(picture.width);
    const auto height = static_cast<std::uint32_t>(picture.height);
    // The AND mask has one bit per pixel, with each row padded to 4 bytes: width 16 gives
    // (16+31)/32*4 = 4, and width 48 gives 8.
    const std::uint32_t maskRow = (width + 31) / 32 * 4;
    // This is the size of everything after the 40-byte header: for 16 x 16 it is 1024 colour bytes
    // plus 64 mask bytes, 1088 in all.
    const std::uint32_t imageBytes = width * height * 4 + maskRow * height;
    Bytes out;
    // The header's own size, which identifies it as a BITMAPINFOHEADER.
    out.le32(40);
    out.le32(width);
    out.le32(height * 2);  // the colours and the mask, one above the other
    out.le16(1);
    out.le16(32);
    out.le32(0);  // BI_RGB
    out.le32(imageBytes);
    // Resolution in both directions, colours used and important colours, all left at zero.
    for (int i = 0; i < 4; ++i) out.le32(0);
    // This counts down from height - 1 to 0, so the bottom row is written first; testing before
    // the decrement keeps the unsigned counter from wrapping.
    for (std::uint32_t row = height; row-- > 0;) {
        // Picture rows are packed, width * 4 bytes each; widening to size_t keeps the offset
        // arithmetic out of 32-bit range.
        const std::uint8_t* pixel = picture.rgba.data() + std::size_t{row} * width * 4;
        for (std::uint32_t x = 0; x < width; ++x, pixel += 4) {
            // Picture stores R, G, B, A and the DIB wants B, G, R, A.
            out.u8(pixel[2]);
            out.u8(pixel[1]);
            out.u8(pixel[0]);
            out.u8(pixel[3]);
        }
    }
    // Appends the all-zero mask after the colours, maskRow * height bytes.
    out.data.resize(out.data.size() + std::size_t{maskRow} * height, 0);
    return out.data;
}

}  // namespace

// Scale is the whole number of times the maze fits, and the leftover pixels are split evenly on
// both sides. For 24, scale is 1 and offset is (24-15)/2 = 4; for 48, scale is 3 and offset is 1;
// for 256, scale is 17 and offset is 0. For 16 the odd pixel falls on the right and bottom.
Layout layoutFor(int size) {
    Layout layout;
    layout.mazeSide = MAZE_SIDE;
    layout.scale = size < MAZE_SIDE ? 1 : size / MAZE_SIDE;
    layout.offset = size < MAZE_SIDE ? 0 : (size - MAZE_SIDE * layout.scale) / 2;
    return layout;
}

// Throws std::invalid_argument for sizes outside 15 to 256, before any carving.
Picture draw(int size) {
    if (size < MAZE_SIDE || size > 256) {
        throw std::invalid_argument("icon size " + std::to_string(size) + " is outside 15 to 256");
    }
    const Layout layout = layoutFor(size);
    ImageExtended maze(nullptr, 0, 0, layout.mazeSide, layout.mazeSide);
    // carveLabyrinthIter's carve, over a source of its own rather than the
    // process-wide one, whose seed nothing can fix.
    RandomSource source{Lcg64(SEED)};
    carving::carve<carving::Form::ITER>(maze, 1, 1, source);

    // Starts as all-zero bytes; the loop overwrites every pixel.
    Picture picture{size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4)};
    // For size 24 this is 19, so pixels 4 to 18 show the maze.
    const int mazeEnd = layout.offset + layout.mazeSide * layout.scale;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool inMaze = x >= layout.offset && y >= layout.offset && x < mazeEnd && y < mazeEnd;
            // Nearest-neighbour scaling: for size 48, x = 10 reads maze column (10-1)/3 = 3.
            const auto argb = static_cast<std::uint32_t>(
                inMaze ? maze.getPixel32((x - layout.offset) / layout.scale, (y - layout.offset) / layout.scale)
                       : ImageExtended::BG_COLOR);
            std::uint8_t* out = picture.rgba.data() + (std::size_t(y) * size + x) * 4;
            // The 32-bit value has alpha in bits 24 to 31, then red, green and blue; here it is
            // unpacked into RGBA byte order.
            out[0] = static_cast<std::uint8_t>(argb >> 16);
            out[1] = static_cast<std::uint8_t>(argb >> 8);
            out[2] = static_cast<std::uint8_t>(argb);
            out[3] = static_cast<std::uint8_t>(argb >> 24);
        }
    }
    return picture;
}

std::vector<std::uint8_t> encodePng(const Picture& picture) {
    // The :: is needed because unqualified lookup inside mazeicon would stop at this function's
    // own name. The stride is width * 4 because rows are packed.
    return ::encodePng(picture.rgba.data(), picture.width, picture.height, std::size_t(picture.width) * 4);
}

// Every picture is checked before any bytes are written, so one bad size throws and nothing is
// returned. An empty list gives only the 6-byte header with a count of 0.
std::vector<std::uint8_t> encodeIco(const std::vector<Picture>& pictures) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const Picture& picture : pictures) {
        if (picture.width < 1 || picture.height < 1 || picture.width > 256 || picture.height > 256) {
            throw std::invalid_argument("an icon image is 1 to 256 pixels a side");
        }
        images.push_back(picture.width == 256 ? encodePng(picture) : encodeDib(picture));
    }
    Bytes out;
    out.le16(0);
    out.le16(1);  // an icon, not a cursor
    out.le16(static_cast<unsigned>(images.size()));
    // The first image follows the 6-byte header and one 16-byte entry per image: 7 images start at
    // 118.
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The byte holds only the low 8 bits, so 256 becomes 0.
        out.u8(pictures[i].width & 0xFF);  // 256 is written as 0
        out.u8(pictures[i].height & 0xFF);
        // Colour count 0 and a reserved 0.
        out.u8(0);  // no palette
        out.u8(0);
        out.le16(1);   // planes
        out.le16(32);  // bits per pixel
        out.le32(static_cast<std::uint32_t>(images[i].size()));
        out.le32(offset);
        // Each entry's offset is the running total of the sizes of the blobs written before it,
        // which matches the append order below.
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) out.append(image);
    return out.data;
}

}  // namespace mazeicon
