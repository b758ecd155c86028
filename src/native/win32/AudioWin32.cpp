// The audio operations, forwarded to an OpenAL library found at run time.
// Without one the program runs silent: every operation answers "none".
#include <cstring>

#include "Win32Module.h"

namespace {

// OpenAL's entry points use the C calling convention on Windows too.
struct OpenAl {
    // Each pointer stays null until bind fills it; openAl publishes a table only once all eight
    // are non-null.
    void* (*alcOpenDevice)(const char*) = nullptr;
    void* (*alcCreateContext)(void*, const int*) = nullptr;
    char (*alcMakeContextCurrent)(void*) = nullptr;
    void (*alcProcessContext)(void*) = nullptr;
    void* (*alcGetCurrentContext)() = nullptr;
    void* (*alcGetContextsDevice)(void*) = nullptr;
    void (*alcDestroyContext)(void*) = nullptr;
    char (*alcCloseDevice)(void*) = nullptr;
};

// Copies the FARPROC bits into the typed pointer, since the two pointer types cannot be converted
// directly; the target is written even when the name is missing, and then holds null.
template <typename Function>
bool bind(HMODULE library, const char* name, Function& target) {
    FARPROC address = GetProcAddress(library, name);
    std::memcpy(&target, &address, sizeof address);
    return address != nullptr;
}

// Looked for once, beside the program and in the system directory, never in
// the working directory.
const OpenAl* openAl() {
    // State shared by every audio operation: the search runs at most once per process, and its
    // outcome is remembered.
    static bool searched = false;
    static OpenAl functions;
    static bool found = false;
    if (searched) {
        return found ? &functions : nullptr;
    }
    // Set before searching, so a failed search is not repeated and later calls return nullptr
    // without setting the error again.
    searched = true;
    // The names are tried in order, and the first library exporting all eight entry points wins.
    for (const wchar_t* name : {L"OpenAL32.dll", L"soft_oal.dll"}) {
        HMODULE library =
            LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library == nullptr) {
            continue;
        }
        // Binding into a local keeps a library that lacks some entry points from leaving a partly
        // filled table in functions.
        OpenAl candidate;
        // Stops at the first missing name, because && short-circuits.
        bool complete = bind(library, "alcOpenDevice", candidate.alcOpenDevice) &&
                        bind(library, "alcCreateContext", candidate.alcCreateContext) &&
                        bind(library, "alcMakeContextCurrent", candidate.alcMakeContextCurrent) &&
                        bind(library, "alcProcessContext", candidate.alcProcessContext) &&
                        bind(library, "alcGetCurrentContext", candidate.alcGetCurrentContext) &&
                        bind(library, "alcGetContextsDevice", candidate.alcGetContextsDevice) &&
                        bind(library, "alcDestroyContext", candidate.alcDestroyContext) &&
                        bind(library, "alcCloseDevice", candidate.alcCloseDevice);
        if (complete) {
            functions = candidate;
            found = true;
            return &functions;
        }
        // An incomplete library is released; a complete one is never freed, which keeps the bound
        // pointers valid for the rest of the run.
        FreeLibrary(library);
    }
    // Reached only on the first call, and only when neither name gave a complete library.
    win32::setLastError("No OpenAL library (OpenAL32.dll or soft_oal.dll) was found; audio is off");
    return nullptr;
}

}  // namespace

NativeHandle native_alc_open_device(const char* deviceName) {
    const OpenAl* al = openAl();
    // deviceName passes through unchanged, null included.
    return al ? al->alcOpenDevice(deviceName) : nullptr;
}

NativeHandle native_alc_create_context(NativeHandle device, const int* attributes) {
    const OpenAl* al = openAl();
    // A null device is answered with null without reaching the library.
    return al && device ? al->alcCreateContext(device, attributes) : nullptr;
}

int native_alc_make_context_current(NativeHandle context) {
    const OpenAl* al = openAl();
    // The context goes to the library even when null; without a library the answer is 0, the same
    // as a failed call.
    return al ? al->alcMakeContextCurrent(context) : 0;
}

void native_alc_process_context(NativeHandle context) {
    const OpenAl* al = openAl();
    if (al && context) {
        al->alcProcessContext(context);
    }
}

NativeHandle native_alc_get_current_context() {
    const OpenAl* al = openAl();
    return al ? al->alcGetCurrentContext() : nullptr;
}

NativeHandle native_alc_get_contexts_device(NativeHandle context) {
    const OpenAl* al = openAl();
    return al && context ? al->alcGetContextsDevice(context) : nullptr;
}

void native_alc_destroy_context(NativeHandle context) {
    const OpenAl* al = openAl();
    if (al && context) {
        al->alcDestroyContext(context);
    }
}

int native_alc_close_device(NativeHandle device) {
    const OpenAl* al = openAl();
    // 0 when there is no library or no device.
    return al && device ? al->alcCloseDevice(device) : 0;
}
