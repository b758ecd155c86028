// The frame against the scripted native module: exact call sequences, the
// order within a frame and the failure paths.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedControl.h"
#include "frame/Application.h"
#include "frame/Error.h"
#include "frame/GLRenderContext.h"
#include "frame/InputEventManagers.h"
#include "frame/ModuleLoader.h"
#include "frame/NativeBindings.h"
#include "frame/Renderer.h"
#include "frame/Window.h"
#include "image/ImageType.h"

namespace {

using Lines = std::vector<std::string>;

// Writes into the scripted module's call log, so hook calls appear in order among the native
// calls.
void note(const std::string& text) { scripted_note(text.c_str()); }

// Drops the test's own listeners from a process-wide event.
template <class E>
void clearListeners(E& event) {
    // All three parallel vectors are cleared together, so their lengths stay equal.
    event.listeners.clear();
    event.repeat.clear();
    event.priorities.clear();
}

// Gives "OPENGL" only when the context also carries a GL payload, so a test can tell a real GL
// context from an empty one.
std::string kindOf(const RenderContext& context) {
    switch (context.type) {
        case RenderContextType::OPENGL: return context.gl() ? "OPENGL" : "OPENGL without payload";
        default: return "other";
    }
}

// Trims std::to_string's six decimals for the log. 1.5 becomes "1.500000", then "1.5"; 2 becomes
// "2.000000", then "2.", then "2"; 0 ends as "0" because the '.' stops the trim.
std::string number(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// Notes every hook it receives into the module's call log.
class TracingApp : public Application {
public:
    // Optional actions run after a hook is noted, which lets a test throw from init, render or
    // update.
    std::function<void()> onInit, onRender, onUpdate;

    void init(RenderContext& context) override {
        note("init " + kindOf(context));
        if (onInit) onInit();
    }
    void render(RenderContext& context) override {
        note("render " + kindOf(context));
        if (onRender) onRender();
    }
    void update(int deltaTime) override {
        note("update(" + std::to_string(deltaTime) + ")");
        if (onUpdate) onUpdate();
    }
    void onKeyDown(int k, int m) override { note("onKeyDown(" + std::to_string(k) + ", " + std::to_string(m) + ")"); }
    void onKeyUp(int k, int m) override { note("onKeyUp(" + std::to_string(k) + ", " + std::to_string(m) + ")"); }
    void onMouseDown(double x, double y, int b) override { mouse("onMouseDown", x, y, b); }
    void onMouseMove(double x, double y, int b) override { mouse("onMouseMove", x, y, b); }
    void onMouseUp(double x, double y, int b) override { mouse("onMouseUp", x, y, b); }
    void onMouseWheel(double x, double y) override { note("onMouseWheel(" + number(x) + ", " + number(y) + ")"); }
    void onTouchStart(double x, double y, int id) override { mouse("onTouchStart", x, y, id); }
    void onTouchMove(double x, double y, int id) override { mouse("onTouchMove", x, y, id); }
    void onTouchEnd(double x, double y, int id) override { mouse("onTouchEnd", x, y, id); }
    void onRenderContextLost() override { note("onRenderContextLost"); }
    void onRenderContextRestored(RenderContext& context) override { note("onRenderContextRestored " + kindOf(context)); }
    void onWindowActivate() override { note("onWindowActivate"); }
    void onWindowClose() override { note("onWindowClose"); }
    void onWindowDeactivate() override { note("onWindowDeactivate"); }
    void onWindowFocusIn() override { note("onWindowFocusIn"); }
    void onWindowFocusOut() override { note("onWindowFocusOut"); }
    void onWindowMove(double x, double y) override { note("onWindowMove(" + number(x) + ", " + number(y) + ")"); }
    void onWindowResize(int w, int h) override {
        note("onWindowResize(" + std::to_string(w) + ", " + std::to_string(h) + ")");
    }

private:
    // Shared by the mouse and touch hooks; extra is the button or the touch id.
    void mouse(const char* name, double x, double y, int extra) {
        note(std::string(name) + "(" + number(x) + ", " + number(y) + ", " + std::to_string(extra) + ")");
    }
};

// The window_create call expected in the first test is built from these width, height and title
// values.
Config startupConfig() {
    return Config{{"antialiasing", 0}, {"background", 0}, {"borderless", false}, {"depthBuffer", false},
                  {"fps", 30}, {"fullscreen", false}, {"height", 600}, {"orientation", std::string()},
                  {"resizable", true}, {"stencilBuffer", false}, {"title", std::string("carveLabyrinth")},
                  {"vsync", false}, {"width", 800}};
}

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        // Rebinding every operation at each start restores the entries of native::bindings that
        // some tests set to null; scripted_reset then clears the module's scripted state.
        native::bindNativeOperations();
        scripted_reset();
        // Each test starts the process-wide state afresh, as a new process would.
        Application::initialized_ = false;
        // With the registered flags false, the next application registers each event manager
        // again, as the first test's expected log requires.
        Application::Channel::registered = false;
        Window::Channel::registered = false;
        Renderer::Channel::registered = false;
    }

