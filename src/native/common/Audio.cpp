// The `native_alc_` operations over the platform's OpenAL library. With no
// library or no audio device the program still runs: opening gives no
// device, and every later operation on "no device" or "no context" answers
// nullptr or 0 without touching OpenAL. Nor does anything reach OpenAL while
// no device is open: an opening given up may still be stuck inside it.
#include <cstdio>

#include "NativeCore.h"

namespace {

const nativelayer::AudioFunctions* openAl() {
    static const nativelayer::AudioFunctions* functions = nativelayer::platform::audio();
    return functions;
}

int openDevices = 0;

// OpenAL, for calls that need an open device to mean anything.
const nativelayer::AudioFunctions* openAlWithDevice() {
    return openDevices > 0 ? openAl() : nullptr;
}

// The backends keep the audio libraries' own complaints quiet unless asked; this says it once instead.
void tellRunningSilent() {
    static bool told = false;
    if (!told) {
        told = true;
        std::fputs("no audio device; running silent\n", stderr);
    }
}

}  // namespace

NativeHandle native_alc_open_device(const char* deviceName) {
    const auto* al = openAl();
    if (al == nullptr) {
        return nullptr;
    }
    NativeHandle device = al->openDevice(deviceName);
    if (device == nullptr) {
        tellRunningSilent();
    } else {
        ++openDevices;
    }
    return device;
}

NativeHandle native_alc_create_context(NativeHandle device, const int* attributes) {
    const auto* al = openAl();
    return al != nullptr && device != nullptr ? al->createContext(device, attributes) : nullptr;
}

int native_alc_make_context_current(NativeHandle context) {
    const auto* al = openAl();
    if (al == nullptr) {
        return 0;
    }
    // A null context is allowed: it makes no context current, as none is without a device.
    if (openDevices == 0) {
        return context == nullptr ? 1 : 0;
    }
    return al->makeContextCurrent(context) ? 1 : 0;
}

void native_alc_process_context(NativeHandle context) {
    if (const auto* al = openAl(); al != nullptr && context != nullptr) {
        al->processContext(context);
    }
}

NativeHandle native_alc_get_current_context() {
    const auto* al = openAlWithDevice();
    return al != nullptr ? al->getCurrentContext() : nullptr;
}

NativeHandle native_alc_get_contexts_device(NativeHandle context) {
    const auto* al = openAl();
    return al != nullptr && context != nullptr ? al->getContextsDevice(context) : nullptr;
}

void native_alc_destroy_context(NativeHandle context) {
    if (const auto* al = openAl(); al != nullptr && context != nullptr) {
        al->destroyContext(context);
    }
}

int native_alc_close_device(NativeHandle device) {
    const auto* al = openAlWithDevice();
    if (al == nullptr || device == nullptr || !al->closeDevice(device)) {
        return 0;
    }
    --openDevices;
    return 1;
}
