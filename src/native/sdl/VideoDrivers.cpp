// Which of SDL's video drivers the program starts on. SDL takes X11 wherever
// there is an X display, so under a Wayland compositor with Xwayland the
// window would be scaled by the compositor, blurred, instead of drawn one
// texel a physical pixel.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "SdlPlatform.h"

namespace nativelayer::sdl {
namespace {

const char* const WAYLAND = "wayland";

// A list as SDL_VIDEODRIVER gives it; in lower case, as SDL reads it without regard to case.
std::vector<std::string> split(std::string list) {
    std::transform(list.begin(), list.end(), list.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) {
            comma = list.size();
        }
        if (comma > start) {
            names.push_back(list.substr(start, comma - start));
        }
        start = comma + 1;
    }
    return names;
}

std::string join(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += list.empty() ? "" : ",";
        list += name;
    }
    return list;
}

bool drop(std::vector<std::string>& names, const std::string& name) {
    auto end = std::remove(names.begin(), names.end(), name);
    bool dropped = end != names.end();
    names.erase(end, names.end());
    return dropped;
}

// Every driver SDL has, in its own order (X11 before Wayland).
std::vector<std::string> sdlDrivers() {
    std::vector<std::string> names;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        names.emplace_back(SDL_GetVideoDriver(i));
    }
    return names;
}

// Starts SDL on the first of `drivers` that starts; false with SDL's reason in `failure`.
bool startOn(const std::vector<std::string>& drivers, std::string& failure) {
    // Over the user's SDL_VIDEODRIVER too: the list was made from it.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, join(drivers).c_str(), SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
        return true;
    }
    failure = sdlError();
    SDL_Quit();
    return false;
}

}  // namespace

bool startVideo() {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool userChose = chosen != nullptr && *chosen != '\0';
    std::vector<std::string> drivers = userChose ? split(chosen) : sdlDrivers();
    const bool wantsWayland = std::find(drivers.begin(), drivers.end(), WAYLAND) != drivers.end();

    // WAYLAND_SOCKET hands over a connection only SDL may use; it is left to SDL.
    const std::string socket = wantsWayland && SDL_getenv("WAYLAND_SOCKET") == nullptr ? waylandSocket() : "";
    const WaylandCompositor compositor =
        socket.empty() ? WaylandCompositor::UNREACHABLE : probeCompositor(socket);

    // SDL would crash in its start there, whoever chose it.
    const char* lacking = compositor == WaylandCompositor::WITHOUT_SEAT            ? "input seat"
                          : compositor == WaylandCompositor::WITHOUT_DESKTOP_SHELL ? "xdg_wm_base"
                                                                                   : nullptr;
    if (lacking != nullptr) {
        drop(drivers, WAYLAND);
    } else if (!userChose && compositor == WaylandCompositor::UNREACHABLE && SDL_getenv("WAYLAND_SOCKET") == nullptr) {
        // Its probe cannot succeed, and libwayland would say so on stderr.
        drop(drivers, WAYLAND);
    } else if (!userChose && compositor == WaylandCompositor::SUITABLE) {
        if (decorationPluginLoads()) {
            drop(drivers, WAYLAND);
            drivers.insert(drivers.begin(), WAYLAND);
        } else {
            // Wayland stays behind X11; should it come to that, an undecorated
            // window beats libdecor's complaint that it found no plugin.
            SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
        }
    }
    if (drivers.empty() && lacking != nullptr) {
        return fail("No display available: the Wayland compositor at %s has no %s, which SDL needs", socket.c_str(),
                    lacking);
    }

    std::string failure;
    bool started = startOn(drivers, failure);
    // A compositor can take the connection and still fail SDL's start: the
    // drivers after Wayland, X11 among them, are still there to try.
    if (!started && drivers.size() > 1 && drop(drivers, WAYLAND)) {
        std::string fallbackFailure;
        started = startOn(drivers, fallbackFailure);
        failure = fallbackFailure + " (Wayland: " + failure + ")";
    }
    // With no display SDL falls back to drivers whose windows nobody sees; the
    // program would then run forever, invisible.
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        failure = std::string("No display available (SDL offers only its ") + driver + " video driver)";
        SDL_Quit();
        started = false;
    }
    if (started) {
        return true;
    }
    if (lacking != nullptr) {
        return fail("%s; the Wayland compositor at %s has no %s, which SDL needs", failure.c_str(), socket.c_str(),
                    lacking);
    }
    return fail("%s", failure.c_str());
}

}  // namespace nativelayer::sdl
