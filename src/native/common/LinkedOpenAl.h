// OpenAL's device and context calls for a backend that links an OpenAL
// library itself (OpenAL Soft on Linux, Emscripten's over Web Audio).
#pragma once

#include <AL/alc.h>

#include "NativeCore.h"

namespace nativelayer::linkedopenal {

inline ALCdevice* asDevice(void* handle) { return static_cast<ALCdevice*>(handle); }
inline ALCcontext* asContext(void* handle) { return static_cast<ALCcontext*>(handle); }

inline const AudioFunctions FUNCTIONS = {
    [](const char* name) -> void* { return alcOpenDevice(name); },
    [](void* device, const int* attributes) -> void* { return alcCreateContext(asDevice(device), attributes); },
    [](void* context) { return alcMakeContextCurrent(asContext(context)) == ALC_TRUE; },
    [](void* context) { alcProcessContext(asContext(context)); },
    []() -> void* { return alcGetCurrentContext(); },
    [](void* context) -> void* { return alcGetContextsDevice(asContext(context)); },
    [](void* context) { alcDestroyContext(asContext(context)); },
    [](void* device) { return alcCloseDevice(asDevice(device)) == ALC_TRUE; },
};

}  // namespace nativelayer::linkedopenal
