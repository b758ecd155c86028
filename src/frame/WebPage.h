// The page's own drawing surfaces on a web build: canvas elements made for
// images, the page canvas's 2D drawing context and a page element to draw
// into. The page's script keeps them in a table (Module.carvePage.elements);
// the program knows each by its number there, handed around as a pointer-sized
// handle (Image::get_src()). Number 0 is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CanvasRenderContext.h"
#include "DOMRenderContext.h"
#include "RenderContext.h"

namespace webpage {

inline const void* handleOf(int element) {
    return reinterpret_cast<const void*>(static_cast<std::intptr_t>(element));
}
inline int elementOf(const void* handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

// A new canvas element of width x height pixels, shown at a CSS size of that
// over devicePixelRatio so that one pixel lands on one device pixel. 0 where
// the script has no document to make one in (node).
int createCanvasElement(int width, int height);

// Puts the width x height pixels at (offsetX, offsetY) of a buffer of RGBA
// rows, bufferWidth x bufferHeight, into the element at its top-left, with one
// putImageData.
void putPixels(int element, const std::uint8_t* buffer, int bufferWidth, int bufferHeight, int offsetX, int offsetY,
               int width, int height);

// Drops the table's hold on the element; the page keeps it where it was put.
void releaseElement(int element);

// The kind of render context the page's address asks for with
// `?context=canvas` or `?context=dom`; OPENGL otherwise.
RenderContextType requestedContextType();

// Says once on the console that WebGL could not be had and a 2D canvas is
// drawn instead.
void reportNoWebGL(const std::string& reason);

// Marks the page's first shown frame on its performance timeline
// ("first-frame"), once, whatever the context: start-up can be measured
// from outside without a cost to the page.
void markFirstFrame();

}  // namespace webpage

// A CANVAS context over the page canvas's 2D drawing context. Sizes are
// drawing-buffer pixels, as the window's are. Resizing a canvas clears it and
// the application draws only when it wants to, so the context keeps what it
// drew since the last opaque fill of the whole canvas and draws it again,
// first of all listeners, whenever the window is resized.
class WebCanvasRenderContext : public CanvasRenderContext {
public:
    // Throws Error when the page canvas gives no 2D context (it holds another kind).
    WebCanvasRenderContext();
    ~WebCanvasRenderContext() override;
    WebCanvasRenderContext(const WebCanvasRenderContext&) = delete;
    WebCanvasRenderContext& operator=(const WebCanvasRenderContext&) = delete;

    void fillRect(double x, double y, double width, double height) override;
    void drawImage(const void* image, double x, double y, double width, double height) override;

    int element() const { return element_; }

private:
    void redraw(int width, int height);
    int element_ = 0;
};

// A DOM context over a <div> laid over the page canvas at the page's top-left,
// the canvas's CSS size. It lets the pointer through (pointer-events: none),
// so the canvas under it still gets the mouse and touches, at the same
// coordinates. The style is applied whenever the element is touched: on
// appendChild and on every window resize.
class WebDOMRenderContext : public DOMRenderContext {
public:
    WebDOMRenderContext();
    ~WebDOMRenderContext() override;
    WebDOMRenderContext(const WebDOMRenderContext&) = delete;
    WebDOMRenderContext& operator=(const WebDOMRenderContext&) = delete;

    void appendChild(const void* node) override;

    int element() const { return element_; }

private:
    void follow(int width, int height);
    void applyStyle();
    int element_ = 0;
};