    // A failed test must not leave listeners on locals behind.
    void TearDown() override {
        // These events are process-wide, so listeners that capture a test's locals must not
        // outlive it.
        clearListeners(Application::onUpdate);
        clearListeners(Renderer::onRender);
        clearListeners(Renderer::onRenderContextLost);
        clearListeners(Renderer::onRenderContextRestored);
        clearListeners(Window::onWindowActivate);
        clearListeners(Window::onWindowResize);
        clearListeners(Window::onWindowMove);
    }

    // The log is cleared after create, so callers see only what happens from then on.
    std::unique_ptr<TracingApp> createApp(const Config& config = startupConfig()) {
        auto app = std::make_unique<TracingApp>();
        app->create(config);
        scripted_clear_calls();
        return app;
    }

    // The log without the events the module played.
    static Lines calls() {
        // rfind(prefix, 0) == 0 is a prefix test; the "event ..." lines the module writes when it
        // plays an event are left out.
        Lines lines;
        for (std::string& line : scriptedCalls()) {
            if (line.rfind("event ", 0) != 0) lines.push_back(std::move(line));
        }
        return lines;
    }
};

// device1, context1, application1, window1 and renderer1 name the handles the module hands out, in
// order of creation. The audio lines come first, then the event managers and the native window and
// renderer.
TEST_F(FrameTest, ConstructionAndCreateMakeTheNativeObjectsInOrder) {
    TracingApp app;
    app.create(startupConfig());
    EXPECT_EQ(calls(), (Lines{
                           "alc_open_device(null)",
                           "alc_create_context(device1, null)",
                           "alc_make_context_current(context1)",
                           "alc_process_context(context1)",
                           "update_event_manager_register(callback, record)",
                           "application_create()",
                           "key_event_manager_register(callback, record)",
                           "mouse_event_manager_register(callback, record)",
                           "touch_event_manager_register(callback, record)",
                           "window_event_manager_register(callback, record)",
                           "window_create(application1, 800, 600, 4, \"carveLabyrinth\")",
                           "renderer_create(window1)",
                           "render_event_manager_register(callback, record)",
                       }));
    // Both the reported width/height and the requested setWidth/setHeight start from the config's
    // 800 by 600.
    ASSERT_NE(app.get_window(), nullptr);
    Window& window = *app.get_window();
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.height, 600);
    EXPECT_EQ(window.setWidth, 800);
    EXPECT_EQ(window.setHeight, 600);
    ASSERT_NE(window.currentRenderer, nullptr);
    ASSERT_TRUE(window.currentRenderer->context.has_value());
    EXPECT_EQ(window.currentRenderer->context->type, RenderContextType::OPENGL);
    EXPECT_NE(window.currentRenderer->context->gl(), nullptr);
    // The newest application becomes the current instance.
    EXPECT_EQ(Application::instance_, &app);
}

// A second application logs no native call at all. It only replaces instance_ and has no window
// until create.
TEST_F(FrameTest, ALaterApplicationOnlyBecomesCurrent) {
    TracingApp first;
    scripted_clear_calls();
    TracingApp second;
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(Application::instance_, &second);
    EXPECT_EQ(second.get_window(), nullptr);
}

// Each queued frame plays an update event (update, then the onUpdate listeners) and a render event
// (init only the first time, then render, onRender and a flip). The application_update with no
// frame left leads to application_quit and the audio shutdown.
TEST_F(FrameTest, FramesRunInOrderAndInitOnlyBeforeTheFirstRender) {
    auto app = createApp();
    Application::onUpdate.add([](int deltaTime) { note("onUpdate(" + std::to_string(deltaTime) + ")"); });
    Renderer::onRender.add([](RenderContext& context) { note("onRender " + kindOf(context)); });
    scripted_queue_frame(16);
    scripted_queue_frame(20);
    EXPECT_EQ(app->exec(), 0);
    clearListeners(Application::onUpdate);
    clearListeners(Renderer::onRender);
    EXPECT_EQ(scriptedCalls(), (Lines{
                                   "application_init(application1)",
                                   "application_update(application1)",
                                   "event update(16)",
                                   "update(16)",
                                   "onUpdate(16)",
                                   "event render(0)",
                                   "init OPENGL",
                                   "render OPENGL",
                                   "onRender OPENGL",
                                   "renderer_flip(renderer1)",
                                   "application_update(application1)",
                                   "event update(20)",
                                   "update(20)",
                                   "onUpdate(20)",
                                   "event render(0)",
                                   "render OPENGL",
                                   "onRender OPENGL",
                                   "renderer_flip(renderer1)",
                                   "application_update(application1)",
                                   "application_quit(application1)",
                                   "alc_get_current_context()",
                                   "alc_get_contexts_device(context1)",
                                   "alc_make_context_current(null)",
                                   "alc_destroy_context(context1)",
                                   "alc_close_device(device1)",
                               }));
    // The flag stays set after exec returns.
    EXPECT_TRUE(Application::initialized_);
}

