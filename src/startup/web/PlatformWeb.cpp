// A page's console is its standard streams, and its fatal-error box is a
// dialog on the page (web/page.js).
#include <emscripten.h>

#include "startup/Platform.h"

namespace {
EM_JS(void, showErrorOnPage, (const char* text), { carveShowError(UTF8ToString(text)); });
}  // namespace

// Emscripten writes each line to the console as it ends; nothing to prepare.
void prepareStandardStreams() {}

void showFatalError(const std::string& text) { showErrorOnPage(text.c_str()); }
