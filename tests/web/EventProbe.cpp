// A page that prints every key and mouse record the native module hands the
// program, one console line each, so a browser test can press keys and click
// on the real page and compare what arrives with what the desktop gives.
//
//   ready <drawing-buffer width> <height>      once the window draws
//   key <down|up> <keyCode> <modifier>
//   mouse <down|up|move> <button> <x> <y>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "frame/Application.h"
#include "frame/Error.h"
#include "frame/NativeBindings.h"
#include "frame/Window.h"

namespace {

class EventProbe : public Application {
public:
    void init(RenderContext&) override {
        const Window& window = *windows.front();
        std::printf("ready %d %d\n", window.width, window.height);
    }
    void onKeyDown(int keyCode, int modifier) override { key("down", keyCode, modifier); }
    void onKeyUp(int keyCode, int modifier) override { key("up", keyCode, modifier); }
    void onMouseDown(double x, double y, int button) override { mouse("down", x, y, button); }
    void onMouseUp(double x, double y, int button) override { mouse("up", x, y, button); }
    void onMouseMove(double x, double y, int button) override { mouse("move", x, y, button); }

private:
    static void key(const char* type, int keyCode, int modifier) {
        std::printf("key %s %d %d\n", type, keyCode, modifier);
    }
    static void mouse(const char* type, double x, double y, int button) {
        std::printf("mouse %s %d %g %g\n", type, button, x, y);
    }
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
