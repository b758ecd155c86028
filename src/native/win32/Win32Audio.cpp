// OpenAL on Windows: a library found at run time, beside the program or in
// the system directory, never in the working directory. Without one the
// program runs silent.
#include <cstring>

#include "AudioAside.h"
#include "Win32Platform.h"

namespace nativelayer::win32 {
namespace {

// OpenAL's entry points use the C calling convention on Windows too.
struct OpenAlLibrary {
    void* (*alcOpenDevice)(const char*) = nullptr;
    void* (*alcCreateContext)(void*, const int*) = nullptr;
    char (*alcMakeContextCurrent)(void*) = nullptr;
    void (*alcProcessContext)(void*) = nullptr;
    void* (*alcGetCurrentContext)() = nullptr;
    void* (*alcGetContextsDevice)(void*) = nullptr;
    void (*alcDestroyContext)(void*) = nullptr;
    char (*alcCloseDevice)(void*) = nullptr;
};

OpenAlLibrary al;

template <typename Function>
bool bind(HMODULE library, const char* name, Function& target) {
    FARPROC address = GetProcAddress(library, name);
    std::memcpy(&target, &address, sizeof address);
    return address != nullptr;
}

bool bindAll(HMODULE library, OpenAlLibrary& functions) {
    return bind(library, "alcOpenDevice", functions.alcOpenDevice) &&
           bind(library, "alcCreateContext", functions.alcCreateContext) &&
           bind(library, "alcMakeContextCurrent", functions.alcMakeContextCurrent) &&
           bind(library, "alcProcessContext", functions.alcProcessContext) &&
           bind(library, "alcGetCurrentContext", functions.alcGetCurrentContext) &&
           bind(library, "alcGetContextsDevice", functions.alcGetContextsDevice) &&
           bind(library, "alcDestroyContext", functions.alcDestroyContext) &&
           bind(library, "alcCloseDevice", functions.alcCloseDevice);
}

const AudioFunctions OPENAL = {
    [](const char* name) { return al.alcOpenDevice(name); },
    [](void* device, const int* attributes) { return al.alcCreateContext(device, attributes); },
    [](void* context) { return al.alcMakeContextCurrent(context) != 0; },
    [](void* context) { al.alcProcessContext(context); },
    [] { return al.alcGetCurrentContext(); },
    [](void* context) { return al.alcGetContextsDevice(context); },
    [](void* context) { al.alcDestroyContext(context); },
    [](void* device) { return al.alcCloseDevice(device) != 0; },
};

// A stuck audio service must not hold the window.
const AudioFunctions OPENAL_ASIDE = openingDevicesAside<OPENAL>();

}  // namespace
}  // namespace nativelayer::win32

namespace nativelayer::platform {

using namespace win32;

// Looked for once, beside the program and in the system directory.
const AudioFunctions* audio() {
    for (const wchar_t* name : {L"OpenAL32.dll", L"soft_oal.dll"}) {
        HMODULE library =
            LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library == nullptr) {
            continue;
        }
        if (bindAll(library, al)) {
            return &OPENAL_ASIDE;
        }
        FreeLibrary(library);
    }
    al = OpenAlLibrary{};
    return fail("No OpenAL library (OpenAL32.dll or soft_oal.dll) was found; audio is off");
}

}  // namespace nativelayer::platform
