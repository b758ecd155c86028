#pragma once

#include "frame/DOMRenderContext.h"

// A DOM context over a <div> laid over the page canvas at the page's top-left,
// the canvas's CSS size. It lets the pointer through (pointer-events: none),
// so the canvas under it still gets the mouse and touches, at the same
// coordinates. The style is applied whenever the element is touched: on
// appendChild and on every window resize.
class WebDOMRenderContext : public DOMRenderContext {
public:
    // Throws Error when the page has no canvas to lay the element over.
    WebDOMRenderContext();
    ~WebDOMRenderContext() override;
    WebDOMRenderContext(const WebDOMRenderContext&) = delete;
    WebDOMRenderContext& operator=(const WebDOMRenderContext&) = delete;

    void appendChild(const void* node) override;

    // Its entry in the page's element table (frame/PageElements.h).
    int element() const { return element_; }

private:
    void follow(int width, int height);
    void applyStyle();
    int element_ = 0;
};
