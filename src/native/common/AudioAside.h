// Opening an audio device takes as long as the sound system takes to answer:
// a sound server that accepts a connection and never replies holds the caller
// for half a minute. Nothing the user sees may wait on that, so desktop
// backends open the device on a thread of its own and give it up after a
// short while; the program then runs silent.
#pragma once

#include <chrono>

#include "NativeCore.h"

namespace nativelayer {

// Long enough for any sound system that answers at all.
inline constexpr std::chrono::milliseconds AUDIO_OPEN_LIMIT{1000};

// The device library.openDevice(name) gives within limit, or nullptr. One that
// comes later is closed as it arrives, so nothing holds the sound card. The
// opening thread may outlive the call: library must live as long as the process.
void* openDeviceAside(const AudioFunctions& library, const char* name,
                      std::chrono::milliseconds limit = AUDIO_OPEN_LIMIT);

// The library's calls, with its devices opened aside.
template <const AudioFunctions& library>
AudioFunctions openingDevicesAside() {
    AudioFunctions aside = library;
    aside.openDevice = [](const char* name) { return openDeviceAside(library, name); };
    return aside;
}

}  // namespace nativelayer