// SetUp is not run between the two apps, so initialized_ from the first carries over. The second
// app's frame renders on renderer2 without calling init; the "render" prefix also keeps
// renderer_flip lines.
TEST_F(FrameTest, InitRunsOncePerProcessEvenForALaterApplication) {
    auto first = createApp();
    scripted_queue_frame(16);
    first->exec();
    first.reset();
    auto second = createApp();
    scripted_queue_frame(16);
    second->exec();
    Lines hooks;
    for (const std::string& line : scriptedCalls()) {
        if (line.rfind("init", 0) == 0 || line.rfind("render", 0) == 0) hooks.push_back(line);
    }
    EXPECT_EQ(hooks, (Lines{"render OPENGL", "renderer_flip(renderer2)"}));
}

// scripted false leaves application_quit's result at the module's default; that row expects exec
// to return 0.
struct QuitCase {
    bool scripted;
    long long status;
    int expected;
    friend void PrintTo(const QuitCase& c, std::ostream* os) {
        *os << (c.scripted ? "quit status " + std::to_string(c.status) : std::string("no quit status"));
    }
};

class ExecResult : public FrameTest, public testing::WithParamInterface<QuitCase> {};

// exec returns the scripted application_quit result unchanged, for example 255 as 255 and -3 as
// -3.
TEST_P(ExecResult, IsTheQuitStatus) {
    auto app = createApp();
    if (GetParam().scripted) scripted_set_result("application_quit", GetParam().status);
    scripted_queue_frame(16);
    EXPECT_EQ(app->exec(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ExecResult,
                         testing::Values(QuitCase{false, 0, 0}, QuitCase{true, 0, 0}, QuitCase{true, 7, 7},
                                         QuitCase{true, -3, -3}, QuitCase{true, 255, 255}));

// By the time the listeners run, width and height already hold the event's size. setWidth and
// setHeight keep the 800 by 600 that was requested.
TEST_F(FrameTest, ResizeUpdatesTheSizeBeforeTheListenersAndKeepsTheRequestedSize) {
    auto app = createApp();
    Window& window = *app->get_window();
    std::vector<int> seen;
    Window::onWindowResize.add([&](int width, int height) {
        seen = {width, height, window.width, window.height, window.setWidth, window.setHeight};
    });
    scripted_push_window_event(WINDOW_RESIZE, 0, 0, 1024, 768);
    app->exec();
    clearListeners(Window::onWindowResize);
    EXPECT_EQ(seen, (std::vector<int>{1024, 768, 1024, 768, 800, 600}));
    EXPECT_EQ(window.width, 1024);
    EXPECT_EQ(window.height, 768);
    EXPECT_EQ(window.setWidth, 800);
    EXPECT_EQ(window.setHeight, 600);
    // Index 2 follows application_init and application_update in the log.
    EXPECT_EQ(calls()[2], "onWindowResize(1024, 768)");
}

// move and resize only forward the request to the native window and record setWidth/setHeight. x,
// y and width change only when the matching window event comes back during exec.
TEST_F(FrameTest, MoveAndResizeRequestsLeaveTheReportedFieldsToTheEvents) {
    auto app = createApp();
    Window& window = *app->get_window();
    window.move(30, 40);
    window.resize(640, 480);
    EXPECT_EQ(calls(), (Lines{"window_move(window1, 30, 40)", "window_resize(window1, 640, 480)"}));
    EXPECT_EQ(window.x, 0);
    EXPECT_EQ(window.width, 800);
    EXPECT_EQ(window.setWidth, 640);
    EXPECT_EQ(window.setHeight, 480);
    scripted_push_window_event(WINDOW_MOVE, 30, 40, 0, 0);
    app->exec();
    EXPECT_EQ(window.x, 30);
    EXPECT_EQ(window.y, 40);
}

struct EventCase {
    const char* title;
    // Queues one event in the module before exec plays it.
    std::function<void()> push;
    Lines expected;  // the hooks noted, in order
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.title; }
};

class EventDispatch : public FrameTest, public testing::WithParamInterface<EventCase> {};

// The "on" prefix keeps only the application's hook notes, so a case checks that exactly one hook
// ran, or none.
TEST_P(EventDispatch, ReachesTheMatchingHookOnly) {
    auto app = createApp();
    GetParam().push();
    app->exec();
    Lines hooks;
    for (const std::string& line : calls()) {
        if (line.rfind("on", 0) == 0) hooks.push_back(line);
    }
    EXPECT_EQ(hooks, GetParam().expected) << GetParam().title;
}

// The mouse wheel case reports only x and y, so its 9 never reaches a hook. The cases after the
// comment use type values outside each table.
INSTANTIATE_TEST_SUITE_P(
    Table, EventDispatch,
    testing::Values(
        EventCase{"activate", [] { scripted_push_window_event(WINDOW_ACTIVATE, 0, 0, 0, 0); }, {"onWindowActivate"}},
        EventCase{"close", [] { scripted_push_window_event(WINDOW_CLOSE, 0, 0, 0, 0); }, {"onWindowClose"}},
        EventCase{"deactivate", [] { scripted_push_window_event(WINDOW_DEACTIVATE, 0, 0, 0, 0); },
                  {"onWindowDeactivate"}},
        EventCase{"focus in", [] { scripted_push_window_event(WINDOW_FOCUS_IN, 0, 0, 0, 0); }, {"onWindowFocusIn"}},
        EventCase{"focus out", [] { scripted_push_window_event(WINDOW_FOCUS_OUT, 0, 0, 0, 0); },
                  {"onWindowFocusOut"}},
        EventCase{"move", [] { scripted_push_window_event(WINDOW_MOVE, -5, 7, 1, 1); }, {"onWindowMove(-5, 7)"}},
        EventCase{"resize", [] { scripted_push_window_event(WINDOW_RESIZE, 1, 1, 320, 200); },
                  {"onWindowResize(320, 200)"}},
        EventCase{"key down", [] { scripted_push_key_event(KEY_DOWN, 65, 2); }, {"onKeyDown(65, 2)"}},
        EventCase{"key up", [] { scripted_push_key_event(KEY_UP, 66, 0); }, {"onKeyUp(66, 0)"}},
        EventCase{"mouse down", [] { scripted_push_mouse_event(MOUSE_DOWN, 1.5, 2, 1); }, {"onMouseDown(1.5, 2, 1)"}},
        EventCase{"mouse up", [] { scripted_push_mouse_event(MOUSE_UP, 3, 4, 3); }, {"onMouseUp(3, 4, 3)"}},
        EventCase{"mouse move", [] { scripted_push_mouse_event(MOUSE_MOVE, 5, 6, 0); }, {"onMouseMove(5, 6, 0)"}},
        EventCase{"mouse wheel", [] { scripted_push_mouse_event(MOUSE_WHEEL, 0, -1, 9); }, {"onMouseWheel(0, -1)"}},
        EventCase{"touch start", [] { scripted_push_touch_event(TOUCH_START, 1, 2, 4); }, {"onTouchStart(1, 2, 4)"}},
        EventCase{"touch end", [] { scripted_push_touch_event(TOUCH_END, 1, 2, 4); }, {"onTouchEnd(1, 2, 4)"}},
        EventCase{"touch move", [] { scripted_push_touch_event(TOUCH_MOVE, 1, 2, 4); }, {"onTouchMove(1, 2, 4)"}},
        // Values outside the tables do nothing.
        EventCase{"window type 7", [] { scripted_push_window_event(7, 1, 2, 3, 4); }, {}},
        EventCase{"window type -1", [] { scripted_push_window_event(-1, 1, 2, 3, 4); }, {}},
        EventCase{"render type 3", [] { scripted_push_render_event(3); }, {}},
        EventCase{"render type -1", [] { scripted_push_render_event(-1); }, {}},
        EventCase{"key type 2", [] { scripted_push_key_event(2, 1, 1); }, {}},
        EventCase{"mouse type 4", [] { scripted_push_mouse_event(4, 1, 1, 1); }, {}},
        EventCase{"touch type 3", [] { scripted_push_touch_event(3, 1, 1, 1); }, {}}),
    [](const testing::TestParamInfo<EventCase>& info) { return "Case" + std::to_string(info.index); });

// A window event of type 9 changes neither width nor x. A render event of type 5 runs neither init
// nor a flip, so initialized_ stays false.
TEST_F(FrameTest, OutOfRangeTypesLeaveTheWindowAndTheFrameAlone) {
    auto app = createApp();
    scripted_push_window_event(9, 11, 12, 13, 14);
    scripted_push_render_event(5);
    app->exec();
    EXPECT_EQ(app->get_window()->width, 800);
    EXPECT_EQ(app->get_window()->x, 0);
    EXPECT_FALSE(Application::initialized_);
    for (const std::string& line : calls()) {
        EXPECT_NE(line, "renderer_flip(renderer1)");
    }
}

// The renderer's context is already empty when the lost listeners run. A frame queued while it is
// lost draws nothing, and the restore brings back an OPENGL context with its payload; init is not
// called again after the restore.
TEST_F(FrameTest, ContextLostAndRestored) {
    auto app = createApp();
    Renderer& renderer = *app->get_window()->currentRenderer;
    bool emptyWhenLost = false;
    Renderer::onRenderContextLost.add([&] { emptyWhenLost = !renderer.context.has_value(); });
    scripted_queue_frame(16);
    scripted_push_render_event(RENDER_CONTEXT_LOST);
    scripted_queue_frame(16);  // nothing to draw with: skipped
    scripted_push_render_event(RENDER_CONTEXT_RESTORED);
    scripted_queue_frame(16);
    app->exec();
    clearListeners(Renderer::onRenderContextLost);
    EXPECT_TRUE(emptyWhenLost);
    ASSERT_TRUE(renderer.context.has_value());
    EXPECT_EQ(renderer.context->type, RenderContextType::OPENGL);
    EXPECT_NE(renderer.context->gl(), nullptr);
    Lines hooks;
    for (const std::string& line : calls()) {
        // Drops the application_, update( and alc_ lines so that only the render path and the
        // context hooks remain.
        if (line.rfind("application_", 0) != 0 && line.rfind("update(", 0) != 0 && line.rfind("alc_", 0) != 0)
            hooks.push_back(line);
    }
    EXPECT_EQ(hooks, (Lines{"init OPENGL", "render OPENGL", "renderer_flip(renderer1)", "onRenderContextLost",
                            "onRenderContextRestored OPENGL", "render OPENGL", "renderer_flip(renderer1)"}));
}

// The error thrown from render stops the rest of that render dispatch: the later onRender listener
// and the flip are skipped. exec then throws it, so the second frame never runs, and no callback
// error is left pending afterwards.
TEST_F(FrameTest, AnErrorInACallbackEndsItsDispatchSkipsFlipAndLeavesExec) {
    auto app = createApp();
    bool laterListenerCalled = false;
    app->onRender = [] { throw Error("render failed"); };
    Renderer::onRender.add([&](RenderContext&) { laterListenerCalled = true; });
    scripted_queue_frame(16);
    scripted_queue_frame(16);
    try {
        app->exec();
        FAIL() << "exec returned";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "render failed");
    }
    clearListeners(Renderer::onRender);
    EXPECT_FALSE(laterListenerCalled);
    EXPECT_EQ(calls(), (Lines{"application_init(application1)", "application_update(application1)", "update(16)",
                              "init OPENGL", "render OPENGL"}));
    EXPECT_FALSE(native::callbackErrorPending());
}

