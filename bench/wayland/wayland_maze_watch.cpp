// Measures a maze program as a Wayland compositor shows it: starts the
// command, takes weston's screenshots of its first output one after another
// until one holds a perfect maze of the size asked for, then ends the command.
// A window on Xwayland is watched the same way, as weston composes it too.
//
//   wayland_maze_watch <mazeW> <mazeH> -- COMMAND [ARG ...]
//
// Prints one line: maze_ms (process start to the first screenshot that shows
// the maze) and shots (how many screenshots that took). Needs weston run with
// --debug, which offers its screenshooter to clients.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MazeCheck.h"
#include "weston-screenshooter-client-protocol.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& message, pid_t child = 0) {
    std::fprintf(stderr, "wayland_maze_watch: %s\n", message.c_str());
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::exit(1);
}

struct Globals {
    wl_output* output = nullptr;
    wl_shm* shm = nullptr;
    weston_screenshooter* screenshooter = nullptr;
    int width = 0;
    int height = 0;
    bool shotDone = false;
};

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                    int32_t) {}
void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        static_cast<Globals*>(data)->width = width;
        static_cast<Globals*>(data)->height = height;
    }
}
void outputDone(void*, wl_output*) {}
void outputScale(void*, wl_output*, int32_t) {}
// Bound at version 1, the output never sends its name or description.
const wl_output_listener OUTPUT_LISTENER{outputGeometry, outputMode, outputDone, outputScale, nullptr, nullptr};

void shotDone(void* data, weston_screenshooter*) {
    static_cast<Globals*>(data)->shotDone = true;
}
const weston_screenshooter_listener SCREENSHOOTER_LISTENER{shotDone};

void globalAdded(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_output_interface.name) == 0 && globals->output == nullptr) {
        globals->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
        wl_output_add_listener(globals->output, &OUTPUT_LISTENER, globals);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        globals->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, weston_screenshooter_interface.name) == 0) {
        globals->screenshooter = static_cast<weston_screenshooter*>(
            wl_registry_bind(registry, name, &weston_screenshooter_interface, 1));
        weston_screenshooter_add_listener(globals->screenshooter, &SCREENSHOOTER_LISTENER, globals);
    }
}
void globalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener REGISTRY_LISTENER{globalAdded, globalRemoved};

int parseSize(const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 2 || value > 100'000) {
        fail(std::string("bad size: ") + text);
    }
    return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fputs("usage: wayland_maze_watch <mazeW> <mazeH> -- COMMAND [ARG ...]\n", stderr);
        return 2;
    }
    const int mazeWidth = parseSize(argv[1]);
    const int mazeHeight = parseSize(argv[2]);

    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        fail("no Wayland compositor to connect to");
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &REGISTRY_LISTENER, &globals);
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (globals.output == nullptr || globals.shm == nullptr || globals.width <= 0) {
        fail("the compositor offers no output or no shared memory");
    }
    if (globals.screenshooter == nullptr) {
        fail("the compositor offers no screenshooter (weston run without --debug?)");
    }

    // One XRGB8888 buffer of the output's physical size, written by every shot.
    const int stride = globals.width * 4;
    const std::size_t size = static_cast<std::size_t>(stride) * globals.height;
    int memory = memfd_create("wayland_maze_watch", MFD_CLOEXEC);
    if (memory < 0 || ftruncate(memory, static_cast<off_t>(size)) != 0) {
        fail("no shared memory for the screenshot");
    }
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    if (pixels == MAP_FAILED) {
        fail("cannot map the screenshot's memory");
    }
    wl_shm_pool* pool = wl_shm_create_pool(globals.shm, memory, static_cast<int32_t>(size));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, globals.width, globals.height, stride, WL_SHM_FORMAT_XRGB8888);

    mazecheck::Picture picture{globals.width, globals.height, {}};
    picture.pixels.resize(static_cast<std::size_t>(globals.width) * globals.height);
    const auto* words = static_cast<const std::uint32_t*>(pixels);
    // Takes a shot, noting when the compositor had it; whether it shows the maze.
    Clock::time_point shotAt;
    auto showsMaze = [&](pid_t child) {
        globals.shotDone = false;
        weston_screenshooter_take_shot(globals.screenshooter, globals.output, buffer);
        while (!globals.shotDone) {
            if (wl_display_dispatch(display) < 0) {
                fail("lost the compositor", child);
            }
        }
        shotAt = Clock::now();
        for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
            const std::uint32_t word = words[i];
            picture.pixels[i] = {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                                 static_cast<std::uint8_t>(word)};
        }
        return mazecheck::checkWithin(picture, mazeWidth, mazeHeight).ok;
    };
    // A maze left from an earlier run, its window on its way out, would be counted as this one's.
    const Clock::time_point clearBy = Clock::now() + std::chrono::seconds(5);
    while (showsMaze(0)) {
        if (Clock::now() > clearBy) {
            fail("a maze is still on the screen before the command starts");
        }
        usleep(20'000);
    }

    const Clock::time_point started = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        fail("fork failed");
    }
    if (child == 0) {
        execvp(argv[4], argv + 4);
        std::perror("wayland_maze_watch: exec");
        _exit(127);
    }

    long shots = 0;
    long mazeMs = -1;
    while (mazeMs < 0) {
        if (Clock::now() - started > std::chrono::seconds(60)) {
            fail("no maze on the screen within 60 s", child);
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            fail("the command ended before its maze was shown");
        }
        ++shots;
        if (showsMaze(child)) {
            mazeMs = std::chrono::duration_cast<std::chrono::milliseconds>(shotAt - started).count();
        }
    }
    std::printf("maze_ms=%ld shots=%ld\n", mazeMs, shots);

    kill(child, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(child, &status, WNOHANG) == 0; ++i) {
        usleep(50'000);
    }
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    wl_buffer_destroy(buffer);
    wl_shm_pool_destroy(pool);
    munmap(pixels, size);
    close(memory);
    wl_display_disconnect(display);
    return 0;
}
