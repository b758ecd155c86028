#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "frame/Config.h"
#include "frame/GLRenderContext.h"
#include "frame/RenderContext.h"
#include "frame/Window.h"

namespace {

Config startupLike() {
    return Config{{"antialiasing", 0}, {"borderless", false}, {"depthBuffer", false}, {"fullscreen", false},
                  {"resizable", true}, {"stencilBuffer", false}, {"vsync", false}};
}

struct FlagCase {
    const char* key;
    ConfigValue value;
    int expected;
    friend void PrintTo(const FlagCase& c, std::ostream* os) {
        if (!c.key[0]) {
            *os << "as started";
            return;
        }
        *os << c.key << " = ";
        if (const std::string* text = std::get_if<std::string>(&c.value)) {
            *os << "text " << *text;
        } else {
            std::visit([os](const auto& value) { *os << std::boolalpha << value; }, c.value);
        }
    }
};

class FlagWord : public testing::TestWithParam<FlagCase> {};

TEST_P(FlagWord, FollowsTheRecord) {
    Config config = startupLike();
    if (GetParam().key[0]) {
        config.set(GetParam().key, GetParam().value);
    }
    EXPECT_EQ(windowFlagWord(config), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FlagWord,
                         testing::Values(FlagCase{"", 0, 4},                       // as started
                                         FlagCase{"antialiasing", 1, 4},
                                         FlagCase{"antialiasing", 2, 36},
                                         FlagCase{"antialiasing", 3, 36},
                                         FlagCase{"antialiasing", 4, 100},
                                         FlagCase{"antialiasing", 16, 100},
                                         FlagCase{"antialiasing", std::string("4"), 100},
                                         FlagCase{"borderless", true, 6},
                                         FlagCase{"vsync", true, 20},
                                         FlagCase{"fullscreen", true, 5},
                                         FlagCase{"depthBuffer", true, 516},
                                         FlagCase{"stencilBuffer", true, 1028},
                                         FlagCase{"resizable", false, 0},
                                         // only a true boolean counts as set
                                         FlagCase{"vsync", 1, 4},
                                         FlagCase{"vsync", std::string("true"), 4}));

TEST(FlagWordTest, AbsentKeysAddNoBit) {
    EXPECT_EQ(windowFlagWord(Config{}), 0);
    Config all{{"antialiasing", 4}, {"borderless", true}, {"depthBuffer", true}, {"fullscreen", true},
               {"resizable", true}, {"stencilBuffer", true}, {"vsync", true}};
    EXPECT_EQ(windowFlagWord(all), 1 | 2 | 4 | 16 | 96 | 512 | 1024);
}

TEST(ConfigTest, LookupByNameKeepsOrderAndReplacesInPlace) {
    Config config{{"width", 800}, {"title", std::string("t")}, {"resizable", true}};
    config.set("width", 1024);
    config.set("extra", false);
    ASSERT_EQ(config.fields().size(), 4u);
    EXPECT_EQ(config.fields()[0].first, "width");
    EXPECT_EQ(std::get<int>(config.fields()[0].second), 1024);
    EXPECT_EQ(config.fields()[3].first, "extra");
    EXPECT_TRUE(config.has("title"));
    EXPECT_FALSE(config.has("height"));
    config.erase("title");
    EXPECT_FALSE(config.has("title"));
}

TEST(ConfigTest, AbsentValuesHaveTheirMeanings) {
    Config config{{"width", 800}, {"empty", std::string()}, {"text", std::string("12x")},
                  {"number", std::string("-42")}, {"yes", true}, {"no", false}, {"title", std::string("t")}};
    EXPECT_EQ(config.getInt("width"), 800);
    EXPECT_EQ(config.getInt("height"), 0);
    EXPECT_EQ(config.getInt("empty"), 0);
    EXPECT_EQ(config.getInt("text"), 0);
    EXPECT_EQ(config.getInt("number"), -42);
    EXPECT_EQ(config.getInt("yes"), 1);
    EXPECT_TRUE(config.isSet("yes"));
    EXPECT_FALSE(config.isSet("no"));
    EXPECT_FALSE(config.isSet("absent"));
    EXPECT_FALSE(config.isSet("width"));
    EXPECT_EQ(config.getString("title"), std::optional<std::string>("t"));
    EXPECT_EQ(config.getString("absent"), std::nullopt);
    EXPECT_EQ(config.getString("width"), std::nullopt);
}

TEST(RenderContextTest, OnlyTheAccessorOfItsKindGivesThePayload) {
    auto gl = std::make_shared<GLRenderContext>();
    RenderContext opengl = RenderContext::opengl(gl);
    EXPECT_EQ(opengl.type, RenderContextType::OPENGL);
    EXPECT_EQ(opengl.gl(), gl.get());
    EXPECT_EQ(opengl.canvas(), nullptr);
    EXPECT_EQ(opengl.dom(), nullptr);
    EXPECT_EQ(opengl.flash(), nullptr);
    EXPECT_EQ(opengl.custom(), nullptr);

    auto value = std::make_shared<int>(7);
    RenderContext custom = RenderContext::custom(value);
    EXPECT_EQ(custom.type, RenderContextType::CUSTOM);
    EXPECT_EQ(custom.gl(), nullptr);
    EXPECT_EQ(custom.custom(), value.get());

    EXPECT_EQ(static_cast<int>(RenderContextType::OPENGL), 0);
    EXPECT_EQ(static_cast<int>(RenderContextType::CANVAS), 1);
    EXPECT_EQ(static_cast<int>(RenderContextType::DOM), 2);
    EXPECT_EQ(static_cast<int>(RenderContextType::FLASH), 3);
    EXPECT_EQ(static_cast<int>(RenderContextType::CUSTOM), 4);
}

// The lower-case names a page's address asks for a kind by; nothing else.
TEST(RenderContextTest, EachKindAnswersToItsLowerCaseName) {
    struct Case {
        const char* text;
        std::optional<RenderContextType> expected;
    };
    for (const Case& c : {Case{"opengl", RenderContextType::OPENGL}, Case{"canvas", RenderContextType::CANVAS},
                          Case{"dom", RenderContextType::DOM}, Case{"flash", RenderContextType::FLASH},
                          Case{"custom", RenderContextType::CUSTOM}, Case{"OPENGL", std::nullopt},
                          Case{"Canvas", std::nullopt}, Case{"webgl", std::nullopt}, Case{"", std::nullopt},
                          Case{"canvas ", std::nullopt}, Case{"do", std::nullopt}}) {
        EXPECT_EQ(renderContextTypeNamed(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(GLRenderContextTest, CarriesTheStandardEnumerants) {
    // A sample across the list, against the values every ES 2.0 header gives.
    EXPECT_EQ(GLRenderContext::DEPTH_BUFFER_BIT, 0x100u);
    EXPECT_EQ(GLRenderContext::COLOR_BUFFER_BIT, 0x4000u);
    EXPECT_EQ(GLRenderContext::TRIANGLE_STRIP, 5u);
    EXPECT_EQ(GLRenderContext::ARRAY_BUFFER, 0x8892u);
    EXPECT_EQ(GLRenderContext::STATIC_DRAW, 0x88E4u);
    EXPECT_EQ(GLRenderContext::TEXTURE_2D, 0x0DE1u);
    EXPECT_EQ(GLRenderContext::RGBA, 0x1908u);
    EXPECT_EQ(GLRenderContext::UNSIGNED_BYTE, 0x1401u);
    EXPECT_EQ(GLRenderContext::FLOAT, 0x1406u);
    EXPECT_EQ(GLRenderContext::VERTEX_SHADER, 0x8B31u);
    EXPECT_EQ(GLRenderContext::FRAGMENT_SHADER, 0x8B30u);
    EXPECT_EQ(GLRenderContext::COMPILE_STATUS, 0x8B81u);
    EXPECT_EQ(GLRenderContext::LINK_STATUS, 0x8B82u);
    EXPECT_EQ(GLRenderContext::TEXTURE0, 0x84C0u);
    EXPECT_EQ(GLRenderContext::TEXTURE31, 0x84DFu);
    EXPECT_EQ(GLRenderContext::NEAREST, 0x2600u);
    EXPECT_EQ(GLRenderContext::CLAMP_TO_EDGE, 0x812Fu);
    EXPECT_EQ(GLRenderContext::TEXTURE_MIN_FILTER, 0x2801u);
    EXPECT_EQ(GLRenderContext::SRC_ALPHA, 0x302u);
    EXPECT_EQ(GLRenderContext::FRAMEBUFFER_COMPLETE, 0x8CD5u);
    EXPECT_EQ(GLRenderContext::UNPACK_FLIP_Y_WEBGL, 0x9240u);
    EXPECT_EQ(GLRenderContext::version, 2);
}

}  // namespace
