#pragma once

#include "frame/CanvasRenderContext.h"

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

    // Its entry in the page's element table (frame/PageElements.h).
    int element() const { return element_; }

private:
    void redraw(int width, int height);
    int element_ = 0;
};
