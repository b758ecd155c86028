// The web page's CANVAS and DOM render contexts on a page canvas the tests
// make, and the kind its address asks for. The program runs under node, where
// only the missing-canvas test applies, and in a page in headless Chromium
// (tests/web), where all do.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/Error.h"
#include "frame/PageElements.h"
#include "frame/RendererPlatform.h"
#include "frame/Window.h"
#include "frame/web/WebCanvasRenderContext.h"
#include "frame/web/WebDOMRenderContext.h"

namespace {

EM_JS(int, pageHasDocument, (), { return typeof document !== "undefined"; });

// A page canvas ("#canvas") of width x height pixels shown at the CSS size given.
EM_JS(void, makePageCanvas, (int width, int height, int cssWidth, int cssHeight), {
    var canvas = document.createElement("canvas");
    canvas.id = "canvas";
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
    document.body.appendChild(canvas);
});

EM_JS(void, clearPage, (), {
    if (typeof document !== "undefined") document.body.replaceChildren();
});

EM_JS(void, setPageCanvasSize, (int width, int height, int cssWidth, int cssHeight), {
    var canvas = document.getElementById("canvas");
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
});

EM_JS(int, readPageCanvas, (std::uint8_t* out, int capacity), {
    var canvas = document.getElementById("canvas");
    var data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    if (data.length > capacity) return -1;
    HEAPU8.set(data, out);
    return data.length;
});

// What lies after the page canvas, as text.
EM_JS(void, describeOverlay, (char* out, int capacity), {
    var over = document.getElementById("canvas").nextElementSibling;
    var text = "none";
    if (over) {
        var style = over.style;
        text = over.tagName + " " + style.position + " at " + style.left + "," + style.top + " " + style.width + " x " +
               style.height + " pointer-events " + style.pointerEvents + " background \"" + style.backgroundColor +
               "\" children";
        for (var i = 0; i < over.children.length; ++i) text += " " + over.children[i].tagName;
    }
    stringToUTF8(text, out, capacity);
});

// Replaces the page address's query (the page is not loaded again) and
// records the console's warnings from then on.
EM_JS(void, setAddressQuery, (const char* query), {
    history.replaceState(null, "", location.pathname + UTF8ToString(query));
    Module["carveWarnings"] = [];
    Module["carveWarn"] = Module["carveWarn"] || console.warn;
    console.warn = function(text) { Module["carveWarnings"].push(String(text)); };
});

// The warnings recorded since the query was set, one a line; the console's
// own warn comes back.
EM_JS(void, takeWarnings, (char* out, int capacity), {
    console.warn = Module["carveWarn"];
    stringToUTF8(Module["carveWarnings"].join("\n"), out, capacity);
});

EM_JS(int, drawnSteps, (int id), { return Module["carvePage"].elements.get(id).drawn.length; });

std::string warnings() {
    char text[400] = {};
    takeWarnings(text, sizeof text);
    return text;
}

std::string overlay() {
    char text[400] = {};
    describeOverlay(text, sizeof text);
    return text;
}

using Rgba = std::vector<std::uint8_t>;

Rgba pageCanvasPixels(int width, int height) {
    Rgba bytes(static_cast<std::size_t>(width * height * 4) + 4);
    const int length = readPageCanvas(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(length, width * height * 4);
    bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return bytes;
}

// A width x height picture of one colour, with pixel (x, y) set to another.
Rgba picture(int width, int height, Rgba fill, int x = -1, int y = -1, Rgba pixel = {}) {
    Rgba bytes;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const Rgba& colour = column == x && row == y ? pixel : fill;
            bytes.insert(bytes.end(), colour.begin(), colour.end());
        }
    return bytes;
}

// Paints the width x height rectangle at (x, y) of a picture.
void paint(Rgba& bytes, int pictureWidth, int x, int y, int width, int height, const Rgba& colour) {
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            std::copy(colour.begin(), colour.end(), bytes.begin() + (row * pictureWidth + column) * 4);
}

const Rgba NAVY{0x10, 0x20, 0x30, 0xFF};
const Rgba RED{0xFF, 0x00, 0x00, 0xFF};
const Rgba GREEN{0x00, 0xC0, 0x00, 0xFF};
const Rgba WHITE{0xFF, 0xFF, 0xFF, 0xFF};
const Rgba NONE{0, 0, 0, 0};

class WebPageTest : public testing::Test {
protected:
    void SetUp() override { clearPage(); }
    void TearDown() override { clearPage(); }
};

class InPage : public WebPageTest {
protected:
    void SetUp() override {
        if (!pageHasDocument()) GTEST_SKIP() << "no document under node: run in a page (tests/web)";
        WebPageTest::SetUp();
    }
};

TEST_F(WebPageTest, ContextsNeedAPageCanvas) {
    EXPECT_THROW(WebCanvasRenderContext(), Error);
    EXPECT_THROW(WebDOMRenderContext(), Error);
    try {
        WebCanvasRenderContext context;
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Could not create renderer: the page has no canvas that gives a 2D drawing context");
    }
}

// Each fill takes fillStyle as it is at the call; elements are drawn one
// pixel to one pixel where asked.
TEST_F(InPage, CanvasFillsWithTheStyleOfTheMomentAndDrawsElements) {
    makePageCanvas(6, 4, 6, 4);
    WebCanvasRenderContext context;
    const int element = pageElements::createCanvas(2, 2);
    const Rgba tile = picture(2, 2, GREEN, 1, 1, WHITE);
    pageElements::putPixels(element, tile.data(), 2, 2, 0, 0, 2, 2);

    context.fillStyle = "#102030";
    context.fillRect(0, 0, 6, 4);
    context.fillStyle = "#FF0000";
    context.fillRect(4, 0, 2, 1);
    context.drawImage(pageElements::handleOf(element), 1, 1, 2, 2);
    context.drawImage(nullptr, 0, 0, 6, 4);  // no element: nothing

    Rgba expected = picture(6, 4, NAVY);
    paint(expected, 6, 4, 0, 2, 1, RED);
    paint(expected, 6, 1, 1, 2, 2, GREEN);
    paint(expected, 6, 2, 2, 1, 1, WHITE);
    EXPECT_EQ(pageCanvasPixels(6, 4), expected);
    pageElements::release(element);
}

// A resize clears the canvas; the context draws what it drew again before any
// other listener sees the canvas, even one added before the context was made
// (as the application's are), and what that one draws comes on top.
TEST_F(InPage, CanvasDrawsItsPictureAgainFirstWhenTheWindowIsResized) {
    makePageCanvas(6, 4, 6, 4);
    WebCanvasRenderContext* drawing = nullptr;
    Rgba seen;
    Listener<int, int> earlier([&drawing, &seen](int width, int height) {
        seen = pageCanvasPixels(width, height);
        drawing->fillStyle = "#FF0000";
        drawing->fillRect(0, 0, 1, 1);
    });
    Window::onWindowResize.add(earlier);
    auto context = std::make_shared<WebCanvasRenderContext>();
    drawing = context.get();
    const int element = pageElements::createCanvas(2, 2);
    const Rgba tile = picture(2, 2, GREEN);
    pageElements::putPixels(element, tile.data(), 2, 2, 0, 0, 2, 2);
    context->fillStyle = "#102030";
    context->fillRect(0, 0, 6, 4);
    context->drawImage(pageElements::handleOf(element), 3, 2, 2, 2);
    pageElements::release(element);  // the picture keeps what it drew

    setPageCanvasSize(8, 5, 8, 5);
    EXPECT_EQ(pageCanvasPixels(8, 5), picture(8, 5, NONE)) << "a resized canvas is cleared";
    Window::onWindowResize.dispatch(8, 5);
    Window::onWindowResize.remove(earlier);

    Rgba expected = picture(8, 5, NONE);
    paint(expected, 8, 0, 0, 6, 4, NAVY);
    paint(expected, 8, 3, 2, 2, 2, GREEN);
    EXPECT_EQ(seen, expected) << "what the application's listener finds";
    paint(expected, 8, 0, 0, 1, 1, RED);
    EXPECT_EQ(pageCanvasPixels(8, 5), expected);

    context.reset();
    setPageCanvasSize(6, 4, 6, 4);
    Window::onWindowResize.dispatch(6, 4);
    EXPECT_EQ(pageCanvasPixels(6, 4), picture(6, 4, NONE)) << "a context that is gone draws nothing";
}

// What an opaque fill of the whole canvas covers is not kept for drawing again.
TEST_F(InPage, CanvasKeepsOnlyWhatTheLastOpaqueFillOfTheWholeCanvasLeftVisible) {
    makePageCanvas(6, 4, 6, 4);
    WebCanvasRenderContext context;
    context.fillStyle = "#102030";
    for (int i = 0; i < 50; ++i) context.fillRect(0, 0, 6, 4);
    EXPECT_EQ(drawnSteps(context.element()), 1);
    context.fillRect(1, 1, 2, 2);
    context.fillStyle = "rgba(0, 0, 0, 0.5)";
    context.fillRect(-1, -1, 10, 10);
    EXPECT_EQ(drawnSteps(context.element()), 3) << "a translucent fill leaves what is under it visible";
    context.fillStyle = "#FFFFFF";
    context.fillRect(0, 0, 6, 4);
    EXPECT_EQ(drawnSteps(context.element()), 1);
}

// The element lies over the canvas at the page's top-left, the canvas's CSS
// size, lets the pointer through, and takes the style when it is touched.
TEST_F(InPage, DomLaysAnElementOverTheCanvas) {
    makePageCanvas(60, 40, 30, 20);
    {
        WebDOMRenderContext context;
        EXPECT_EQ(overlay(), "DIV absolute at 0px,0px 30px x 20px pointer-events none background \"\" children");

        const int element = pageElements::createCanvas(4, 4);
        context.style.backgroundColor = "#336699";
        context.appendChild(pageElements::handleOf(element));
        context.appendChild(nullptr);  // no element: nothing
        pageElements::release(element);
        EXPECT_EQ(overlay(),
                  "DIV absolute at 0px,0px 30px x 20px pointer-events none background \"rgb(51, 102, 153)\" children "
                  "CANVAS");

        context.style.backgroundColor = "#000000";
        setPageCanvasSize(100, 60, 50, 30);
        Window::onWindowResize.dispatch(100, 60);
        EXPECT_EQ(overlay(),
                  "DIV absolute at 0px,0px 50px x 30px pointer-events none background \"rgb(0, 0, 0)\" children CANVAS");
    }
    EXPECT_EQ(overlay(), "none") << "the element leaves with its context";
}

// The address names one of the kinds the page makes; any other name is
// said on the console and drawn with WebGL.
TEST_F(InPage, AddressAsksForAContextByItsName) {
    const std::string longName(100, 'x');
    struct Case {
        std::string query;
        RenderContextType expected;
        std::string warning;
    };
    const auto unknown = [](const std::string& name) {
        return "Unknown render context \"" + name + "\" asked for; drawing with WebGL";
    };
    const Case cases[] = {
        {"", RenderContextType::OPENGL, ""},
        {"?context=canvas", RenderContextType::CANVAS, ""},
        {"?context=dom", RenderContextType::DOM, ""},
        {"?context=opengl", RenderContextType::OPENGL, ""},
        {"?context=webgl", RenderContextType::OPENGL, ""},
        {"?width=3&context=dom", RenderContextType::DOM, ""},
        {"?context=Canvas", RenderContextType::OPENGL, unknown("Canvas")},
        {"?context=flash", RenderContextType::OPENGL, unknown("flash")},
        {"?context=custom", RenderContextType::OPENGL, unknown("custom")},
        {"?context=", RenderContextType::OPENGL, unknown("")},
        {"?context=" + longName, RenderContextType::OPENGL, unknown(longName)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        setAddressQuery(c.query.c_str());
        EXPECT_EQ(rendererPlatform::requestedContextType(), c.expected);
        EXPECT_EQ(warnings(), c.warning);
    }
    setAddressQuery("");
    warnings();
}

}  // namespace
