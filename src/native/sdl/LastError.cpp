#include "SdlModule.h"

namespace nativelayer {
namespace {

// Fixed storage: recording a failure must not itself fail for lack of memory.
char lastErrorText[512] = "";

}  // namespace

void recordError(const char* text) noexcept {
    SDL_strlcpy(lastErrorText, text != nullptr ? text : "", sizeof lastErrorText);
}

void recordSdlError() noexcept {
    const char* text = SDL_GetError();
    recordError(text != nullptr && *text != '\0' ? text : "unknown SDL failure");
}

const char* lastError() noexcept {
    return lastErrorText;
}

}  // namespace nativelayer

const char* native_get_last_error() {
    return nativelayer::lastError();
}