// initialized_ is set even though init threw, so the next exec runs frames without calling init
// again.
TEST_F(FrameTest, AFailedInitIsNotCalledAgain) {
    auto app = createApp();
    app->onInit = [] { throw Error("Error compiling vertex shader"); };
    scripted_queue_frame(16);
    EXPECT_THROW(app->exec(), Error);
    EXPECT_TRUE(Application::initialized_);
    app->onInit = nullptr;
    scripted_clear_calls();
    scripted_queue_frame(16);
    app->exec();
    for (const std::string& line : calls()) {
        EXPECT_EQ(line.rfind("init", 0), std::string::npos) << line;
    }
}

// After the first activate listener throws, the second is not called. The key event and the frame
// queued behind it are played but reach no hook, and exec then throws the error.
TEST_F(FrameTest, WhileAnErrorIsPendingLaterCallbacksOfTheSameCallDoNothing) {
    auto app = createApp();
    Window::onWindowActivate.add([] { throw Error("listener failed"); });
    int secondListenerCalls = 0;
    Window::onWindowActivate.add([&] { ++secondListenerCalls; });
    scripted_push_window_event(WINDOW_ACTIVATE, 0, 0, 0, 0);
    scripted_push_key_event(KEY_DOWN, 1, 0);
    scripted_queue_frame(16);
    EXPECT_THROW(app->exec(), Error);
    clearListeners(Window::onWindowActivate);
    EXPECT_EQ(secondListenerCalls, 0);
    // The key event and the frame were still played by the module, but reached nothing.
    EXPECT_EQ(calls(), (Lines{"application_init(application1)", "application_update(application1)", "onWindowActivate"}));
}

