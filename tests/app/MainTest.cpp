// The maze application on each kind of render context: through the frame loop
// and the scripted module for OpenGL, with recording fakes for canvas and page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MazeTestSupport.h"
#include "ScriptedControl.h"
#include "app/Main.h"
#include "frame/CanvasRenderContext.h"
#include "frame/DOMRenderContext.h"
#include "frame/NativeBindings.h"
#include "frame/StringTools.h"
#include "frame/Window.h"

namespace {

using Lines = std::vector<std::string>;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string handle(const void* pointer) { return pointer ? "object" : "null"; }

class RecordingCanvas : public CanvasRenderContext {
public:
    Lines calls;

    void fillRect(double x, double y, double width, double height) override {
        calls.push_back("fillRect(" + number(x) + ", " + number(y) + ", " + number(width) + ", " +
                        number(height) + ") in " + fillStyle);
    }
    void drawImage(const void* image, double x, double y, double width, double height) override {
        calls.push_back("drawImage(" + handle(image) + ", " + number(x) + ", " + number(y) + ", " +
                        number(width) + ", " + number(height) + ")");
    }
};

class RecordingElement : public DOMRenderContext {
public:
    Lines calls;

    void appendChild(const void* node) override {
        calls.push_back("appendChild(" + handle(node) + ") on " + style.backgroundColor);
    }
};

class MainTest : public testing::Test {
protected:
    void SetUp() override {
        native::bindNativeOperations();
        scripted_reset();
        Application::initialized_ = false;
    }

    // A Main with one window of the given size, as create leaves it, without the loop.
    void giveWindow(Main& app, const Config& config, int width, int height) {
        app.config = config;
        auto window = std::make_unique<Window>(config);
        window->width = width;
        window->height = height;
        app.windows.push_back(std::move(window));
    }
};

const std::optional<std::int32_t> ABSENT;

Config withBackground(std::optional<std::int32_t> background) {
    Config config{{"width", 20}, {"height", 10}};
    if (background) {
        config.set("background", *background);
    }
    return config;
}

}  // namespace

TEST_F(MainTest, OpenglShowsOneMazeAtEveryWindowSize) {
    Main app;
    app.create(Config{{"width", 40},
                      {"height", 30},
                      {"background", static_cast<std::int32_t>(0xFF336699u)},
                      {"resizable", true},
                      {"title", "carveLabyrinth"}});
    scripted_queue_frame(16);
    scripted_push_window_event(WINDOW_RESIZE, 0, 0, 64, 48);
    scripted_queue_frame(16);
    scripted_push_window_event(WINDOW_RESIZE, 0, 0, 20, 10);
    scripted_queue_frame(16);
    app.exec();

    ASSERT_TRUE(app.image);
    EXPECT_EQ(app.image->width, 40);
    EXPECT_EQ(app.image->height, 30);
    EXPECT_TRUE(mazetest::isPerfectMazeFromOneOne(*app.image));

    // Uploaded once, and what was uploaded is the maze the application holds.
    char hash[16];
    std::snprintf(hash, sizeof hash, "0x%08x", scripted_checksum(app.image->get_data()->bytes(), 40 * 30 * 4));
    EXPECT_EQ(scriptedCalls("gl.texImage2D"),
              Lines{"gl.texImage2D(3553, 0, 6408, 40, 30, 0, 6408, 5121, bytes(4800, fnv1a " + std::string(hash) +
                    "))"});
    EXPECT_EQ(scriptedCalls("gl.bufferData"),
              Lines{"gl.bufferData(34962, 80, [40, 30, 0, 1, 1, 0, 30, 0, 0, 1, 40, 0, 0, 1, 0, 0, 0, 0, 0, 0], 35044)"});
    EXPECT_EQ(scriptedCalls("gl.createProgram").size(), 1u);

    // The size is read anew on every frame; the colour is the configured one.
    EXPECT_EQ(scriptedCalls("gl.viewport"),
              (Lines{"gl.viewport(0, 0, 40, 30)", "gl.viewport(0, 0, 64, 48)", "gl.viewport(0, 0, 20, 10)"}));
    EXPECT_EQ(scriptedCalls("gl.clearColor"), Lines(3, "gl.clearColor(0.2, 0.4, 0.6, 1)"));
    EXPECT_EQ(scriptedCalls("gl.drawArrays"), Lines(3, "gl.drawArrays(5, 0, 4)"));

    // After the first frame a frame costs one viewport, one clear, one uniform
    // upload, the bindings and one draw: nothing is uploaded or rebuilt.
    std::vector<Lines> frames;
    for (const std::string& line : scriptedCalls()) {
        if (line.rfind("event render", 0) == 0) {
            frames.emplace_back();
        } else if (line.rfind("gl.", 0) == 0 && !frames.empty()) {
            frames.back().push_back(line.substr(0, line.find('(')));
        }
    }
    const Lines frameCalls = {"gl.viewport",     "gl.clearColor", "gl.clear",      "gl.uniformMatrix4fv",
                              "gl.activeTexture", "gl.bindTexture", "gl.enable",   "gl.bindBuffer",
                              "gl.vertexAttribPointer", "gl.vertexAttribPointer", "gl.drawArrays"};
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], frameCalls);
    EXPECT_EQ(frames[2], frameCalls);
}

