#include "image/Image.h"

#include "frame/Error.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr std::int32_t YELLOW = static_cast<std::int32_t>(0xFFFFEE00u);
constexpr std::int32_t BLACK = static_cast<std::int32_t>(0xFF000000u);

std::vector<int> bytesOf(const Image& image) {
    const auto data = image.get_data();
    std::vector<int> bytes;
    for (int i = 0; i < data->length; ++i) bytes.push_back((*data)[static_cast<std::size_t>(i)]);
    return bytes;
}

TEST(Image, NewImageHoldsTheFillAsRgbaRowsWithoutGaps) {
    Image image(nullptr, 0, 0, 3, 2, YELLOW);

    EXPECT_EQ(image.type, ImageType::DATA);
    EXPECT_TRUE(image.dirty);  // the constructor's fill writes
    EXPECT_EQ(image.offsetX, 0);
    EXPECT_EQ(image.offsetY, 0);
    ASSERT_NE(image.buffer, nullptr);
    EXPECT_EQ(image.buffer->width, 3);
    EXPECT_EQ(image.buffer->height, 2);
    EXPECT_EQ(image.buffer->bitsPerPixel, 4);
    EXPECT_TRUE(image.buffer->transparent);
    EXPECT_FALSE(image.buffer->premultiplied);
    EXPECT_EQ(image.get_data()->byteOffset, 0);
    EXPECT_EQ(image.get_data()->byteLength, 24);
    EXPECT_EQ(image.get_data()->length, 24);

    std::vector<int> expected;
    for (int i = 0; i < 6; ++i) expected.insert(expected.end(), {0xFF, 0xEE, 0x00, 0xFF});
    EXPECT_EQ(bytesOf(image), expected);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(image.getPixel32(x, y), -4608) << x << "," << y;
}

TEST(Image, SetPixelWritesOnePixelAtItsRowMajorOffset) {
    Image image(nullptr, 0, 0, 3, 2, YELLOW);
    image.setPixel32(2, 1, BLACK);

    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {0xFF, 0xEE, 0x00, 0xFF});
    expected.insert(expected.end(), {0x00, 0x00, 0x00, 0xFF});
    EXPECT_EQ(bytesOf(image), expected);
    EXPECT_EQ(image.getPixel32(2, 1), -16777216);
    EXPECT_EQ(image.getPixel32(1, 1), YELLOW);
}

TEST(Image, ColoursRoundTripThroughTheBytes) {
    struct Case {
        std::uint32_t argb;
        std::uint8_t r, g, b, a;
    };
    const Case cases[] = {
        {0x80123456u, 0x12, 0x34, 0x56, 0x80},  // negative as a signed integer
        {0x7F010203u, 0x01, 0x02, 0x03, 0x7F},  // positive
        {0x00000000u, 0, 0, 0, 0},
        {0xFFFFFFFFu, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x01FF0000u, 0xFF, 0, 0, 0x01},
    };
    for (const Case& c : cases) {
        Image image(nullptr, 0, 0, 2, 2);
        const auto color = static_cast<std::int32_t>(c.argb);
        image.setPixel32(1, 1, color);
        const auto data = image.get_data();
        EXPECT_EQ((*data)[12], c.r);
        EXPECT_EQ((*data)[13], c.g);
        EXPECT_EQ((*data)[14], c.b);
        EXPECT_EQ((*data)[15], c.a);
        EXPECT_EQ(image.getPixel32(1, 1), color);
    }
}

TEST(Image, WithoutTransparencyAlphaReadsAndWritesAs255) {
    Image image(nullptr, 0, 0, 2, 1);
    image.setPixel32(0, 0, 0x12345678);
    EXPECT_FALSE(image.set_transparent(false));  // answers the value it set
    EXPECT_FALSE(image.get_transparent());
    EXPECT_EQ(image.getPixel32(0, 0), static_cast<std::int32_t>(0xFF345678u));

    image.setPixel32(1, 0, 0x00ABCDEF);
    EXPECT_EQ((*image.get_data())[7], 0xFF);
    Rectangle whole = image.get_rect();
    image.fillRect(whole, 0x00010203);
    EXPECT_EQ(bytesOf(image), (std::vector<int>{1, 2, 3, 0xFF, 1, 2, 3, 0xFF}));
}

TEST(Image, AnAbsentColourLeavesPixelsAloneButZeroFills) {
    Image unfilled(nullptr, 0, 0, 2, 2);
    EXPECT_FALSE(unfilled.dirty);
    EXPECT_EQ(bytesOf(unfilled), std::vector<int>(16, 0));

    Image zeroFilled(nullptr, 0, 0, 2, 2, 0);
    EXPECT_TRUE(zeroFilled.dirty);
    EXPECT_EQ(bytesOf(zeroFilled), std::vector<int>(16, 0));
}