// The throwing update listener stops the later update listener and the frame's render, so init
// never runs and initialized_ stays false.
TEST_F(FrameTest, AnErrorInAnUpdateListenerStopsTheFrame) {
    auto app = createApp();
    Application::onUpdate.add([](int) { throw Error("update listener failed"); });
    int laterCalls = 0;
    Application::onUpdate.add([&](int) { ++laterCalls; });
    scripted_queue_frame(16);
    EXPECT_THROW(app->exec(), Error);
    clearListeners(Application::onUpdate);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_FALSE(Application::initialized_);
}

// Both an application operation and a GL operation throw Error "Null Function Pointer" when their
// entry in native::bindings is null.
TEST_F(FrameTest, AbsentOperationRaisesNullFunctionPointer) {
    native::bindings.application_create = nullptr;
    TracingApp app;
    try {
        app.create(startupConfig());
        FAIL() << "create succeeded";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Null Function Pointer");
    }
    native::bindings.gl_viewport = nullptr;
    EXPECT_THROW(GLRenderContext().viewport(0, 0, 1, 1), Error);
}

// After the failed bind, application_create is left null, and calling it raises an Error instead
// of calling through a null pointer.
TEST_F(FrameTest, AModuleFoundNowhereFailsOnTheSecondOperation) {
    try {
        native::bindNativeOperations("libnot-a-native-layer.so");
        FAIL() << "binding succeeded";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Could not load module libnot-a-native-layer.so (native_application_init)");
    }
    EXPECT_EQ(native::bindings.application_create, nullptr);
    EXPECT_THROW(native::application_create(), Error);
}

