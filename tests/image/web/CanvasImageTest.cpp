// A web page's CANVAS images: the same pixels as DATA images through every
// write, and a canvas element, their src, that shows those pixels whenever it
// is read. The same program runs under node, which has no document and so no
// elements, and in a page in headless Chromium (tests/web); each test that
// needs the one or the other says so and is skipped in the other.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frame/PageElements.h"
#include "image/Image.h"
#include "maze/Carving.h"
#include "maze/ImageExtended.h"
#include "maze/RandomSource.h"

namespace {

constexpr std::int32_t YELLOW = static_cast<std::int32_t>(0xFFFFEE00u);
constexpr std::int32_t BLACK = static_cast<std::int32_t>(0xFF000000u);
constexpr std::int32_t BLUE = static_cast<std::int32_t>(0xFF1020F0u);

EM_JS(int, pageHasDocument, (), { return typeof document !== "undefined"; });

EM_JS(int, elementKnown, (int id), {
    var page = Module["carvePage"];
    return page && page.elements.has(id) ? 1 : 0;
});

// The element's pixels as getImageData reads them, or -1 when the handle
// names no canvas element.
EM_JS(int, readElementPixels, (int id, std::uint8_t* out, int capacity), {
    var canvas = Module["carvePage"].elements.get(id);
    if (!(canvas instanceof HTMLCanvasElement)) return -1;
    var data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    if (data.length > capacity) return -2;
    HEAPU8.set(data, out);
    return data.length;
});

// Width, height and CSS width and height (in CSS pixels) times devicePixelRatio.
EM_JS(void, elementSizes, (int id, double* sizes), {
    var canvas = Module["carvePage"].elements.get(id);
    var ratio = window.devicePixelRatio;
    HEAPF64[sizes >> 3] = canvas.width;
    HEAPF64[(sizes >> 3) + 1] = canvas.height;
    HEAPF64[(sizes >> 3) + 2] = parseFloat(canvas.style.width) * ratio;
    HEAPF64[(sizes >> 3) + 3] = parseFloat(canvas.style.height) * ratio;
});

EM_JS(double, pixelRatio, (), { return window.devicePixelRatio; });

std::vector<std::uint8_t> bytesOf(const Image& image) {
    const auto data = image.get_data();
    return std::vector<std::uint8_t>(data->bytes(), data->bytes() + data->length);
}

// The bytes the element shows.
std::vector<std::uint8_t> shown(const void* src, std::size_t expectedLength) {
    std::vector<std::uint8_t> bytes(expectedLength + 4);
    const int length = readElementPixels(pageElements::elementOf(src), bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(length, static_cast<int>(expectedLength));
    bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return bytes;
}

#define NEEDS_A_PAGE() \
    if (!pageHasDocument()) GTEST_SKIP() << "no document under node: run in a page (tests/web)"

// The same writes on both kinds, with the same numbers for the carve.
TEST(CanvasImage, HoldsTheBytesADataImageHoldsThroughEveryWrite) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{800, 600}, Case{31, 17}, Case{2, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ImageExtended data(nullptr, 0, 0, c.width, c.height, std::nullopt, ImageType::DATA);
        ImageExtended canvas(nullptr, 0, 0, c.width, c.height, std::nullopt, ImageType::CANVAS);
        ASSERT_NE(canvas.buffer, nullptr);
        EXPECT_EQ(bytesOf(canvas), bytesOf(data)) << "the fill";

        for (Image* image : {static_cast<Image*>(&data), static_cast<Image*>(&canvas)}) {
            image->setPixel32(c.width - 1, c.height - 1, BLUE);
            image->setPixel32(c.width, 0, BLUE);  // outside: nothing
            Rectangle rect(-1, 0, 2, 1);
            image->fillRect(rect, BLACK);
            RandomSource numbers(Lcg64(4242));
            carving::carve<carving::Form::ITER>(*image, 1, 1, numbers);
        }
        EXPECT_EQ(bytesOf(canvas), bytesOf(data)) << "after the writes and the carve";
        EXPECT_EQ(canvas.getPixel32(c.width - 1, c.height - 1), data.getPixel32(c.width - 1, c.height - 1));
        EXPECT_TRUE(canvas.dirty);
    }
}

TEST(CanvasImage, OnlyCanvasImagesWithPixelsHaveASrc) {
    for (ImageType type : {ImageType::DATA, ImageType::FLASH, ImageType::CUSTOM}) {
        Image image(nullptr, 0, 0, 4, 4, YELLOW, type);
        EXPECT_EQ(image.get_src(), nullptr) << static_cast<int>(type);
    }
    Image empty(nullptr, 0, 0, 0, 0, YELLOW, ImageType::CANVAS);
    EXPECT_EQ(empty.get_src(), nullptr);
}

TEST(CanvasImage, WithoutADocumentHasNoSrcAndKeepsItsPixels) {
    if (pageHasDocument()) GTEST_SKIP() << "a page has a document";
    Image image(nullptr, 0, 0, 3, 2, YELLOW, ImageType::CANVAS);
    EXPECT_EQ(image.get_src(), nullptr);
    EXPECT_EQ(image.getPixel32(2, 1), YELLOW);
    EXPECT_TRUE(image.dirty) << "nothing took the pixels over";
}

// The element is made on the first read and shows the pixels as they are
// then; writes only mark the image dirty, and the next read copies them all
// at once into the same element.
TEST(CanvasImage, SrcShowsThePixelsAsTheyAreWhenRead) {
    NEEDS_A_PAGE();
    Image image(nullptr, 0, 0, 7, 5, YELLOW, ImageType::CANVAS);
    const void* src = image.get_src();
    ASSERT_NE(src, nullptr);
    EXPECT_FALSE(image.dirty);
    EXPECT_EQ(shown(src, 7 * 5 * 4), bytesOf(image));

    const std::vector<std::uint8_t> before = bytesOf(image);
    image.setPixel32(6, 4, BLUE);
    Rectangle rect(1, 1, 3, 2);
    image.fillRect(rect, BLACK);
    EXPECT_TRUE(image.dirty);
    EXPECT_EQ(shown(src, 7 * 5 * 4), before) << "no copy per write";

    EXPECT_EQ(image.get_src(), src) << "one element per image";
    EXPECT_FALSE(image.dirty);
    const std::vector<std::uint8_t> after = bytesOf(image);
    EXPECT_NE(after, before);
    EXPECT_EQ(shown(src, 7 * 5 * 4), after);
}

TEST(CanvasImage, SrcShowsACarvedMaze) {
    NEEDS_A_PAGE();
    ImageExtended maze(nullptr, 0, 0, 800, 600, std::nullopt, ImageType::CANVAS);
    maze.carveLabyrinthIter(1, 1);
    const void* src = maze.get_src();
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(shown(src, 800 * 600 * 4), bytesOf(maze));
}

// An image over part of a bigger buffer shows only its own rectangle.
TEST(CanvasImage, SrcOfAViewShowsItsRectangle) {
    NEEDS_A_PAGE();
    Image whole(nullptr, 0, 0, 6, 4, YELLOW, ImageType::DATA);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) whole.setPixel32(x, y, static_cast<std::int32_t>(0xFF000000u | (x * 40) << 16 | y * 60));
    Image view(whole.buffer, 2, 1, 3, 2, std::nullopt, ImageType::CANVAS);
    const void* src = view.get_src();
    ASSERT_NE(src, nullptr);
    std::vector<std::uint8_t> expected;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const auto argb = static_cast<std::uint32_t>(view.getPixel32(x, y));
            expected.insert(expected.end(), {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                             static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)});
        }
    EXPECT_EQ(shown(src, 3 * 2 * 4), expected);
}

// One pixel of the element lands on one device pixel, whatever the ratio.
TEST(CanvasImage, SrcIsItsPixelSizeOverThePixelRatioInCss) {
    NEEDS_A_PAGE();
    Image image(nullptr, 0, 0, 40, 30, YELLOW, ImageType::CANVAS);
    double sizes[4] = {};
    elementSizes(pageElements::elementOf(image.get_src()), sizes);
    EXPECT_EQ(sizes[0], 40);
    EXPECT_EQ(sizes[1], 30);
    EXPECT_DOUBLE_EQ(sizes[2], 40) << "CSS width x ratio " << pixelRatio();
    EXPECT_DOUBLE_EQ(sizes[3], 30);
}

TEST(CanvasImage, ItsElementLeavesTheTableWithIt) {
    NEEDS_A_PAGE();
    int element = 0;
    {
        Image image(nullptr, 0, 0, 2, 2, YELLOW, ImageType::CANVAS);
        element = pageElements::elementOf(image.get_src());
        EXPECT_EQ(elementKnown(element), 1);
    }
    EXPECT_EQ(elementKnown(element), 0);
}

}  // namespace
