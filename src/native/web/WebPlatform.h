// What the web backend's hooks and its event translation share.
//
// The page is the window: its canvas is the client area, drawn through a
// WebGL 1.0 context. Sizes the program asks for are CSS pixels; the canvas's
// drawing buffer holds CSS size x devicePixelRatio pixels, so one texel lands
// on one device pixel, and every size and position reported back is in
// drawing-buffer pixels.
#pragma once

#include <emscripten/html5.h>

#include <functional>

#include "NativeCore.h"

struct nativelayer::PlatformWindow {
    // The page's canvas; the shell page gives it this id.
    static constexpr const char* CANVAS = "#canvas";
    // A resizable window follows the browser's viewport once it changes.
    bool followsViewport = false;
    // The canvas's CSS size out of full screen, and the viewport it was last
    // placed in out of full screen: the one full screen changes and gives back.
    double cssWidth = 0;
    double cssHeight = 0;
    double viewportWidth = 0;
    double viewportHeight = 0;
    // Whether the canvas was the page's full-screen element when last placed.
    bool fullscreen = false;
};

struct nativelayer::PlatformContext {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
};

namespace nativelayer::web {

// The canvas's size in CSS pixels, and its drawing buffer made to match it.
void setCanvasSize(double cssWidth, double cssHeight);
void drawingBufferSize(int& width, int& height);

// Sizes the window's canvas for where it is now (full screen, the viewport,
// the pixel ratio) and reports a new drawing-buffer size to the program.
void placeCanvas(Window& window);

// Browser events come between updates; they wait here as core calls and are
// made by handleEvent, inside an update, as a desktop platform's queue would.
void postEvent(std::function<void()> event);

// Starts and stops listening to the page for the window's events.
void listenToPage(Window& window);
void stopListening();

// Starts and stops listening for the loss and return of the renderer's WebGL context.
void listenToContext(Renderer& renderer);
void stopListeningToContext();

}  // namespace nativelayer::web