// what() stays the generic message; errorText adds the detail naming the absent operation on a
// second line.
TEST_F(FrameTest, AnAbsentOperationIsNamedBelowTheError) {
    struct Case {
        std::function<void()> call;
        const char* detail;
    };
    native::bindings.window_create = nullptr;
    native::bindings.gl_viewport = nullptr;
    const Case cases[] = {
        {[] { TracingApp().create(startupConfig()); }, "native_window_create is not in the module"},
        {[] { GLRenderContext().viewport(0, 0, 1, 1); }, "native_gl_viewport is not in the module"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.detail;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "Null Function Pointer");
            // The expected text is what(), a newline, then the detail.
            EXPECT_EQ(errorText(error), std::string("Null Function Pointer\n") + c.detail);
        }
    }
}

// The detail lists where the module was looked for, starting with the executable's directory. On
// Windows each entry is "path: ..." and entries are separated by "; "; elsewhere it is "not found
// in dir, /...", which includes /usr/lib.
TEST_F(FrameTest, AModuleFoundNowhereTellsWhereItWasLookedFor) {
    try {
        native::bindNativeOperations("libnot-a-native-layer.so");
        FAIL() << "binding succeeded";
    } catch (const Error& error) {
        // Beside the program first, then the system's directories.
        const std::string& where = error.detail();
#ifdef _WIN32
        EXPECT_EQ(where.rfind(executableDirectory() + "\\libnot-a-native-layer.so: ", 0), 0u) << where;
        EXPECT_NE(where.find("\\libnot-a-native-layer.so: ", where.find("; ")), std::string::npos) << where;
#else
        EXPECT_EQ(where.rfind("not found in " + executableDirectory() + ", /", 0), 0u) << where;
        EXPECT_NE(where.find(", /usr/lib"), std::string::npos) << where;
#endif
        EXPECT_EQ(errorText(error), std::string(error.what()) + "\n" + where);
    }
}

TEST_F(FrameTest, TheModuleIsFoundBesideTheExecutable) {
    // Binding by the bare file name finds the module in the executable's directory.
    native::bindNativeOperations(native::moduleFileName());
    EXPECT_NE(native::bindings.application_create, nullptr);
    EXPECT_NE(native::bindings.gl_viewport, nullptr);
    EXPECT_NE(native::bindings.get_last_error, nullptr);
}

