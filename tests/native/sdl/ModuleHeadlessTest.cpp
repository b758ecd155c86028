// The module on a machine without display or audio device: every creation
// fails with a reason instead of crashing, and audio reports no device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "LoadedModule.h"

namespace {

LoadedModule& module() { return LoadedModule::open(NATIVELAYER_PATH); }

// SDL would settle for its offscreen driver here; a window nobody sees is no window.
TEST(ModuleHeadless, CreationWithoutDisplayFailsWithAReason) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    LoadedModule& native = module();
    EXPECT_STREQ(native.get_last_error(), "");

    NativeHandle application = native.application_create();
    EXPECT_EQ(application, nullptr);
    std::string reason = native.get_last_error();
    EXPECT_FALSE(reason.empty());

    EXPECT_EQ(native.window_create(application, 800, 600, WINDOW_FLAG_RESIZABLE, "carveLabyrinth"), nullptr);
    EXPECT_EQ(native.get_last_error(), reason) << "the first failure's reason is kept";
    EXPECT_EQ(native.renderer_create(nullptr), nullptr);
    EXPECT_STRNE(native.get_last_error(), "");
    EXPECT_EQ(native.application_update(application), 0);
    native.renderer_flip(nullptr);
    native.window_move(nullptr, 1, 2);
    native.window_resize(nullptr, 3, 4);
}

// The frame opens the default device at start and closes it after the loop;
// whatever the machine has, the answers fit together.
TEST(ModuleHeadless, AudioAnswersCoherently) {
    LoadedModule& native = module();
    NativeHandle device = native.alc_open_device(nullptr);
    NativeHandle context = native.alc_create_context(device, nullptr);
    if (device == nullptr) {
        EXPECT_EQ(context, nullptr);
    } else {
        ASSERT_NE(context, nullptr);
    }
    EXPECT_EQ(native.alc_make_context_current(context), 1) << "making a context (or none) current";
    native.alc_process_context(context);
    NativeHandle current = native.alc_get_current_context();
    EXPECT_EQ(current, context);
    EXPECT_EQ(native.alc_get_contexts_device(current), device);

    // The shut-down sequence of the frame.
    EXPECT_EQ(native.alc_make_context_current(nullptr), 1);
    EXPECT_EQ(native.alc_get_current_context(), nullptr);
    native.alc_destroy_context(context);
    EXPECT_EQ(native.alc_close_device(device), device != nullptr ? 1 : 0);
}

TEST(ModuleHeadless, AudioWithNamedMissingDeviceGivesNone) {
    LoadedModule& native = module();
    EXPECT_EQ(native.alc_open_device("no such audio device"), nullptr);
    EXPECT_EQ(native.alc_create_context(nullptr, nullptr), nullptr);
    EXPECT_EQ(native.alc_get_contexts_device(nullptr), nullptr);
    EXPECT_EQ(native.alc_close_device(nullptr), 0);
    native.alc_process_context(nullptr);
    native.alc_destroy_context(nullptr);
}

}  // namespace
