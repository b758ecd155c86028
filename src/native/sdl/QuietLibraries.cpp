// The libraries below the backend print their own diagnostics on stderr even
// where the program copes: no sound card.
#include <dlfcn.h>

#include <cstdlib>

#include "SdlPlatform.h"

namespace nativelayer::sdl {
namespace {

// ALSA's error handler type, declared here so the module needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    // OpenAL Soft's ALSA backend shares this library, so the handler reaches its calls too.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        setHandler(ignoreAlsaError);
    }
}

}  // namespace

void quietAudioLibraries() noexcept {
    const char* asked = std::getenv("ALSOFT_LOGLEVEL");
    if (asked == nullptr) {
        // OpenAL Soft reads its log level from the environment only, on first use.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
    } else if (std::strtol(asked, nullptr, 0) > 0) {
        // Whoever asks for OpenAL Soft's messages is looking into the libraries beneath it as well.
        return;
    }
    quietAlsa();
    // libpulse prints its errors (a home it may not write to, no file descriptor
    // to spare) whatever its level; its own switch sends them to the system log.
    if (std::getenv("PULSE_LOG") == nullptr) {
        setenv("PULSE_LOG_SYSLOG", "1", 0);
    }
}

}  // namespace nativelayer::sdl
