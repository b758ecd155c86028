// Script bodies keep to double-quoted strings and carry no comments: the C
// preprocessor reads them first.
#include "WebDOMRenderContext.h"

#include <emscripten.h>

#include <climits>

#include "frame/Error.h"
#include "frame/PageElements.h"
#include "frame/Window.h"

namespace {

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

// Called from the constructor and the destructor: see WebCanvasRenderContext.cpp.
[[gnu::noinline]] int openPageElement() { return jsOpenPageElement(); }
[[gnu::noinline]] void closePageElement(int id) { jsClosePageElement(id); }

}  // namespace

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
    jsAppendChild(element_, pageElements::elementOf(node));
}

void WebDOMRenderContext::follow(int, int) {
    applyStyle();
    jsFollowCanvas(element_);
}

void WebDOMRenderContext::applyStyle() { jsSetBackground(element_, style.backgroundColor.c_str()); }