TEST(Image, OutsideCoordinatesReadZeroAndWriteNothing) {
    const int outside[][2] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {3, 2}, {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, INT_MIN}};
    for (const auto& at : outside) {
        Image image(nullptr, 0, 0, 3, 2);
        image.setPixel32(0, 0, BLACK);
        image.dirty = false;
        const std::vector<int> before = bytesOf(image);

        EXPECT_EQ(image.getPixel32(at[0], at[1]), 0) << at[0] << "," << at[1];
        image.setPixel32(at[0], at[1], YELLOW);
        EXPECT_EQ(bytesOf(image), before) << at[0] << "," << at[1];
        EXPECT_FALSE(image.dirty) << at[0] << "," << at[1];
    }
}

TEST(Image, WithoutAPositiveSizeThereIsNoBufferAndNothingHappens) {
    const int sizes[][2] = {{0, 0}, {0, 5}, {5, 0}, {-3, 4}, {4, -3}};
    for (const auto& size : sizes) {
        Image image(nullptr, 0, 0, size[0], size[1], YELLOW);
        EXPECT_EQ(image.buffer, nullptr);
        EXPECT_EQ(image.get_data(), nullptr);
        EXPECT_FALSE(image.dirty);
        image.setPixel32(0, 0, BLACK);
        EXPECT_EQ(image.getPixel32(0, 0), 0);
        Rectangle rect(0, 0, 2, 2);
        image.fillRect(rect, BLACK);
        EXPECT_FALSE(image.dirty);
        EXPECT_FALSE(image.get_transparent());
    }
}

