// The page's drawing surfaces (WebPage.h), written in the page's script.
//
// Script bodies below keep to double-quoted strings and carry no comments:
// the C preprocessor reads them first.
#include "WebPage.h"

#include <emscripten.h>

#include <climits>

#include "Error.h"
#include "Window.h"

namespace {

EM_JS(int, jsCreateCanvasElement, (int width, int height), {
    if (typeof document === "undefined") return 0;
    var page = Module["carvePage"] || (Module["carvePage"] = {next: 1, elements: new Map()});
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    var ratio = window.devicePixelRatio || 1;
    canvas.style.display = "block";
    canvas.style.width = (width / ratio) + "px";
    canvas.style.height = (height / ratio) + "px";
    var id = page.next++;
    page.elements.set(id, canvas);
    return id;
});

EM_JS(void, jsPutPixels,
      (int id, const std::uint8_t* bytes, int bufferWidth, int bufferHeight, int offsetX, int offsetY, int width,
       int height),
      {
          var canvas = Module["carvePage"].elements.get(id);
          if (!canvas) return;
          var pixels = new Uint8ClampedArray(HEAPU8.buffer, bytes, bufferWidth * bufferHeight * 4);
          canvas.getContext("2d").putImageData(new ImageData(pixels, bufferWidth, bufferHeight), -offsetX, -offsetY,
                                               offsetX, offsetY, width, height);
      });

EM_JS(void, jsReleaseElement, (int id), {
    var page = Module["carvePage"];
    if (page) page.elements.delete(id);
});

EM_JS(int, jsRequestedContext, (), {
    if (typeof location === "undefined") return 0;
    var kind = new URLSearchParams(location.search).get("context");
    if (kind === "canvas") return 1;
    if (kind === "dom") return 2;
    if (kind !== null && kind !== "opengl" && kind !== "webgl")
        console.warn("Unknown render context \"" + kind + "\" asked for; drawing with WebGL");
    return 0;
});

EM_JS(void, jsReportNoWebGL, (const char* reason), {
    console.warn("WebGL is not available (" + UTF8ToString(reason) + "); drawing on a 2D canvas instead");
});

EM_JS(void, jsMarkFirstFrame, (), { performance.mark("first-frame"); });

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

EM_JS(int, jsOpenPageElement, (), {
    if (typeof document === "undefined") return 0;
    var canvas = document.querySelector("#canvas");
    if (!canvas) return 0;
    var element = document.createElement("div");
    element.style.position = "absolute";
    element.style.left = "0";
    element.style.top = "0";
    element.style.overflow = "hidden";
    element.style.pointerEvents = "none";
    element.style.width = canvas.style.width;
    element.style.height = canvas.style.height;
    canvas.after(element);
    var page = Module["carvePage"] || (Module["carvePage"] = {next: 1, elements: new Map()});
    var id = page.next++;
    page.elements.set(id, {element: element, canvas: canvas});
    return id;
});

EM_JS(void, jsFollowCanvas, (int id), {
    var surface = Module["carvePage"].elements.get(id);
    surface.element.style.width = surface.canvas.style.width;
    surface.element.style.height = surface.canvas.style.height;
});

EM_JS(void, jsSetBackground, (int id, const char* colour), {
    Module["carvePage"].elements.get(id).element.style.backgroundColor = UTF8ToString(colour);
});

EM_JS(void, jsAppendChild, (int id, int node), {
    var child = Module["carvePage"].elements.get(node);
    if (child instanceof Node) Module["carvePage"].elements.get(id).element.appendChild(child);
});

EM_JS(void, jsClosePageElement, (int id), {
    var page = Module["carvePage"];
    page.elements.get(id).element.remove();
    page.elements.delete(id);
});

// With C++ exceptions carried by the script, a call that may throw from where
// a throw needs unwinding (a constructor, a destructor) goes through a helper
// by the callee's address, and the page's script functions have none. So
// those calls come through these plain functions, kept out of line.
[[gnu::noinline]] int openPageCanvas() { return jsOpenPageCanvas(); }
[[gnu::noinline]] int openPageElement() { return jsOpenPageElement(); }
[[gnu::noinline]] void closePageElement(int id) { jsClosePageElement(id); }

}  // namespace

namespace webpage {

int createCanvasElement(int width, int height) { return jsCreateCanvasElement(width, height); }

void putPixels(int element, const std::uint8_t* buffer, int bufferWidth, int bufferHeight, int offsetX, int offsetY,
               int width, int height) {
    jsPutPixels(element, buffer, bufferWidth, bufferHeight, offsetX, offsetY, width, height);
}

[[gnu::noinline]] void releaseElement(int element) { jsReleaseElement(element); }

RenderContextType requestedContextType() {
    switch (jsRequestedContext()) {
        case 1: return RenderContextType::CANVAS;
        case 2: return RenderContextType::DOM;
        default: return RenderContextType::OPENGL;
    }
}

void reportNoWebGL(const std::string& reason) {
    static bool reported = false;
    if (!reported) {
        reported = true;
        jsReportNoWebGL(reason.empty() ? "no reason given" : reason.c_str());
    }
}

void markFirstFrame() {
    static bool marked = false;
    if (!marked) {
        marked = true;
        jsMarkFirstFrame();
    }
}

}  // namespace webpage

WebCanvasRenderContext::WebCanvasRenderContext() : element_(openPageCanvas()) {
    if (element_ == 0) {
        throw Error("Could not create renderer: the page has no canvas that gives a 2D drawing context");
    }
    // Before every other listener: what they draw on the resized canvas comes on top.
    Window::onWindowResize.add({this, &WebCanvasRenderContext::redraw}, false, INT_MAX);
}

WebCanvasRenderContext::~WebCanvasRenderContext() {
    Window::onWindowResize.remove({this, &WebCanvasRenderContext::redraw});
    webpage::releaseElement(element_);
}

void WebCanvasRenderContext::fillRect(double x, double y, double width, double height) {
    jsFill(element_, fillStyle.c_str(), x, y, width, height);
}

void WebCanvasRenderContext::drawImage(const void* image, double x, double y, double width, double height) {
    jsDrawImage(element_, webpage::elementOf(image), x, y, width, height);
}

void WebCanvasRenderContext::redraw(int, int) { jsRedraw(element_); }

WebDOMRenderContext::WebDOMRenderContext() : element_(openPageElement()) {
    if (element_ == 0) {
        throw Error("Could not create renderer: the page has no canvas to lay an element over");
    }
    Window::onWindowResize.add({this, &WebDOMRenderContext::follow}, false, INT_MAX);
}

WebDOMRenderContext::~WebDOMRenderContext() {
    Window::onWindowResize.remove({this, &WebDOMRenderContext::follow});
    closePageElement(element_);
}

void WebDOMRenderContext::appendChild(const void* node) {
    applyStyle();
    jsAppendChild(element_, webpage::elementOf(node));
}

void WebDOMRenderContext::follow(int, int) {
    applyStyle();
    jsFollowCanvas(element_);
}

void WebDOMRenderContext::applyStyle() { jsSetBackground(element_, style.backgroundColor.c_str()); }
