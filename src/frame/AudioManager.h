#pragma once

#include "native/NativeApi.h"

// The OpenAL device and context of the process. Each step is skipped when the
// one before gave nothing, so a machine without audio runs silently.
class AudioManager {
public:
    // With no context given, opens the default device and creates one on it.
    static void init(NativeHandle context = nullptr);
    // Releases the current context and its device, if there is one.
    static void shutdown();
};
