// The render context a page draws with: what its address asks for, among the
// kinds it can make, and a 2D canvas where the browser gives no WebGL.
//
// Script bodies keep to double-quoted strings and carry no comments: the C
// preprocessor reads them first.
#include <emscripten.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PageReports.h"
#include "WebCanvasRenderContext.h"
#include "WebDOMRenderContext.h"
#include "frame/RendererPlatform.h"

namespace {

// Writes the address's `context` parameter into out as UTF-8 (cut short to
// capacity) and gives its full length in bytes; -1 when there is none.
EM_JS(int, jsAddressContextName, (char* out, int capacity), {
    if (typeof location === "undefined") return -1;
    var name = new URLSearchParams(location.search).get("context");
    if (name === null) return -1;
    stringToUTF8(name, out, capacity);
    return lengthBytesUTF8(name);
});

// A script function has no address to be called through where a throw needs
// unwinding (here, the buffer's), so it is called from this plain one.
[[gnu::noinline]] int addressContextName(char* out, int capacity) { return jsAddressContextName(out, capacity); }

std::optional<std::string> addressContextName() {
    std::vector<char> text(32);
    int length = addressContextName(text.data(), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) >= text.size()) {
        text.resize(static_cast<std::size_t>(length) + 1);
        length = addressContextName(text.data(), static_cast<int>(text.size()));
    }
    return std::string(text.data(), static_cast<std::size_t>(length));
}

bool pageMakes(RenderContextType kind) {
    return kind == RenderContextType::OPENGL || kind == RenderContextType::CANVAS || kind == RenderContextType::DOM;
}

}  // namespace

namespace rendererPlatform {

RenderContextType requestedContextType() {
    const std::optional<std::string> name = addressContextName();
    // WebGL is the page's OpenGL, so it answers to either name.
    if (!name || *name == "webgl") return RenderContextType::OPENGL;
    const std::optional<RenderContextType> kind = renderContextTypeNamed(*name);
    if (kind && pageMakes(*kind)) return *kind;
    webpage::reportUnknownContext(*name);
    return RenderContextType::OPENGL;
}

std::optional<RenderContextType> contextTypeWithoutOpenGL(const std::string& reason) {
    webpage::reportNoWebGL(reason);
    return RenderContextType::CANVAS;
}

std::optional<RenderContext> makeContext(RenderContextType kind) {
    switch (kind) {
        case RenderContextType::CANVAS: return RenderContext::canvas(std::make_shared<WebCanvasRenderContext>());
        case RenderContextType::DOM: return RenderContext::dom(std::make_shared<WebDOMRenderContext>());
        default: return std::nullopt;
    }
}

}  // namespace rendererPlatform
