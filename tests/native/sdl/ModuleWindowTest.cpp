// The real module under a private X server: the window as the X server sees
// it, the frame callbacks, and events made from outside the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <thread>

#include "Keys.h"
#include "SdlSession.h"

// Xlib's macros (None, Bool, Status) would break GoogleTest's headers above.
#include <SDL_keycode.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

struct XConnection {
    Display* display = XOpenDisplay(nullptr);
    ~XConnection() {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
};

Window windowId(const std::string& title = "carveLabyrinth") {
    return std::strtoul(xwin("wait " + title + " 10").c_str(), nullptr, 10);
}

TEST(SdlWindow, AppearsWithTitleClientSizeAndOwner) {
    SdlSession sdl(NATIVELAYER_PATH);
    ASSERT_TRUE(sdl.ready());
    std::string id = xwin("wait carveLabyrinth 10");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(xwin("size " + id), "800 600");
    EXPECT_EQ(xwin("pid " + id), std::to_string(getpid()));
}

// What the flag word asks of the window, as a window manager would read it.
TEST(SdlWindow, FlagWordShapesTheWindow) {
    struct Case {
        int flags;
        bool resizable;
        bool decorated;
    };
    const Case cases[] = {
        {0, false, true},
        {WINDOW_FLAG_RESIZABLE, true, true},
        {WINDOW_FLAG_BORDERLESS | WINDOW_FLAG_RESIZABLE, true, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.flags);
        SdlSession sdl(NATIVELAYER_PATH, each.flags, "flagged", 320, 200);
        ASSERT_TRUE(sdl.ready());
        Window id = windowId("flagged");
        XConnection x;
        ASSERT_NE(x.display, nullptr);
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_NE(XGetWMNormalHints(x.display, id, &hints, &supplied), 0);
        bool fixed = (hints.flags & PMinSize) && (hints.flags & PMaxSize) && hints.min_width == hints.max_width &&
                     hints.min_height == hints.max_height;
        EXPECT_EQ(!fixed, each.resizable);

        Atom motif = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        bool decorated = true;
        if (XGetWindowProperty(x.display, id, motif, 0, 5, False, AnyPropertyType, &type, &format, &count,
                               &remaining, &data) == Success &&
            data != nullptr) {
            auto* fields = reinterpret_cast<long*>(data);
            // flags, functions, decorations: decorations count only when their flag bit is set.
            decorated = count < 3 || (fields[0] & 2) == 0 || fields[2] != 0;
            XFree(data);
        }
        EXPECT_EQ(decorated, each.decorated);
        EXPECT_EQ(sdl.quitNow(), 0);
    }
}

TEST(SdlWindow, BufferFlagsGiveSamplesDepthAndStencil) {
    const int samplesQuery = 0x80A9;  // GL_SAMPLES
    struct Case {
        int flags;
        int samples;
        bool depthAndStencil;
    };
    const Case cases[] = {
        {WINDOW_FLAG_RESIZABLE, 0, false},
        {WINDOW_FLAG_RESIZABLE | WINDOW_FLAG_HW_AA, 2, false},
        {WINDOW_FLAG_RESIZABLE | WINDOW_FLAG_HW_AA_HIRES | WINDOW_FLAG_VSYNC | WINDOW_FLAG_DEPTH_BUFFER |
             WINDOW_FLAG_STENCIL_BUFFER,
         4, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.flags);
        SdlSession sdl(NATIVELAYER_PATH, each.flags);
        ASSERT_TRUE(sdl.ready());
        int samples = -1;
        sdl.native.gl_get_parameter(samplesQuery, &samples, nullptr);
        // The visual chosen has at least the samples asked for; Mesa's smallest is 4.
        if (each.samples == 0) {
            EXPECT_EQ(samples, 0);
        } else {
            EXPECT_GE(samples, each.samples);
        }
        GLContextAttributes attributes;
        sdl.native.gl_get_context_attributes(&attributes);
        EXPECT_EQ(attributes.antialias, each.samples > 0 ? 1 : 0);
        if (each.depthAndStencil) {
            EXPECT_EQ(attributes.depth, 1);
            EXPECT_EQ(attributes.stencil, 1);
        }
        EXPECT_TRUE(sdl.pumpUntil([&] { return sdl.countOf('R') >= 2; }));
        EXPECT_EQ(sdl.quitNow(), 0);
    }
}

TEST(SdlWindow, NullTitleGivesAnUntitledWindow) {
    SdlSession sdl(NATIVELAYER_PATH, WINDOW_FLAG_RESIZABLE, nullptr, 300, 200);
    ASSERT_TRUE(sdl.ready());
    std::string id = xwin("wait '' 10");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(xwin("size " + id), "300 200");
}

TEST(SdlWindow, FramesAreUpdateThenRenderWithRealDeltaTimes) {
    SdlSession sdl(NATIVELAYER_PATH);
    ASSERT_TRUE(sdl.ready());
    const double seconds = 1.0;
    sdl.pumpFor(seconds);
    std::vector<Received> frames;
    for (const Received& each : session::received) {
        if (each.kind == 'U' || each.kind == 'R') {
            frames.push_back(each);
        }
    }
    ASSERT_GE(frames.size(), 20u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].kind, i % 2 == 0 ? 'U' : 'R') << "at " << i;
        if (frames[i].kind == 'R') {
            EXPECT_EQ(frames[i].type, RENDER);
        }
    }
    EXPECT_EQ(frames[0].a, 0) << "the first update has no previous one";
    // Each deltaTime is the time since the previous update in whole
    // milliseconds, the remainder carried on, so over a second the sum keeps
    // to the clock (dropping the remainders would lose about 30 ms).
    long long summed = 0;
    std::size_t last = 0;
    for (std::size_t i = 2; i < frames.size(); i += 2) {
        EXPECT_GE(frames[i].a, 1) << "at " << i;
        EXPECT_LE(frames[i].a, 1000) << "at " << i;
        summed += frames[i].a;
        last = i;
    }
    auto measured = std::chrono::duration_cast<std::chrono::microseconds>(frames[last].when - frames[0].when);
    EXPECT_NEAR(static_cast<double>(summed), measured.count() / 1000.0, 10.0);
    // Paced, not spinning: the loop waits between frames.
    int frameCount = sdl.countOf('U');
    EXPECT_LE(frameCount, seconds * 60 * 1.1 + 2);
    EXPECT_LE(sdl.updateCalls, 3 * frameCount + 30);
}

