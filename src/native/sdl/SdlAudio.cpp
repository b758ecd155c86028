// The `native_alc_` operations over OpenAL Soft. With no audio device the
// program still runs: opening gives no device, and every later operation on
// "no device" or "no context" answers nullptr or 0 without touching OpenAL.
#include <alc.h>

#include "SdlModule.h"

namespace {

ALCdevice* asDevice(NativeHandle handle) { return static_cast<ALCdevice*>(handle); }
ALCcontext* asContext(NativeHandle handle) { return static_cast<ALCcontext*>(handle); }

}  // namespace

NativeHandle native_alc_open_device(const char* deviceName) {
    return alcOpenDevice(deviceName);
}

NativeHandle native_alc_create_context(NativeHandle device, const int* attributes) {
    if (device == nullptr) {
        return nullptr;
    }
    return alcCreateContext(asDevice(device), attributes);
}

int native_alc_make_context_current(NativeHandle context) {
    // A null context is allowed: it makes no context current.
    return alcMakeContextCurrent(asContext(context)) == ALC_TRUE ? 1 : 0;
}

void native_alc_process_context(NativeHandle context) {
    if (context != nullptr) {
        alcProcessContext(asContext(context));
    }
}

NativeHandle native_alc_get_current_context() {
    return alcGetCurrentContext();
}

NativeHandle native_alc_get_contexts_device(NativeHandle context) {
    if (context == nullptr) {
        return nullptr;
    }
    return alcGetContextsDevice(asContext(context));
}

void native_alc_destroy_context(NativeHandle context) {
    if (context != nullptr) {
        alcDestroyContext(asContext(context));
    }
}

int native_alc_close_device(NativeHandle device) {
    if (device == nullptr) {
        return 0;
    }
    return alcCloseDevice(asDevice(device)) == ALC_TRUE ? 1 : 0;
}
