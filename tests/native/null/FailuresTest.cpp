// What fails on the null backend, and what the core says when it does.
#include <gtest/gtest.h>

#include <string>

#include "NullSession.h"

namespace {

TEST(CoreFailures, RendererCreateSaysThereIsNoOpenGL) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    EXPECT_EQ(native_renderer_create(app.window), nullptr);
    EXPECT_STREQ(native_get_last_error(), "the null backend has no OpenGL");
    EXPECT_EQ(native_gl_is_context_lost(), 1) << "no context is current";
    ASSERT_EQ(app.update(), 1);
    EXPECT_EQ(NullSession::countOf('R'), 1) << "a window without a renderer still gets frames";
}

TEST(CoreFailures, AudioOpeningSaysThereIsNoAudioEveryTime) {
    for (const char* device : {static_cast<const char*>(nullptr), "default", "no such audio device"}) {
        SCOPED_TRACE(device != nullptr ? device : "the default device");
        native_renderer_create(nullptr);
        EXPECT_EQ(native_alc_open_device(device), nullptr);
        EXPECT_STREQ(native_get_last_error(), "the null backend has no audio");
    }
    // The frame's start and shut-down sequence without a device.
    NativeHandle context = native_alc_create_context(nullptr, nullptr);
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(native_alc_make_context_current(context), 1) << "making no context current";
    EXPECT_EQ(native_alc_get_current_context(), nullptr);
    EXPECT_EQ(native_alc_get_contexts_device(context), nullptr);
    native_alc_destroy_context(context);
    EXPECT_EQ(native_alc_close_device(nullptr), 0);
}

TEST(CoreFailures, WindowCreateWithAnEmptySizeFails) {
    NullSession app;
    ASSERT_TRUE(app.ready());
    const int sizes[][2] = {{0, 600}, {800, 0}, {-1, 600}, {800, -600}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        EXPECT_EQ(native_window_create(app.application, size[0], size[1], 0, "empty"), nullptr);
        std::string expected =
            "window_create: the size " + std::to_string(size[0]) + " x " + std::to_string(size[1]) + " is empty";
        EXPECT_EQ(native_get_last_error(), expected);
    }
    ASSERT_EQ(app.update(), 1);
    EXPECT_EQ(NullSession::countOf('W'), 1) << "only the session's window was made";
}

// A failure pending from elsewhere is not why there is no application.
TEST(CoreFailures, WindowCreateOnAnUncreatedApplicationSaysSo) {
    EXPECT_EQ(native_renderer_create(nullptr), nullptr);
    ASSERT_STREQ(native_get_last_error(), "no such window");
    EXPECT_EQ(native_window_create(nullptr, 800, 600, 0, "carveLabyrinth"), nullptr);
    EXPECT_STREQ(native_get_last_error(), "the native application was not created");
}

TEST(CoreFailures, WindowCreateAfterAFailedStartGivesItsReason) {
    null::refuseNextStart("no display here");
    NativeHandle application = native_application_create();
    EXPECT_EQ(application, nullptr);
    EXPECT_STREQ(native_get_last_error(), "no display here");
    native_renderer_create(nullptr);
    ASSERT_STREQ(native_get_last_error(), "no such window");
    EXPECT_EQ(native_window_create(application, 800, 600, 0, "carveLabyrinth"), nullptr);
    EXPECT_STREQ(native_get_last_error(), "no display here") << "the start's reason, not the latest failure";
    EXPECT_EQ(native_application_update(application), 0);

    // A later start that succeeds leaves no reason behind.
    application = native_application_create();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(native_application_quit(application), 0);
    EXPECT_EQ(native_window_create(application, 800, 600, 0, "carveLabyrinth"), nullptr);
    EXPECT_STREQ(native_get_last_error(), "the native application was not created");
}

}  // namespace