TEST(SdlWindow, ResizeFromOutsideArrivesInPixels) {
    SdlSession sdl(NATIVELAYER_PATH);
    ASSERT_TRUE(sdl.ready());
    std::string id = xwin("wait carveLabyrinth 10");
    ASSERT_FALSE(id.empty());
    sdl.pumpUntil([&] { return sdl.countOf('R') >= 1; });
    xwin("resize " + id + " 640 480");
    auto resizedTo640 = [] {
        for (const Received& each : session::received) {
            if (each.kind == 'W' && each.type == WINDOW_RESIZE && each.a == 640 && each.b == 480) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(sdl.pumpUntil(resizedTo640));
    EXPECT_EQ(xwin("size " + id), "640 480");
    int rendered = sdl.countOf('R');
    EXPECT_TRUE(sdl.pumpUntil([&] { return sdl.countOf('R') > rendered; })) << "frames go on after a resize";
}

TEST(SdlWindow, CloseRequestEndsTheLoopWithStatusZero) {
    SdlSession sdl(NATIVELAYER_PATH);
    ASSERT_TRUE(sdl.ready());
    std::string id = xwin("wait carveLabyrinth 10");
    ASSERT_FALSE(id.empty());
    sdl.pumpUntil([&] { return sdl.countOf('R') >= 1; });
    xwin("close " + id);
    EXPECT_TRUE(sdl.pumpUntil([&] { return sdl.ended; }));
    EXPECT_TRUE(sdl.sawWindowEvent(WINDOW_CLOSE));
    EXPECT_EQ(sdl.native.application_update(sdl.application), 0) << "stays ended";
    EXPECT_EQ(sdl.quitNow(), 0);
    EXPECT_NE(runCommand(std::string(XWIN_PATH) + " wait carveLabyrinth 0.2 2>/dev/null").status, 0)
        << "the window is gone after quit";
}

// An unmapped window shows nothing, so no frames are made until it is back;
// the loop sleeps in the meantime.
TEST(SdlWindow, HiddenWindowPausesFrames) {
    SdlSession sdl(NATIVELAYER_PATH);
    ASSERT_TRUE(sdl.ready());
    Window id = windowId();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(sdl.pumpUntil([&] { return sdl.sawWindowEvent(WINDOW_ACTIVATE) && sdl.countOf('R') >= 2; }));
    XConnection x;
    ASSERT_NE(x.display, nullptr);
    XUnmapWindow(x.display, id);
    XSync(x.display, False);
    ASSERT_TRUE(sdl.pumpUntil([&] { return sdl.sawWindowEvent(WINDOW_DEACTIVATE); }));

    int callsWhenHidden = sdl.updateCalls;
    std::thread remap([id] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        XConnection other;
        XMapWindow(other.display, id);
        XSync(other.display, False);
    });
    auto activatedAgain = [&] {
        std::size_t activations = 0;
        for (const Received& each : session::received) {
            activations += each.kind == 'W' && each.type == WINDOW_ACTIVATE ? 1 : 0;
        }
        return activations >= 2;
    };
    bool back = sdl.pumpUntil(activatedAgain);
    remap.join();
    ASSERT_TRUE(back);
    EXPECT_LE(sdl.updateCalls - callsWhenHidden, 10) << "the loop waits while hidden";
    int framesWhileHidden = 0;
    bool hidden = false;
    for (const Received& each : session::received) {
        if (each.kind == 'W' && (each.type == WINDOW_DEACTIVATE || each.type == WINDOW_ACTIVATE)) {
            hidden = each.type == WINDOW_DEACTIVATE;
        }
        framesWhileHidden += hidden && (each.kind == 'U' || each.kind == 'R') ? 1 : 0;
    }
    EXPECT_EQ(framesWhileHidden, 0);
    int framesWhenBack = sdl.countOf('R');
    EXPECT_TRUE(sdl.pumpUntil([&] { return sdl.countOf('R') > framesWhenBack + 1; })) << "frames resume";
}

// On demand the loop sleeps in SDL's wait, with no timeout, until something
// makes a frame due: a request from another thread, the X server asking for
// the window's pixels again, a new size. Each comes from a thread while the
// loop sleeps, and wakes it for one frame.
TEST(SdlWindow, OnDemandFramesComeOnlyWhenTheWindowNeedsThem) {
    SdlSession sdl(NATIVELAYER_PATH);
    ASSERT_TRUE(sdl.ready());
    Window id = windowId();
    ASSERT_NE(id, 0u);
    sdl.native.application_set_frame_mode(sdl.application, FRAME_MODE_ON_DEMAND);
    ASSERT_TRUE(sdl.pumpUntil([&] { return sdl.sawWindowEvent(WINDOW_ACTIVATE) && sdl.countOf('R') >= 1; }));
    struct Case {
        const char* what;
        std::function<void(Display*)> act;
    };
    NativeHandle application = sdl.application;
    LoadedModule& native = sdl.native;
    const Case cases[] = {
        {"asked for from another thread", [&native, application](Display*) { native.application_request_frame(application); }},
        {"exposed", [id](Display* display) { XClearArea(display, id, 0, 0, 0, 0, True); }},
        {"resized", [id](Display* display) { XResizeWindow(display, id, 640, 480); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Whatever the previous case left (a late expose after a resize) is drawn first.
        while (sdl.lastUpdate == UPDATE_RUNNING) {
            sdl.update();
        }
        int frames = sdl.countOf('R');
        int calls = sdl.updateCalls;
        std::atomic<bool> framed{false};
        std::atomic<bool> rescued{false};
        std::thread outside([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            XConnection x;
            each.act(x.display);
            XSync(x.display, False);
            // A loop the action failed to wake would sleep for ever: a request ends the test instead.
            for (int waited = 0; waited < 100 && !framed; ++waited) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!framed) {
                rescued = true;
                native.application_request_frame(application);
            }
        });
        sdl.pumpUntil([&] { return sdl.countOf('R') > frames; }, 10.0);
        framed = true;
        outside.join();
        EXPECT_FALSE(rescued) << "no frame came of it";
        EXPECT_LE(sdl.updateCalls - calls, 3) << "the loop slept until it was woken";
    }
}

// The contract's names are SDL2's key codes and modifier bits, which the
// SDL2 backend hands on as they come.
TEST(SdlKeys, NamesAreSdlsCodesAndModifierBits) {
    struct Same {
        const char* name;
        int named;
        int sdl;
    };
#define SAME(name, sdl) {#name, keys::name, SDLK_##sdl}
    const Same codes[] = {
        SAME(A, a), SAME(B, b), SAME(C, c), SAME(D, d), SAME(E, e), SAME(F, f), SAME(G, g), SAME(H, h),
        SAME(I, i), SAME(J, j), SAME(K, k), SAME(L, l), SAME(M, m), SAME(N, n), SAME(O, o), SAME(P, p),
        SAME(Q, q), SAME(R, r), SAME(S, s), SAME(T, t), SAME(U, u), SAME(V, v), SAME(W, w), SAME(X, x),
        SAME(Y, y), SAME(Z, z), SAME(DIGIT_0, 0), SAME(DIGIT_1, 1), SAME(DIGIT_2, 2), SAME(DIGIT_3, 3),
        SAME(DIGIT_4, 4), SAME(DIGIT_5, 5), SAME(DIGIT_6, 6), SAME(DIGIT_7, 7), SAME(DIGIT_8, 8),
        SAME(DIGIT_9, 9), SAME(ENTER, RETURN), SAME(ESCAPE, ESCAPE), SAME(BACKSPACE, BACKSPACE),
        SAME(TAB, TAB), SAME(SPACE, SPACE), SAME(DEL, DELETE), SAME(MINUS, MINUS), SAME(EQUALS, EQUALS),
        SAME(LEFT_BRACKET, LEFTBRACKET), SAME(RIGHT_BRACKET, RIGHTBRACKET), SAME(BACKSLASH, BACKSLASH),
        SAME(SEMICOLON, SEMICOLON), SAME(QUOTE, QUOTE), SAME(BACKQUOTE, BACKQUOTE), SAME(COMMA, COMMA),
        SAME(PERIOD, PERIOD), SAME(SLASH, SLASH), SAME(CAPS_LOCK, CAPSLOCK), SAME(F1, F1), SAME(F2, F2),
        SAME(F3, F3), SAME(F4, F4), SAME(F5, F5), SAME(F6, F6), SAME(F7, F7), SAME(F8, F8), SAME(F9, F9),
        SAME(F10, F10), SAME(F11, F11), SAME(F12, F12), SAME(F13, F13), SAME(F14, F14), SAME(F15, F15),
        SAME(F16, F16), SAME(F17, F17), SAME(F18, F18), SAME(F19, F19), SAME(F20, F20), SAME(F21, F21),
        SAME(F22, F22), SAME(F23, F23), SAME(F24, F24), SAME(PRINT_SCREEN, PRINTSCREEN),
        SAME(SCROLL_LOCK, SCROLLLOCK), SAME(PAUSE, PAUSE), SAME(INSERT, INSERT), SAME(HOME, HOME),
        SAME(PAGE_UP, PAGEUP), SAME(END, END), SAME(PAGE_DOWN, PAGEDOWN), SAME(RIGHT, RIGHT),
        SAME(LEFT, LEFT), SAME(DOWN, DOWN), SAME(UP, UP), SAME(NUM_LOCK, NUMLOCKCLEAR),
        SAME(KEYPAD_DIVIDE, KP_DIVIDE), SAME(KEYPAD_MULTIPLY, KP_MULTIPLY), SAME(KEYPAD_MINUS, KP_MINUS),
        SAME(KEYPAD_PLUS, KP_PLUS), SAME(KEYPAD_ENTER, KP_ENTER), SAME(KEYPAD_0, KP_0), SAME(KEYPAD_1, KP_1),
        SAME(KEYPAD_2, KP_2), SAME(KEYPAD_3, KP_3), SAME(KEYPAD_4, KP_4), SAME(KEYPAD_5, KP_5),
        SAME(KEYPAD_6, KP_6), SAME(KEYPAD_7, KP_7), SAME(KEYPAD_8, KP_8), SAME(KEYPAD_9, KP_9),
        SAME(KEYPAD_PERIOD, KP_PERIOD), SAME(APPLICATION, APPLICATION), SAME(KEYPAD_EQUALS, KP_EQUALS),
        SAME(LEFT_CTRL, LCTRL), SAME(LEFT_SHIFT, LSHIFT), SAME(LEFT_ALT, LALT), SAME(LEFT_GUI, LGUI),
        SAME(RIGHT_CTRL, RCTRL), SAME(RIGHT_SHIFT, RSHIFT), SAME(RIGHT_ALT, RALT), SAME(RIGHT_GUI, RGUI),
    };
#undef SAME
#define SAME(name, sdl) {#name, keys::mod::name, KMOD_##sdl}
    const Same modifiers[] = {
        SAME(LEFT_SHIFT, LSHIFT), SAME(RIGHT_SHIFT, RSHIFT), SAME(LEFT_CTRL, LCTRL), SAME(RIGHT_CTRL, RCTRL),
        SAME(LEFT_ALT, LALT), SAME(RIGHT_ALT, RALT), SAME(LEFT_GUI, LGUI), SAME(RIGHT_GUI, RGUI),
        SAME(NUM_LOCK, NUM), SAME(CAPS_LOCK, CAPS), SAME(ALT_GR, MODE), SAME(SCROLL_LOCK, SCROLL),
        SAME(SHIFT, SHIFT), SAME(CTRL, CTRL), SAME(ALT, ALT), SAME(GUI, GUI),
    };
#undef SAME
    auto check = [](const auto& table) {
        for (const Same& each : table) {
            EXPECT_EQ(each.named, each.sdl) << each.name;
        }
    };
    check(codes);
    check(modifiers);
}

TEST(SdlWindow, KeysArriveWithSdlKeyCodes) {
    SdlSession sdl(NATIVELAYER_PATH);
    ASSERT_TRUE(sdl.ready());
    std::string id = xwin("wait carveLabyrinth 10");
    ASSERT_FALSE(id.empty());
    // The X key pressed, SDL2's code for it, the contract's name for that code,
    // and the modifier word while it is down.
    struct Press {
        const char* keysym;
        int sdl;
        int named;
        int modifierDown;
    };
    const Press presses[] = {
        {"Return", SDLK_RETURN, keys::ENTER, 0},
        {"a", SDLK_a, keys::A, 0},
        {"F1", SDLK_F1, keys::F1, 0},
        {"Left", SDLK_LEFT, keys::LEFT, 0},
        {"KP_Enter", SDLK_KP_ENTER, keys::KEYPAD_ENTER, 0},
        {"minus", SDLK_MINUS, keys::MINUS, 0},
        {"Delete", SDLK_DELETE, keys::DEL, 0},
        // A modifier's own press already carries its bit; its release no longer does.
        {"Shift_L", SDLK_LSHIFT, keys::LEFT_SHIFT, keys::mod::LEFT_SHIFT},
    };
    for (const Press& press : presses) {
        xwin("key " + id + " " + press.keysym);
    }
    auto keyRecords = [] {
        std::vector<Received> found;
        for (const Received& each : session::received) {
            if (each.kind == 'K') {
                found.push_back(each);
            }
        }
        return found;
    };
    const std::size_t expectedCount = 2 * std::size(presses);
    ASSERT_TRUE(sdl.pumpUntil([&] { return keyRecords().size() >= expectedCount; }));
    std::vector<Received> seen = keyRecords();
    for (std::size_t i = 0; i < expectedCount; ++i) {
        const Press& press = presses[i / 2];
        const bool down = i % 2 == 0;
        SCOPED_TRACE(press.keysym);
        EXPECT_EQ(seen[i].type, down ? KEY_DOWN : KEY_UP) << "at " << i;
        EXPECT_EQ(seen[i].a, press.sdl) << "at " << i;
        EXPECT_EQ(seen[i].a, press.named) << "at " << i;
        EXPECT_EQ(seen[i].b & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT), down ? press.modifierDown : 0) << "at " << i;
    }
    EXPECT_TRUE(sdl.sawWindowEvent(WINDOW_FOCUS_IN));
}

TEST(SdlWindow, MouseButtonsAndPositionsArriveInPixels) {
    SdlSession sdl(NATIVELAYER_PATH);
    ASSERT_TRUE(sdl.ready());
    std::string id = xwin("wait carveLabyrinth 10");
    ASSERT_FALSE(id.empty());
    // Lets the pointer's entry into the new window pass before the clicks.
    sdl.pumpFor(0.2);
    struct Click {
        int x, y, xButton, button;
    };
    const Click clicks[] = {{100, 50, 1, 0}, {200, 300, 2, 1}, {799, 599, 3, 2}};
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.xButton);
        session::received.clear();
        xwin("click " + id + " " + std::to_string(click.x) + " " + std::to_string(click.y) + " " +
             std::to_string(click.xButton));
        auto clicked = [] {
            for (const Received& each : session::received) {
                if (each.kind == 'M' && each.type == MOUSE_UP) {
                    return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(sdl.pumpUntil(clicked));
        std::vector<Received> mouse;
        for (const Received& each : session::received) {
            if (each.kind == 'M') {
                mouse.push_back(each);
            }
        }
        ASSERT_GE(mouse.size(), 3u);
        const Received& move = mouse[mouse.size() - 3];
        const Received& down = mouse[mouse.size() - 2];
        const Received& up = mouse[mouse.size() - 1];
        EXPECT_EQ(move.type, MOUSE_MOVE);
        EXPECT_EQ(move.a, -1) << "no button held while moving";
        EXPECT_EQ(down.type, MOUSE_DOWN);
        EXPECT_EQ(up.type, MOUSE_UP);
        for (const Received* each : {&move, &down, &up}) {
            EXPECT_DOUBLE_EQ(each->x, click.x);
            EXPECT_DOUBLE_EQ(each->y, click.y);
        }
        EXPECT_EQ(down.a, click.button);
        EXPECT_EQ(up.a, click.button);
    }
}

}  // namespace
