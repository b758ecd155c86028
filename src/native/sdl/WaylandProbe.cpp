// What a Wayland session offers, asked before SDL is: SDL crashes on a
// compositor without an input seat or without xdg_wm_base, and without a
// libdecor plugin its windows have no title bar and libdecor complains on
// stderr.
#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "SdlPlatform.h"

namespace nativelayer::sdl {
namespace {

// A compositor that has not listed its globals by then is not one to start on.
constexpr std::chrono::milliseconds ANSWER_TIME{2000};

// The leading field of libdecor's plugin description, declared here so the
// module needs no libdecor headers (its development files keep them private).
struct DecorationPluginDescription {
    int apiVersion;
};
constexpr int DECORATION_PLUGIN_API_VERSION = 1;

struct GlobalSearch {
    bool seat = false;
    bool desktopShell = false;
    bool listed = false;
};

void globalAdded(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
    auto* search = static_cast<GlobalSearch*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        search->seat = true;
    } else if (std::strcmp(interface, "xdg_wm_base") == 0) {
        search->desktopShell = true;
    }
}

void globalRemoved(void*, wl_registry*, uint32_t) {}

// The compositor answers requests in order, so its globals all came before this.
void globalsListed(void* data, wl_callback*, uint32_t) {
    static_cast<GlobalSearch*>(data)->listed = true;
}

const wl_registry_listener REGISTRY_LISTENER{globalAdded, globalRemoved};
const wl_callback_listener LISTED_LISTENER{globalsListed};

// Like wl_display_roundtrip, but a compositor that never answers costs
// ANSWER_TIME, not the program.
bool awaitAnswer(wl_display* display, const GlobalSearch& search) {
    const auto deadline = std::chrono::steady_clock::now() + ANSWER_TIME;
    while (!search.listed) {
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) {
                return false;
            }
            continue;
        }
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        pollfd answer{wl_display_get_fd(display), POLLIN, 0};
        if (left.count() <= 0 || poll(&answer, 1, static_cast<int>(left.count())) <= 0) {
            wl_display_cancel_read(display);
            return false;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
            return false;
        }
    }
    return true;
}

bool isSocket(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

std::string waylandSocket() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == '\0') {
        name = "wayland-0";
    }
    std::string path;
    if (name[0] == '/') {
        path = name;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        path = std::string(runtime) + "/" + name;
    }
    return !path.empty() && isSocket(path) ? path : std::string();
}

WaylandCompositor probeCompositor(const std::string& socket) {
    // An absolute path spares libwayland its own search, and its complaints.
    wl_display* display = wl_display_connect(socket.c_str());
    if (display == nullptr) {
        return WaylandCompositor::UNREACHABLE;
    }
    GlobalSearch search;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &REGISTRY_LISTENER, &search);
    wl_callback* listed = wl_display_sync(display);
    wl_callback_add_listener(listed, &LISTED_LISTENER, &search);
    const bool answered = awaitAnswer(display, search);
    wl_callback_destroy(listed);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    if (!answered) {
        return WaylandCompositor::UNREACHABLE;
    }
    if (!search.seat) {
        return WaylandCompositor::WITHOUT_SEAT;
    }
    return search.desktopShell ? WaylandCompositor::SUITABLE : WaylandCompositor::WITHOUT_DESKTOP_SHELL;
}

bool decorationPluginLoads() {
    std::string directories;
    if (const char* chosen = std::getenv("LIBDECOR_PLUGIN_DIR")) {
        directories = chosen;
    } else {
        // libdecor looks beside itself; left open, as SDL opens it next anyway.
        void* libdecor = dlopen("libdecor-0.so.0", RTLD_NOW | RTLD_LOCAL);
        char origin[PATH_MAX] = "";
        if (libdecor == nullptr || dlinfo(libdecor, RTLD_DI_ORIGIN, origin) != 0) {
            return false;
        }
        directories = std::string(origin) + "/libdecor/plugins-1";
    }
    std::string_view rest = directories;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string directory(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        DIR* listing = directory.empty() ? nullptr : opendir(directory.c_str());
        if (listing == nullptr) {
            continue;
        }
        bool found = false;
        while (dirent* entry = readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name.size() <= 3 || name.substr(name.size() - 3) != ".so") {
                continue;
            }
            void* plugin = dlopen((directory + "/" + entry->d_name).c_str(), RTLD_NOW | RTLD_LOCAL);
            if (plugin == nullptr) {
                continue;
            }
            auto* description = static_cast<const DecorationPluginDescription*>(
                dlsym(plugin, "libdecor_plugin_description"));
            if (description != nullptr && description->apiVersion == DECORATION_PLUGIN_API_VERSION) {
                // Left open: libdecor is about to load it again.
                found = true;
                break;
            }
            dlclose(plugin);
        }
        closedir(listing);
        if (found) {
            return true;
        }
    }
    return false;
}

}  // namespace nativelayer::sdl
