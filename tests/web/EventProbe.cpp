// A page that prints every key, mouse and wheel record the native module hands the
// program, one console line each, so a browser test can press keys and click
// on the real page and compare what arrives with what the desktop gives.
//
//   ready <drawing-buffer width> <height>      once the window draws
//   key <down|up> <keyCode> <modifier>
//   mouse <down|up|move> <button> <x> <y>
//   wheel <x> <y>                               notches, away from the user and right positive
//
// With `?frames=on-demand` in its address its frames run on demand, each
// printing `frame <n>` (n from 1); the F key asks for a frame from its
// handler, inside an update, and the T key from a timer, outside any update.
// Otherwise they run continuously and print nothing. The P key starts a
// looping sound through the page's OpenAL, in the context the frame made,
// and stops it the next time:
//
//   audio <playing|stopped>
#include <AL/al.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "frame/Application.h"
#include "frame/Error.h"
#include "frame/NativeBindings.h"
#include "frame/Window.h"

namespace {

EM_JS(int, jsFramesOnDemand, (), { return new URLSearchParams(location.search).get("frames") === "on-demand"; });

// Called where a throw needs unwinding, which goes through the callee's
// address: a script function has none, this plain one has.
[[gnu::noinline]] bool framesOnDemand() { return jsFramesOnDemand() != 0; }

class EventProbe : public Application {
public:
    void create(const Config& config) override {
        Application::create(config);
        onDemand_ = framesOnDemand();
        if (onDemand_) {
            setFrameMode(FRAME_MODE_ON_DEMAND);
        }
    }
    void init(RenderContext&) override {
        const Window& window = *windows.front();
        std::printf("ready %d %d\n", window.width, window.height);
    }
    void render(RenderContext&) override {
        if (onDemand_) {
            std::printf("frame %d\n", ++frames_);
        }
    }
    void onKeyDown(int keyCode, int modifier) override {
        key("down", keyCode, modifier);
        if (keyCode == keys::F) {
            requestFrame();
        } else if (keyCode == keys::T) {
            emscripten_set_timeout([](void* probe) { static_cast<EventProbe*>(probe)->requestFrame(); }, 0, this);
        } else if (keyCode == keys::P) {
            toggleSound();
        }
    }
    void onKeyUp(int keyCode, int modifier) override { key("up", keyCode, modifier); }
    void onMouseDown(double x, double y, int button) override { mouse("down", x, y, button); }
    void onMouseUp(double x, double y, int button) override { mouse("up", x, y, button); }
    void onMouseMove(double x, double y, int button) override { mouse("move", x, y, button); }
    void onMouseWheel(double x, double y) override { std::printf("wheel %g %g\n", x, y); }

private:
    // A second of silence, looped: what matters is that it plays.
    void toggleSound() {
        if (source_ == 0) {
            std::vector<short> silence(22050);
            alGenBuffers(1, &buffer_);
            alBufferData(buffer_, AL_FORMAT_MONO16, silence.data(), static_cast<ALsizei>(silence.size() * sizeof(short)),
                         22050);
            alGenSources(1, &source_);
            alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
            alSourcei(source_, AL_LOOPING, AL_TRUE);
        }
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            alSourceStop(source_);
        } else {
            alSourcePlay(source_);
        }
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        std::printf("audio %s\n", state == AL_PLAYING ? "playing" : "stopped");
    }
    static void key(const char* type, int keyCode, int modifier) {
        std::printf("key %s %d %d\n", type, keyCode, modifier);
    }
    static void mouse(const char* type, double x, double y, int button) {
        std::printf("mouse %s %d %g %g\n", type, button, x, y);
    }
    bool onDemand_ = false;
    ALuint buffer_ = 0;
    ALuint source_ = 0;
    int frames_ = 0;
};

int runProbe() {
    try {
        native::bindNativeOperations();
        EventProbe probe;
        probe.create(Config{{"width", 800}, {"height", 600}, {"resizable", true}, {"title", std::string("EventProbe")}});
        return probe.exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", errorText(error).c_str());
    }
    return 1;
}

}  // namespace

int main() { std::exit(runProbe()); }