// A scripted result of 0 makes the create operation fail, and create throws a message that names
// the step. scripted_reset at each pass keeps the first case's failure out of the second.
TEST_F(FrameTest, FailedWindowOrRendererCreationIsAClearError) {
    struct Case {
        const char* operation;
        const char* message;
    };
    for (Case c : {Case{"window_create", "Could not create window: scripted failure of window_create"},
                   Case{"renderer_create", "Could not create renderer: scripted failure of renderer_create"}}) {
        scripted_reset();
        scripted_set_result(c.operation, 0);
        TracingApp app;
        try {
            app.create(startupConfig());
            ADD_FAILURE() << c.operation;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// When the device cannot be opened, no context is made and no device is closed; shutdown only
// queries the current context.
TEST_F(FrameTest, NoAudioDeviceSkipsContextAndShutdown) {
    scripted_set_result("alc_open_device", 0);
    auto app = createApp();
    app->exec();
    Lines alc;
    for (const std::string& line : scriptedCalls()) {
        if (line.rfind("alc_", 0) == 0) alc.push_back(line);
    }
    EXPECT_EQ(alc, (Lines{"alc_get_current_context()"}));
}

// When the context cannot be made, construction closes the device it had just opened.
TEST_F(FrameTest, NoAudioContextClosesTheDeviceItOpened) {
    scripted_set_result("alc_create_context", 0);
    TracingApp app;
    Lines alc;
    for (const std::string& line : scriptedCalls()) {
        if (line.rfind("alc_", 0) == 0) alc.push_back(line);
    }
    EXPECT_EQ(alc, (Lines{"alc_open_device(null)", "alc_create_context(device1, null)", "alc_close_device(device1)"}));
}

// The second window's own width, height and title go into window_create, and its renderer gets
// renderer2; get_window still returns windows[0].
TEST_F(FrameTest, ASecondWindowGetsItsOwnNativeObjectsButNotTheCallbacks) {
    auto app = createApp();
    auto window = std::make_unique<Window>(Config{{"title", std::string("second")}});
    window->adoptRenderer(std::make_unique<Renderer>(*window));
    window->width = 320;
    window->height = 240;
    app->addWindow(std::move(window));
    EXPECT_EQ(calls(), (Lines{"window_create(application1, 320, 240, 0, \"second\")", "renderer_create(window2)"}));
    EXPECT_EQ(app->get_window(), app->windows[0].get());

    // Events still reach the first window only.
    scripted_push_window_event(WINDOW_RESIZE, 0, 0, 100, 100);
    // The module's events reach the first window only, so the second window keeps its 320 width.
    app->exec();
    EXPECT_EQ(app->windows[0]->width, 100);
    EXPECT_EQ(app->windows[1]->width, 320);

    // A frame without the native layer reaches both renderers.
    scripted_clear_calls();
    // triggerFrame_ runs a frame without the module; the log expects update(16), then init once,
    // then render and flip on each window's renderer in order.
    app->triggerFrame_(0);
    EXPECT_EQ(calls(), (Lines{"update(16)", "init OPENGL", "render OPENGL", "renderer_flip(renderer1)",
                              "render OPENGL", "renderer_flip(renderer2)"}));
}

TEST_F(FrameTest, AnAbsentTitleIsHandedOnAsAbsent) {
    auto app = std::make_unique<TracingApp>();
    scripted_clear_calls();
    // Construction's calls were cleared first, so index 5 counts create's calls from
    // application_create, through the four event manager registrations, to window_create.
    app->create(Config{});
    Lines lines = calls();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[5], "window_create(application1, 0, 0, 0, null)");
}

// Each GL call is logged with the numeric enum values the context passes. bufferData logs the
// floats it was given, and texImage2D logs the byte count with a checksum computed the same way by
// scripted_checksum.
TEST_F(FrameTest, GLOperationsForwardToTheModule) {
    GLRenderContext gl;
    scripted_clear_calls();
    gl.viewport(0, 0, 800, 600);
    gl.clearColor(0, 0.5f, 1, 0.25f);
    const float vertices[4] = {0, 1.5f, -2, 0.1f};
    gl.bufferData(gl.ARRAY_BUFFER, sizeof vertices, vertices, gl.STATIC_DRAW);
    unsigned shader = gl.createShader(gl.VERTEX_SHADER);
    gl.shaderSource(shader, "line\n\"q\"");
    // The module returns 1 for this query unless a result is scripted; after scripted_set_result
    // it returns 0.
    EXPECT_EQ(gl.getShaderParameter(shader, gl.COMPILE_STATUS), 1);
    scripted_set_result("gl_get_shader_parameter", 0);
    EXPECT_EQ(gl.getShaderParameter(shader, gl.COMPILE_STATUS), 0);
    const unsigned char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    gl.texImage2D(gl.TEXTURE_2D, 0, static_cast<int>(gl.RGBA), 2, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    char hash[16];
    std::snprintf(hash, sizeof hash, "0x%08x", scripted_checksum(pixels, sizeof pixels));
    EXPECT_EQ(scriptedCalls("gl."),
              (Lines{"gl.viewport(0, 0, 800, 600)", "gl.clearColor(0, 0.5, 1, 0.25)",
                     "gl.bufferData(34962, 16, [0, 1.5, -2, 0.1], 35044)", "gl.createShader(35633)",
                     "gl.shaderSource(1, \"line\\n\\\"q\\\"\")", "gl.getShaderParameter(1, 35713)",
                     "gl.getShaderParameter(1, 35713)",
                     std::string("gl.texImage2D(3553, 0, 6408, 2, 1, 0, 6408, 5121, bytes(8, fnv1a ") + hash + "))"}));
}

// defaultImageType follows the current application's first window's renderer: an opengl, custom or
// absent context gives DATA, canvas and dom give CANVAS, and flash gives FLASH. No application,
// window or renderer also gives DATA.
TEST_F(FrameTest, NewImagesFollowTheCurrentRenderContext) {
    EXPECT_EQ(defaultImageType(), ImageType::DATA) << "no application";
    TracingApp bare;
    EXPECT_EQ(defaultImageType(), ImageType::DATA) << "no window";

    auto app = createApp();
    Renderer& renderer = *app->get_window()->currentRenderer;
    struct Case {
        std::optional<RenderContext> context;
        ImageType expected;
    };
    const Case cases[] = {
        {RenderContext::opengl(nullptr), ImageType::DATA},
        {RenderContext::canvas(nullptr), ImageType::CANVAS},
        {RenderContext::dom(nullptr), ImageType::CANVAS},
        {RenderContext::flash(nullptr), ImageType::FLASH},
        {RenderContext::custom(nullptr), ImageType::DATA},
        {std::nullopt, ImageType::DATA},
    };
    for (const Case& c : cases) {
        renderer.context = c.context;
        EXPECT_EQ(defaultImageType(), c.expected) << (c.context ? static_cast<int>(c.context->type) : -1);
    }
    // A CANVAS context is set first, so the DATA result below can only come from the missing
    // renderer. The pointer is put back before the application goes.
    renderer.context = RenderContext::canvas(nullptr);
    Window* window = app->get_window();
    window->currentRenderer = nullptr;
    EXPECT_EQ(defaultImageType(), ImageType::DATA) << "no renderer";
    window->currentRenderer = &renderer;
}

// A renderer whose contexts are of the CANVAS kind, as a page's may be.
class CanvasRenderer : public Renderer {
public:
    using Renderer::Renderer;
    // Makes every context this renderer creates a CANVAS one with no payload.
    void createContext() override { context = RenderContext::canvas(nullptr); }
};

// The kind comes from the first window's renderer as its context is made,
// lost, restored and as the renderer goes.
TEST_F(FrameTest, NewImagesFollowTheContextThroughItsLossAndItsRenderersEnd) {
    // The adopted renderer has no context until create, so the kind is DATA. After create it is
    // CANVAS, and a second window's default renderer does not change that.
    auto app = createApp();
    Window& window = *app->get_window();
    Renderer& renderer = window.adoptRenderer(std::make_unique<CanvasRenderer>(window));
    EXPECT_EQ(defaultImageType(), ImageType::DATA) << "made, without a context yet";
    renderer.create();
    EXPECT_EQ(defaultImageType(), ImageType::CANVAS);

    auto second = std::make_unique<Window>(Config{{"title", std::string("second")}});
    second->adoptRenderer(std::make_unique<Renderer>(*second));
    app->addWindow(std::move(second));
    EXPECT_EQ(defaultImageType(), ImageType::CANVAS) << "a second window's renderer";

    // During the lost listeners the kind is DATA because the context is empty; during the restored
    // listeners it is CANVAS again. Once the application is destroyed the kind is DATA.
    std::optional<ImageType> whenLost, whenRestored;
    Renderer::onRenderContextLost.add([&] { whenLost = defaultImageType(); });
    Renderer::onRenderContextRestored.add([&](RenderContext&) { whenRestored = defaultImageType(); });
    scripted_push_render_event(RENDER_CONTEXT_LOST);
    scripted_push_render_event(RENDER_CONTEXT_RESTORED);
    app->exec();
    clearListeners(Renderer::onRenderContextLost);
    clearListeners(Renderer::onRenderContextRestored);
    EXPECT_EQ(whenLost, ImageType::DATA);
    EXPECT_EQ(whenRestored, ImageType::CANVAS);

    app.reset();
    EXPECT_EQ(defaultImageType(), ImageType::DATA) << "the application and its renderers gone";
}

}  // namespace
