// Measures a maze program from outside, as a person would see it: starts the
// command, watches the X server until a window titled "carveLabyrinth" shows a
// perfect 800 × 600 maze, then measures idle CPU and memory, closes the window
// and waits for the process to end.
//
//   maze_watch [--idle SECONDS] -- COMMAND [ARG ...]
//
// Prints one line of name=value figures:
//   window_ms     process start to the window being mapped
//   maze_ms       process start to the first capture that shows the maze
//   idle_cpu_pct  CPU time over wall time while idle, after a 1 s settle
//   idle_wakeups_per_s  voluntary context switches of all its threads a
//                 second while idle: how often it went to sleep and was woken
//   rss_kib       resident memory while idle; hwm_kib its peak so far
//   exit          the process's exit status after the close request
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "MazeCheck.h"
#include "XWindows.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& message, pid_t child = 0) {
    std::fprintf(stderr, "maze_watch: %s\n", message.c_str());
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::exit(1);
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

bool showsMaze(Display* display, Window window) {
    std::optional<xwindows::RgbImage> image = xwindows::capture(display, window, 800, 600);
    if (!image) {
        return false;
    }
    mazecheck::Picture picture{image->width, image->height, {}};
    picture.pixels.reserve(image->rgb.size() / 3);
    for (std::size_t i = 0; i + 2 < image->rgb.size(); i += 3) {
        picture.pixels.push_back({image->rgb[i], image->rgb[i + 1], image->rgb[i + 2]});
    }
    return mazecheck::check(picture, 800, 600, mazecheck::Rgb{0, 0, 0}).ok;
}

// User plus system CPU time of the process, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    // Fields after the command name start at field 3; utime and stime are 14 and 15.
    const char* p = text.c_str() + close + 2;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    for (int field = 3; field <= 15 && *p; ++field) {
        if (field == 14) {
            utime = std::strtoull(p, nullptr, 10);
        } else if (field == 15) {
            stime = std::strtoull(p, nullptr, 10);
        }
        p = std::strchr(p, ' ');
        if (p == nullptr) {
            break;
        }
        ++p;
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The times every thread of the process has gone to sleep and been woken since it started.
long long wakeups(pid_t pid) {
    long long total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                total += std::strtoll(line.c_str() + std::strlen("voluntary_ctxt_switches:"), nullptr, 10);
            }
        }
    }
    return total;
}

long statusKib(pid_t pid, const char* key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
        }
    }
    return -1;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    double idleSeconds = 5;
    int first = 1;
    if (first + 1 < argc && std::strcmp(argv[first], "--idle") == 0) {
        idleSeconds = std::atof(argv[first + 1]);
        first += 2;
    }
    if (first >= argc || std::strcmp(argv[first], "--") != 0 || first + 1 >= argc) {
        std::fputs("usage: maze_watch [--idle SECONDS] -- COMMAND [ARG ...]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fail("cannot open the display");
    }
    XSetErrorHandler(ignoreXErrors);

    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[first + 1], argv + first + 1);
        _exit(127);
    }
    if (child < 0) {
        fail("fork failed");
    }

    auto deadline = start + std::chrono::seconds(60);
    Window window = 0;
    while ((window = xwindows::findMapped(display, DefaultRootWindow(display), "carveLabyrinth", 2)) == 0) {
        if (Clock::now() > deadline || waitpid(child, nullptr, WNOHANG) == child) {
            fail("no window appeared", child);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    double windowMs = millisecondsSince(start);
    while (!showsMaze(display, window)) {
        if (Clock::now() > deadline) {
            fail("the window never showed the maze", child);
        }
    }
    double mazeMs = millisecondsSince(start);

    std::this_thread::sleep_for(std::chrono::seconds(1));
    double cpuBefore = cpuSeconds(child);
    long long wakeupsBefore = wakeups(child);
    Clock::time_point idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    double cpuAfter = cpuSeconds(child);
    long long wakeupsAfter = wakeups(child);
    double idleWall = std::chrono::duration<double>(Clock::now() - idleStart).count();
    long rss = statusKib(child, "VmRSS:");
    long hwm = statusKib(child, "VmHWM:");

    xwindows::requestClose(display, window);
    XSync(display, False);
    int status = 0;
    auto exitDeadline = Clock::now() + std::chrono::seconds(15);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > exitDeadline) {
            fail("the process did not end after the close request", child);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("window_ms=%.1f maze_ms=%.1f idle_cpu_pct=%.2f idle_wakeups_per_s=%.1f rss_kib=%ld hwm_kib=%ld exit=%d\n",
                windowMs, mazeMs, 100.0 * (cpuAfter - cpuBefore) / idleWall,
                static_cast<double>(wakeupsAfter - wakeupsBefore) / idleWall, rss, hwm, exitCode);
    XCloseDisplay(display);
    return 0;
}
