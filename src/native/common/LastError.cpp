#include <cstdio>

#include "NativeCommon.h"

namespace nativelayer {
namespace {

// Fixed storage: recording a failure must not itself fail for lack of memory.
char lastErrorText[512] = "";

}  // namespace

void recordError(const char* text) noexcept {
    std::snprintf(lastErrorText, sizeof lastErrorText, "%s", text != nullptr ? text : "");
}

const char* lastError() noexcept {
    return lastErrorText;
}

}  // namespace nativelayer

const char* native_get_last_error() {
    return nativelayer::lastError();
}
