// The platform hooks over the browser: the page's canvas, WebGL 1.0 and
// Emscripten's OpenAL over Web Audio.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "LinkedOpenAl.h"
#include "WebPlatform.h"

// The page's bindings (module-bindings.js): the context's audio timer runs
// only while a source plays; the viewport's size; full screen asked for, left
// and seen.
extern "C" void carve_audio_timer_while_playing(void* context);
extern "C" void carve_viewport_size(double* width, double* height);
extern "C" int carve_request_fullscreen(const char* selector);
extern "C" void carve_exit_fullscreen();
extern "C" int carve_is_fullscreen(const char* selector);

namespace nativelayer::web {
namespace {

EmscriptenWebGLContextAttributes contextAttributes(int flags) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = (flags & WINDOW_FLAG_DEPTH_BUFFER) != 0 ? EM_TRUE : EM_FALSE;
    attributes.stencil = (flags & WINDOW_FLAG_STENCIL_BUFFER) != 0 ? EM_TRUE : EM_FALSE;
    attributes.antialias = (flags & WINDOW_FLAG_HW_AA) != 0 ? EM_TRUE : EM_FALSE;
    // Extensions are the program's to ask for, as on the desktop.
    attributes.enableExtensionsByDefault = EM_FALSE;
    return attributes;
}

bool canvasExists() {
    double width = 0;
    double height = 0;
    return emscripten_get_element_css_size(PlatformWindow::CANVAS, &width, &height) == EMSCRIPTEN_RESULT_SUCCESS;
}

// The drawing buffer for a canvas shown at this CSS size, one pixel per
// device pixel. Setting a canvas's drawing-buffer size clears it, even to the
// size it has; a program drawing on the canvas in 2D draws only when it wants
// to, so a buffer whose size stays is left alone.
void fitDrawingBuffer(double cssWidth, double cssHeight) {
    double ratio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(std::lround(cssWidth * ratio));
    const int height = static_cast<int>(std::lround(cssHeight * ratio));
    int oldWidth = 0;
    int oldHeight = 0;
    drawingBufferSize(oldWidth, oldHeight);
    if (width != oldWidth || height != oldHeight) {
        emscripten_set_canvas_element_size(PlatformWindow::CANVAS, width, height);
    }
}

}  // namespace

void setCanvasSize(double cssWidth, double cssHeight) {
    emscripten_set_element_css_size(PlatformWindow::CANVAS, cssWidth, cssHeight);
    fitDrawingBuffer(cssWidth, cssHeight);
}

void drawingBufferSize(int& width, int& height) {
    emscripten_get_canvas_element_size(PlatformWindow::CANVAS, &width, &height);
}

// In full screen the browser's own style stretches the canvas over the
// screen, whatever its size out of it, so the buffer follows the size it is
// shown at and the windowed size stays set for the way back. Entering and
// leaving full screen change the viewport and back: only a viewport that
// changes otherwise is one a resizable window follows.
void placeCanvas(Window& window) {
    PlatformWindow& record = *window.platform;
    if (carve_is_fullscreen(PlatformWindow::CANVAS) != 0) {
        record.fullscreen = true;
        double shownWidth = 0;
        double shownHeight = 0;
        emscripten_get_element_css_size(PlatformWindow::CANVAS, &shownWidth, &shownHeight);
        fitDrawingBuffer(shownWidth, shownHeight);
    } else {
        double viewportWidth = 0;
        double viewportHeight = 0;
        carve_viewport_size(&viewportWidth, &viewportHeight);
        const bool viewportChanged = viewportWidth != record.viewportWidth || viewportHeight != record.viewportHeight;
        if (record.followsViewport && viewportChanged && !record.fullscreen) {
            record.cssWidth = viewportWidth;
            record.cssHeight = viewportHeight;
        }
        record.fullscreen = false;
        record.viewportWidth = viewportWidth;
        record.viewportHeight = viewportHeight;
        setCanvasSize(record.cssWidth, record.cssHeight);
    }
    int width = 0;
    int height = 0;
    drawingBufferSize(width, height);
    if (width != window.width || height != window.height) {
        events::windowResized(window, width, height);
    }
}

}  // namespace nativelayer::web

