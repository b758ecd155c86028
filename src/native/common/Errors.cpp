#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "NativeCore.h"

namespace nativelayer {
namespace {

// Fixed storage: recording a failure must not itself fail for lack of memory.
char lastErrorText[512] = "";

}  // namespace

Failure fail(const char* format, ...) noexcept {
    // Formatted aside first: the arguments may include the last error itself.
    char text[sizeof lastErrorText];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::memcpy(lastErrorText, text, sizeof text);
    return {};
}

const char* lastError() noexcept {
    return lastErrorText;
}

}  // namespace nativelayer

const char* native_get_last_error() {
    return nativelayer::lastError();
}