// The maze never changes by itself: the program draws when the window needs
// it, and never asks for a frame of its own that would keep it busy.
TEST_F(MainTest, DrawsOnlyWhenTheWindowNeedsIt) {
    Main app;
    app.create(Config{{"width", 40}, {"height", 30}, {"resizable", true}, {"title", "carveLabyrinth"}});
    const Lines made = scriptedCalls();
    auto renderer = std::find(made.begin(), made.end(), "renderer_create(window1)");
    ASSERT_NE(renderer, made.end());
    EXPECT_EQ(std::count(renderer, made.end(), "application_set_frame_mode(application1, 1)"), 1)
        << "on demand, chosen once the window can draw";
    scripted_queue_frame(16);
    scripted_push_window_event(WINDOW_RESIZE, 0, 0, 64, 48);
    scripted_queue_frame(16);
    app.exec();
    EXPECT_EQ(scriptedCalls("gl.drawArrays").size(), 2u);
    EXPECT_TRUE(scriptedCalls("application_request_frame").empty());
}

// A window shrunk to nothing has no projection: the frame goes on (it
// initialises and flips) without a draw, and drawing resumes with a size.
TEST_F(MainTest, OpenglDrawsNothingAtAZeroSizeYetTheFrameFlips) {
    struct Case {
        int width, height;
        bool fromTheStart;
    };
    for (const Case& c : {Case{0, 48, false}, Case{64, 0, false}, Case{0, 0, false}, Case{0, 30, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.fromTheStart ? " from the start" : " after a frame"));
        scripted_reset();
        Application::initialized_ = false;
        Main app;
        app.create(Config{{"width", 40}, {"height", 30}, {"resizable", true}, {"title", "carveLabyrinth"}});
        if (!c.fromTheStart) {
            scripted_queue_frame(16);
        }
        scripted_push_window_event(WINDOW_RESIZE, 0, 0, c.width, c.height);
        scripted_queue_frame(16);
        scripted_push_window_event(WINDOW_RESIZE, 0, 0, 64, 48);
        scripted_queue_frame(16);
        app.exec();

        const std::size_t frames = c.fromTheStart ? 2 : 3;
        EXPECT_EQ(scriptedCalls("renderer_flip").size(), frames);
        EXPECT_EQ(scriptedCalls("gl.createProgram").size(), 1u);
        EXPECT_EQ(scriptedCalls("gl.texImage2D").size(), 1u);
        EXPECT_EQ(scriptedCalls("gl.drawArrays").size(), frames - 1);
        for (const std::string& line : scriptedCalls("gl.uniformMatrix4fv")) {
            EXPECT_EQ(line.find("inf"), std::string::npos) << line;
            EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        }
        const Lines calls = scriptedCalls();
        const auto lastFrame = std::find(calls.rbegin(), calls.rend(), "event render(0)").base();
        const auto flip = std::find(lastFrame, calls.end(), "renderer_flip(renderer1)");
        ASSERT_NE(flip, calls.end());
        EXPECT_EQ(Lines(lastFrame, flip + 1),
                  (Lines{"gl.viewport(0, 0, 64, 48)", "gl.clearColor(0, 0, 0, 0)", "gl.clear(16384)",
                         "gl.uniformMatrix4fv(0, 1, 0, [0.03125, 0, 0, 0, 0, -0.041666668, 0, 0, 0, 0, -0.001, 0, "
                         "-1, 1, -0, 1])",
                         "gl.activeTexture(33984)", "gl.bindTexture(3553, 5)", "gl.enable(3553)",
                         "gl.bindBuffer(34962, 4)", "gl.vertexAttribPointer(0, 3, 5126, 0, 20, 0)",
                         "gl.vertexAttribPointer(1, 2, 5126, 0, 20, 12)", "gl.drawArrays(5, 0, 4)",
                         "renderer_flip(renderer1)"}));
    }
}