namespace nativelayer::platform {

using namespace web;

bool init() {
    return true;
}

void terminate() {
    stopListening();
}

// The browser's own loop runs between updates; nothing here may block it.
void waitEvents(int) {}

// The browser calls for each update on an animation frame of its own, so no
// update comes early for a frame: every one may run the frame.
int refreshRate(const Window*) {
    return 1000;
}

bool createWindow(Window& window, const char* title) {
    if (!canvasExists()) {
        return fail("the page has no canvas element with id \"canvas\"");
    }
    window.platform = new PlatformWindow{};
    PlatformWindow& record = *window.platform;
    record.followsViewport = (window.flags & WINDOW_FLAG_RESIZABLE) != 0;
    emscripten_set_window_title(title);
    // A canvas wider or taller than the viewport (a phone's) would widen the
    // page and make it scroll: it gets what the viewport has in that direction.
    carve_viewport_size(&record.viewportWidth, &record.viewportHeight);
    record.cssWidth = record.viewportWidth > 0 ? std::min<double>(window.width, record.viewportWidth) : window.width;
    record.cssHeight =
        record.viewportHeight > 0 ? std::min<double>(window.height, record.viewportHeight) : window.height;
    setCanvasSize(record.cssWidth, record.cssHeight);
    listenToPage(window);
    return true;
}

void destroyWindow(Window& window) {
    stopListening();
    if (window.platform->fullscreen) {
        carve_exit_fullscreen();
    }
    // A closed window leaves the page empty, as a closed desktop window leaves the screen.
    emscripten_set_canvas_element_size(PlatformWindow::CANVAS, 0, 0);
    delete window.platform;
}

// The canvas as the page's full-screen element. The browser grants it only
// in answer to the user (a key, a click, a tap: the program asks from the
// input's own task) and says later whether it did: the change comes as an
// event (placeCanvas), a refusal on standard error.
bool setFullscreen(Window&, bool fullscreen) {
    if (!fullscreen) {
        carve_exit_fullscreen();
        return true;
    }
    switch (carve_request_fullscreen(PlatformWindow::CANVAS)) {
    case 0:
        return true;
    case 1:
        return fail("the browser offers this page no full screen");
    default:
        return fail("the browser grants full screen only in answer to a key, a click or a tap");
    }
}

bool windowFullscreen(const Window&) {
    return carve_is_fullscreen(PlatformWindow::CANVAS) != 0;
}

bool windowVisible(const Window&) {
    EmscriptenVisibilityChangeEvent status;
    return emscripten_get_visibility_status(&status) != EMSCRIPTEN_RESULT_SUCCESS || status.hidden == EM_FALSE;
}

void windowBounds(const Window& window, int& x, int& y, int& width, int& height) {
    double ratio = emscripten_get_device_pixel_ratio();
    x = static_cast<int>(std::lround(window.x * ratio));
    y = static_cast<int>(std::lround(window.y * ratio));
    drawingBufferSize(width, height);
}

// The canvas is placed on the page in CSS pixels, as it was sized.
void moveWindow(Window& window, int x, int y) {
    char script[160];
    std::snprintf(script, sizeof script,
                  "(function(c){if(c){c.style.position='absolute';c.style.left='%dpx';c.style.top='%dpx';}})"
                  "(document.querySelector('%s'))",
                  x, y, PlatformWindow::CANVAS);
    emscripten_run_script(script);
    postEvent([&window, x, y] {
        double ratio = emscripten_get_device_pixel_ratio();
        events::windowMoved(window, static_cast<int>(std::lround(x * ratio)), static_cast<int>(std::lround(y * ratio)));
    });
}

// In full screen the size is kept for the way back.
void resizeWindow(Window& window, int width, int height) {
    window.platform->cssWidth = width;
    window.platform->cssHeight = height;
    if (!window.platform->fullscreen) {
        setCanvasSize(width, height);
    }
    int pixelWidth = 0;
    int pixelHeight = 0;
    drawingBufferSize(pixelWidth, pixelHeight);
    events::windowResized(window, pixelWidth, pixelHeight);
}

bool createContext(Renderer& renderer) {
    EmscriptenWebGLContextAttributes attributes = contextAttributes(renderer.window->flags);
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(PlatformWindow::CANVAS, &attributes);
    if (context <= 0) {
        return fail("the browser gave no WebGL 1.0 context (error %d)", static_cast<int>(context));
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        return fail("the WebGL context could not be made current");
    }
    renderer.context = new PlatformContext{context};
    listenToContext(renderer);
    return true;
}

void destroyContext(Renderer& renderer) {
    stopListeningToContext();
    emscripten_webgl_destroy_context(renderer.context->context);
    delete renderer.context;
}

void makeCurrent(Renderer& renderer) {
    if (emscripten_webgl_get_current_context() != renderer.context->context) {
        emscripten_webgl_make_context_current(renderer.context->context);
    }
}

// The browser shows what was drawn once the animation frame ends.
bool swapBuffers(Renderer&) {
    return true;
}

// The browser paces animation frames to the display whatever is asked.
bool setVsync(Renderer&, bool) {
    return true;
}

void* glProc(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

bool hasCurrentContext() {
    return emscripten_webgl_get_current_context() != 0;
}

// Emscripten's OpenAL, with no timer running for a context while nothing plays.
const AudioFunctions* audio() {
    static const AudioFunctions functions = [] {
        AudioFunctions linked = linkedopenal::FUNCTIONS;
        linked.createContext = [](void* device, const int* attributes) {
            void* context = linkedopenal::FUNCTIONS.createContext(device, attributes);
            if (context != nullptr) {
                carve_audio_timer_while_playing(context);
            }
            return context;
        };
        return linked;
    }();
    return &functions;
}

}  // namespace nativelayer::platform
