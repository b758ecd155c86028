// The page's console reports and the mark of its first shown frame.
//
// Script bodies keep to double-quoted strings and carry no comments: the C
// preprocessor reads them first.
#include "PageReports.h"

#include <emscripten.h>

#include "frame/RendererPlatform.h"

namespace {

EM_JS(void, jsReportUnknownContext, (const char* name), {
    console.warn("Unknown render context \"" + UTF8ToString(name) + "\" asked for; drawing with WebGL");
});

EM_JS(void, jsReportNoWebGL, (const char* reason), {
    console.warn("WebGL is not available (" + UTF8ToString(reason) + "); drawing on a 2D canvas instead");
});

EM_JS(void, jsMarkFirstFrame, (), { performance.mark("first-frame"); });

}  // namespace

namespace webpage {

void reportUnknownContext(const std::string& name) { jsReportUnknownContext(name.c_str()); }

void reportNoWebGL(const std::string& reason) {
    static bool reported = false;
    if (!reported) {
        reported = true;
        jsReportNoWebGL(reason.empty() ? "no reason given" : reason.c_str());
    }
}

}  // namespace webpage

// The first shown frame goes on the page's performance timeline
// ("first-frame"), once, whatever the context: start-up can be measured from
// outside without a cost to the page.
void rendererPlatform::frameShown() {
    static bool marked = false;
    if (!marked) {
        marked = true;
        jsMarkFirstFrame();
    }
}
