// Script bodies keep to double-quoted strings and carry no comments: the C
// preprocessor reads them first.
#include "WebCanvasRenderContext.h"

#include <emscripten.h>

#include <climits>

#include "frame/Error.h"
#include "frame/PageElements.h"
#include "frame/Window.h"

namespace {

EM_JS(int, jsOpenPageCanvas, (), {
    if (typeof document === "undefined") return 0;
    var canvas = document.querySelector("#canvas");
    var context = canvas ? canvas.getContext("2d") : null;
    if (!context) return 0;
    var page = Module["carvePage"] || (Module["carvePage"] = {next: 1, elements: new Map()});
    var id = page.next++;
    page.elements.set(id, {canvas: canvas, context: context, drawn: []});
    return id;
});

EM_JS(void, jsFill, (int id, const char* style, double x, double y, double width, double height), {
    var surface = Module["carvePage"].elements.get(id);
    var context = surface.context;
    context.fillStyle = UTF8ToString(style);
    context.fillRect(x, y, width, height);
    var applied = context.fillStyle;
    var whole = x <= 0 && y <= 0 && x + width >= surface.canvas.width && y + height >= surface.canvas.height;
    if (whole && applied.charAt(0) === "#" && applied.length === 7) surface.drawn.length = 0;
    surface.drawn.push({style: applied, x: x, y: y, width: width, height: height});
});

EM_JS(void, jsDrawImage, (int id, int image, double x, double y, double width, double height), {
    var surface = Module["carvePage"].elements.get(id);
    var source = Module["carvePage"].elements.get(image);
    if (!(source instanceof HTMLCanvasElement) || source.width === 0 || source.height === 0) return;
    surface.context.drawImage(source, x, y, width, height);
    surface.drawn.push({image: source, x: x, y: y, width: width, height: height});
});

EM_JS(void, jsRedraw, (int id), {
    var surface = Module["carvePage"].elements.get(id);
    var context = surface.context;
    surface.drawn.forEach(function(step) {
        if (step.image) {
            if (step.image.width > 0 && step.image.height > 0)
                context.drawImage(step.image, step.x, step.y, step.width, step.height);
        } else {
            context.fillStyle = step.style;
            context.fillRect(step.x, step.y, step.width, step.height);
        }
    });
});

// With C++ exceptions carried by the script, a call that may throw from where
// a throw needs unwinding (a constructor, a destructor) goes through a helper
// by the callee's address, and the page's script functions have none. So
// those calls come through plain functions, kept out of line.
[[gnu::noinline]] int openPageCanvas() { return jsOpenPageCanvas(); }

}  // namespace

WebCanvasRenderContext::WebCanvasRenderContext() : element_(openPageCanvas()) {
    if (element_ == 0) {
        throw Error("Could not create renderer: the page has no canvas that gives a 2D drawing context");
    }
    // Before every other listener: what they draw on the resized canvas comes on top.
    Window::onWindowResize.add({this, &WebCanvasRenderContext::redraw}, false, INT_MAX);
}

WebCanvasRenderContext::~WebCanvasRenderContext() {
    Window::onWindowResize.remove({this, &WebCanvasRenderContext::redraw});
    pageElements::release(element_);
}

void WebCanvasRenderContext::fillRect(double x, double y, double width, double height) {
    jsFill(element_, fillStyle.c_str(), x, y, width, height);
}

void WebCanvasRenderContext::drawImage(const void* image, double x, double y, double width, double height) {
    jsDrawImage(element_, pageElements::elementOf(image), x, y, width, height);
}

void WebCanvasRenderContext::redraw(int, int) { jsRedraw(element_); }