// A GL context lost and made anew: the same maze, carved once, is uploaded
// into a new program, buffer and texture, and the next frame draws with them.
// Lost before the first frame, there is nothing to bring back until init.
TEST_F(MainTest, OpenglContextMadeAnewGetsTheSameMazeAgain) {
    struct Case {
        const char* name;
        int framesBeforeLoss;
        std::size_t uploads;
        const char* drawnTexture;
        const char* drawnBuffer;
    };
    for (const Case& c : {Case{"after a frame", 1, 2, "gl.bindTexture(3553, 10)", "gl.bindBuffer(34962, 9)"},
                          Case{"before the first frame", 0, 1, "gl.bindTexture(3553, 5)", "gl.bindBuffer(34962, 4)"}}) {
        SCOPED_TRACE(c.name);
        scripted_reset();
        Application::initialized_ = false;
        Main app;
        app.create(Config{{"width", 40}, {"height", 30}, {"title", "carveLabyrinth"}});
        for (int i = 0; i < c.framesBeforeLoss; ++i) {
            scripted_queue_frame(16);
        }
        scripted_push_render_event(RENDER_CONTEXT_LOST);
        scripted_queue_frame(16);
        scripted_push_render_event(RENDER_CONTEXT_RESTORED);
        scripted_queue_frame(16);
        app.exec();

        ASSERT_TRUE(app.image);
        EXPECT_TRUE(mazetest::isPerfectMazeFromOneOne(*app.image));
        char hash[16];
        std::snprintf(hash, sizeof hash, "0x%08x", scripted_checksum(app.image->get_data()->bytes(), 40 * 30 * 4));
        const std::string upload =
            "gl.texImage2D(3553, 0, 6408, 40, 30, 0, 6408, 5121, bytes(4800, fnv1a " + std::string(hash) + "))";
        EXPECT_EQ(scriptedCalls("gl.texImage2D"), Lines(c.uploads, upload));
        EXPECT_EQ(scriptedCalls("gl.createProgram").size(), c.uploads);
        EXPECT_EQ(scriptedCalls("gl.createBuffer").size(), c.uploads);
        EXPECT_EQ(scriptedCalls("gl.createTexture").size(), c.uploads);

        // A draw for each frame but the one while lost; the last with the objects made last.
        const std::size_t draws = static_cast<std::size_t>(c.framesBeforeLoss) + 1;
        EXPECT_EQ(scriptedCalls("gl.drawArrays").size(), draws);
        const Lines calls = scriptedCalls();
        const auto lastDraw = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& line) {
                                  return line.rfind("gl.viewport(", 0) == 0;
                              }).base() - 1;
        for (const char* line : {c.drawnTexture, c.drawnBuffer, "gl.drawArrays(5, 0, 4)"}) {
            EXPECT_EQ(std::count(lastDraw, calls.end(), line), 1) << line;
        }
    }
}

TEST_F(MainTest, CanvasIsFilledWithTheBackgroundThenGetsTheImage) {
    struct Case {
        std::optional<std::int32_t> background;
        const char* colour;
    };
    for (const Case& c : {Case{ABSENT, "#000000"}, Case{0, "#000000"},
                          Case{static_cast<std::int32_t>(0xFF336699u), "#FF336699"},
                          Case{0x00ABCDEF, "#ABCDEF"}}) {
        Main app;
        giveWindow(app, withBackground(c.background), 20, 10);
        auto canvas = std::make_shared<RecordingCanvas>();
        RenderContext context = RenderContext::canvas(canvas);
        scripted_clear_calls();

        app.init(context);
        app.render(context);

        EXPECT_EQ(canvas->calls, (Lines{std::string("fillRect(0, 0, 20, 10) in ") + c.colour,
                                        "drawImage(null, 0, 0, 20, 10)"}));
        ASSERT_TRUE(app.image);
        EXPECT_TRUE(mazetest::isPerfectMazeFromOneOne(*app.image));
        EXPECT_EQ(scriptedCalls("gl."), Lines{});
    }
}

TEST_F(MainTest, PageElementGetsTheBackgroundThenTheImage) {
    for (auto [background, colour] : {std::pair{0, "#000000"},
                                      std::pair{static_cast<std::int32_t>(0xFF336699u), "#FF336699"}}) {
        Main app;
        giveWindow(app, withBackground(background), 20, 10);
        auto element = std::make_shared<RecordingElement>();
        RenderContext context = RenderContext::dom(element);
        scripted_clear_calls();

        app.init(context);
        app.render(context);

        EXPECT_EQ(element->calls, Lines{std::string("appendChild(null) on ") + colour});
        ASSERT_TRUE(app.image);
        EXPECT_TRUE(mazetest::isPerfectMazeFromOneOne(*app.image));
        EXPECT_EQ(scriptedCalls("gl."), Lines{});
    }
}

TEST_F(MainTest, FlashAndCustomContextsGetTheMazeCarvedAndNothingDrawn) {
    for (RenderContext context : {RenderContext::flash(nullptr), RenderContext::custom(nullptr)}) {
        Main app;
        giveWindow(app, withBackground(0), 21, 11);
        scripted_clear_calls();

        app.init(context);
        app.render(context);

        ASSERT_TRUE(app.image);
        EXPECT_EQ(app.image->width, 21);
        EXPECT_EQ(app.image->height, 11);
        EXPECT_TRUE(mazetest::isPerfectMazeFromOneOne(*app.image));
        EXPECT_EQ(scriptedCalls(), Lines{});
    }
}

TEST(StringToolsHex, WritesTheUnsignedValueInUpperCaseWithAMinimumOfDigits) {
    struct Case {
        std::uint32_t value;
        int digits;
        const char* text;
    };
    for (const Case& c : {Case{0, 6, "000000"}, Case{0xFF336699u, 6, "FF336699"}, Case{0x00FFFFFF, 6, "FFFFFF"},
                          Case{0x1234, 6, "001234"}, Case{0xABCDEF, 0, "ABCDEF"}, Case{0, 0, "0"},
                          Case{0xFFFFFFFFu, 2, "FFFFFFFF"}, Case{0x0A, 1, "A"}}) {
        EXPECT_EQ(StringTools::hex(static_cast<std::int32_t>(c.value), c.digits), c.text);
    }
}
