// Preloaded into a measured program: writes to the file named by
// FIRST_SWAP_FILE the wall-clock time, in nanoseconds since the epoch, at which
// the process's first SDL_GL_SwapWindow returned. Every program, whether it
// links SDL itself or reaches it through the native module, is timed by the
// same hand, and an empty window, black and so invisible from outside, too.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Window;

namespace {

using Swap = void (*)(SDL_Window*);

Swap realSwap() {
    if (void* next = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow")) {
        return reinterpret_cast<Swap>(next);
    }
    // SDL loaded privately by a module is not in the global scope.
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    return sdl != nullptr ? reinterpret_cast<Swap>(dlsym(sdl, "SDL_GL_SwapWindow")) : nullptr;
}

void report() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = std::getenv("FIRST_SWAP_FILE");
    if (path == nullptr) {
        return;
    }
    char line[64];
    int length = std::snprintf(line, sizeof line, "first-swap %lld\n",
                               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    // Written aside, then renamed: the measuring script sees the line whole or not at all.
    char part[4096];
    std::snprintf(part, sizeof part, "%s.part", path);
    int file = open(part, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = file >= 0 && write(file, line, static_cast<size_t>(length)) == length;
    if (file >= 0) {
        close(file);
    }
    if (!written || std::rename(part, path) != 0) {
        std::fprintf(stderr, "first_swap: could not write %s\n", path);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
    static const Swap swap = realSwap();
    static bool reported = false;
    if (swap == nullptr) {
        std::fprintf(stderr, "first_swap: SDL_GL_SwapWindow not found\n");
        std::abort();
    }
    swap(window);
    if (!reported) {
        reported = true;
        report();
    }
}
