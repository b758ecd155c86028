#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "startup/ApplicationMain.h"
#include "startup/Preloader.h"

namespace {

struct Expected {
    const char* key;
    ConfigValue value;
};

TEST(StartupConfigTest, HoldsTheThirteenKeysInOrderWithTheirTypesAndValues) {
    const std::vector<Expected> expected = {
        {"antialiasing", 0},
        {"background", 0},
        {"borderless", false},
        {"depthBuffer", false},
        {"fps", 30},
        {"fullscreen", false},
        {"height", 600},
        {"orientation", std::string()},
        {"resizable", true},
        {"stencilBuffer", false},
        {"title", std::string("carveLabyrinth")},
        {"vsync", false},
        {"width", 800},
    };
    Config config = startupConfig();
    ASSERT_EQ(config.fields().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(config.fields()[i].first, expected[i].key);
        // Comparing variants compares the type first, then the value.
        EXPECT_TRUE(config.fields()[i].second == expected[i].value);
        ASSERT_NE(config.find(expected[i].key), nullptr);
        EXPECT_TRUE(*config.find(expected[i].key) == expected[i].value);
    }
}

class RecordingPreloader : public Preloader {
public:
    std::vector<std::string> seen;
    void load(const std::vector<std::string>&, const std::vector<std::string>&) override { seen.push_back("load"); }
    void update(int, int) override { seen.push_back("update"); }
    void start() override {
        seen.push_back("start");
        Preloader::start();
    }
};

TEST(PreloaderTest, ReleasesTheStartSynchronouslyWithoutCompleting) {
    RecordingPreloader preloader;
    bool started = false;
    preloader.onComplete = [&] {
        started = true;
        preloader.seen.push_back("onComplete");
    };
    EXPECT_FALSE(preloader.complete);
    preloader.create(startupConfig());
    EXPECT_TRUE(started);
    EXPECT_FALSE(preloader.complete);
    EXPECT_EQ(preloader.seen, (std::vector<std::string>{"start", "onComplete"}));
}

TEST(PreloaderTest, WithoutOnCompleteStartDoesNothing) {
    RecordingPreloader preloader;
    preloader.create(Config{});
    EXPECT_EQ(preloader.seen, (std::vector<std::string>{"start"}));
    EXPECT_FALSE(preloader.complete);
}

}  // namespace