// A web page's CANVAS images keep their pixels too: their canvas element
// shows the buffer. Elsewhere only DATA images have pixels.
TEST(Image, OnlyTheKindsThatHoldPixelsMakeABuffer) {
#if defined(__EMSCRIPTEN__)
    constexpr bool CANVAS_HOLDS_PIXELS = true;
#else
    constexpr bool CANVAS_HOLDS_PIXELS = false;
#endif
    struct Case {
        ImageType type;
        bool holdsPixels;
    };
    for (const Case& c : {Case{ImageType::DATA, true}, Case{ImageType::CANVAS, CANVAS_HOLDS_PIXELS},
                          Case{ImageType::FLASH, false}, Case{ImageType::CUSTOM, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Image image(nullptr, 0, 0, 4, 4, YELLOW, c.type);
        EXPECT_EQ(image.type, c.type);
        EXPECT_EQ(Image::holdsPixels(c.type), c.holdsPixels);
        EXPECT_EQ(image.buffer != nullptr, c.holdsPixels);
        EXPECT_EQ(image.getPixel32(1, 1), c.holdsPixels ? YELLOW : 0);
    }
    EXPECT_EQ(defaultImageType(), ImageType::DATA);
}

TEST(Image, PropertiesPassThroughToTheBuffer) {
    Image image(nullptr, 0, 0, 4, 2);
    const Rectangle rect = image.get_rect();
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 4);
    EXPECT_EQ(rect.height, 2);
    EXPECT_EQ(rect.get_right(), 4);
    EXPECT_EQ(rect.get_bottom(), 2);
    EXPECT_TRUE(image.get_powerOfTwo());
    EXPECT_FALSE(image.get_premultiplied());
    EXPECT_EQ(image.get_data(), image.buffer->data);

    EXPECT_FALSE(Image(nullptr, 0, 0, 3, 2).get_powerOfTwo());
    EXPECT_FALSE(Image(nullptr, 0, 0, 4, 6).get_powerOfTwo());
}

// fillRect on a 4 x 3 image: the rectangle as clipped, and which pixels changed.
TEST(Image, FillRectClipsTheRectangleInPlace) {
    struct Case {
        Rectangle rect;
        bool dirty;
        Rectangle clipped;
        std::function<bool(int, int)> inside;  // the pixels that change; none when empty
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {{-5, 0, 3, 10}, false, {0, 0, -2, 10}, nullptr},
        {{-1, -1, 3, 3}, true, {0, 0, 2, 2}, [](int x, int y) { return x <= 1 && y <= 1; }},
        {{1, 1, 10, 10}, true, {1, 1, 3, 2}, [](int x, int y) { return x >= 1 && y >= 1; }},
        {{0, 0, 4, 3}, true, {0, 0, 4, 3}, [](int, int) { return true; }},
        {{-10, -10, 100, 100}, true, {0, 0, 4, 3}, [](int, int) { return true; }},
        {{4, 0, 1, 1}, false, {4, 0, 0, 1}, nullptr},
        {{0, 3, 1, 1}, false, {0, 3, 1, 0}, nullptr},
        {{2, 1, 0, 1}, true, {2, 1, 0, 1}, nullptr},  // passes the clip, then covers no column
        {{0.5, 0.5, 1, 1}, true, {0.5, 0.5, 1, 1}, [](int x, int y) { return x == 0 && y == 0; }},
        {{2, 0, 1, 3}, true, {2, 0, 1, 3}, [](int x, int) { return x == 2; }},
    };
    for (const Case& c : cases) {
        Image image(nullptr, 0, 0, 4, 3, YELLOW);
        image.dirty = false;
        Rectangle rect = c.rect;
        image.fillRect(rect, BLACK);
        const std::string where = "rect " + std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + "," +
                                  std::to_string(c.rect.width) + "," + std::to_string(c.rect.height);
        EXPECT_EQ(rect.x, c.clipped.x) << where;
        EXPECT_EQ(rect.y, c.clipped.y) << where;
        EXPECT_EQ(rect.width, c.clipped.width) << where;
        EXPECT_EQ(rect.height, c.clipped.height) << where;
        EXPECT_EQ(image.dirty, c.dirty) << where;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(image.getPixel32(x, y), c.inside && c.inside(x, y) ? BLACK : YELLOW)
                    << where << " at " << x << "," << y;
    }

    // Edges that are not numbers fill nothing instead of indexing with them.
    for (Rectangle odd : {Rectangle(nan, 0, 2, 2), Rectangle(0, 0, inf, 2), Rectangle(0, nan, 2, 2),
                          Rectangle(-inf, 0, inf, 2)}) {
        Image image(nullptr, 0, 0, 4, 3, YELLOW);
        image.dirty = false;
        image.fillRect(odd, BLACK);
        EXPECT_FALSE(image.dirty);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(image.getPixel32(x, y), YELLOW);
    }
}

TEST(Image, AnAdoptedBufferIsSharedNotFilledAndAddressedThroughTheOffsets) {
    auto bytes = std::make_shared<UInt8Array>(5 * 4 * 4);
    auto buffer = std::make_shared<ImageBuffer>(bytes, 5, 4);
    Image view(buffer, 1, 2, 3, 2, YELLOW);
    EXPECT_EQ(view.width, 3);
    EXPECT_EQ(view.height, 2);
    EXPECT_FALSE(view.dirty);
    EXPECT_EQ(bytesOf(view), std::vector<int>(80, 0));

    view.setPixel32(0, 0, BLACK);  // buffer pixel (1, 2)
    EXPECT_EQ((*bytes)[(2 * 5 + 1) * 4 + 3], 0xFF);
    Rectangle rect = view.get_rect();
    view.fillRect(rect, 0x01020304);
    Image whole(buffer);
    EXPECT_EQ(whole.width, 5);
    EXPECT_EQ(whole.height, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inView = x >= 1 && x <= 3 && y >= 2;
            EXPECT_EQ(whole.getPixel32(x, y), inView ? 0x01020304 : 0) << x << "," << y;
        }
    EXPECT_EQ(view.getPixel32(2, 1), 0x01020304);
    EXPECT_EQ(view.getPixel32(3, 1), 0);  // outside the view, inside the buffer
}

TEST(Image, ABufferTooSmallForTheViewIsRefused) {
    auto buffer = std::make_shared<ImageBuffer>(std::make_shared<UInt8Array>(4 * 4 * 4), 4, 4);
    EXPECT_THROW(Image(buffer, 2, 0, 3, 4), Error);
    EXPECT_THROW(Image(buffer, 0, 0, 5, 1), Error);
    EXPECT_THROW(Image(buffer, -1, 0, 2, 2), Error);
    EXPECT_THROW(Image(buffer, 0, 1), Error);  // the buffer's size, shifted down a row
    auto shortData = std::make_shared<ImageBuffer>(std::make_shared<UInt8Array>(10), 4, 4);
    EXPECT_THROW(Image{shortData}, Error);
    auto noData = std::make_shared<ImageBuffer>(nullptr, 2, 2);
    EXPECT_THROW(Image{noData}, Error);
    try {
        Image(buffer, 2, 0, 3, 4);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Image of 3 x 4 pixels at (2, 0) does not fit its buffer of 4 x 4 pixels holding 64 bytes");
    }
    EXPECT_NO_THROW(Image(buffer, 1, 1, 3, 3));
}

TEST(Image, TooManyBytesForASigned32BitCountIsAClearError) {
    struct Case {
        int width, height;
        const char* message;
    };
    const Case cases[] = {
        {32768, 16384, "Image of 32768 x 16384 pixels needs 2147483648 bytes, more than the 2147483647 an image can hold"},
        {46341, 46341, "Image of 46341 x 46341 pixels needs 8589953124 bytes, more than the 2147483647 an image can hold"},
        {INT_MAX, INT_MAX,
         "Image of 2147483647 x 2147483647 pixels needs 18446744056529682436 bytes, more than the 2147483647 an image "
         "can hold"},
        {INT_MAX, 1, "Image of 2147483647 x 1 pixels needs 8589934588 bytes, more than the 2147483647 an image can hold"},
    };
    for (const Case& c : cases) {
        try {
            Image image(nullptr, 0, 0, c.width, c.height, YELLOW);
            ADD_FAILURE() << "no error for " << c.width << " x " << c.height;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(UInt8Array, NewArraysAreZeroAndStoreTheLowByte) {
    UInt8Array array(5);
    EXPECT_EQ(array.length, 5);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(array[i], 0);
    array[2] = static_cast<std::uint8_t>(0x1FF);
    EXPECT_EQ(array[2], 0xFF);
    EXPECT_EQ(array.bytes()[2], 0xFF);
    EXPECT_THROW(UInt8Array(-1), Error);
}

}  // namespace
