// The core's own state, shared by its sources only; backends see NativeCore.h.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "NativeCore.h"

namespace nativelayer {

// The platforms deliver events per process (SDL) or per thread (Win32), so
// the module serves one application.
struct Core {
    bool created = false;
    bool ended = false;
    int exitStatus = 0;
    int updateDepth = 0;  // inside native_application_update, callbacks may run
    // Why application_create last failed, "" once it succeeds: kept apart from
    // the last error, which later failures overwrite.
    char createFailure[512] = "";
    std::vector<std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<Renderer>> renderers;
    FrameClock frameClock;
    int frameMode = FRAME_MODE_CONTINUOUS;
    // On demand: the picture needs a frame. Set from any thread by a request.
    std::atomic<bool> frameWanted{true};

    // On demand, the next frame is to run once the display is ready for it.
    void wantFrame() { frameWanted = true; }

    // The loop stops at its next turn and the application quits with `status`.
    void end(int status);
    // Takes a window off screen for good; the application ends with its last window.
    void close(Window& window);
    void runFrameIfDue();
};

extern Core core;

// Window events that came outside an update, delivered at the start of the next.
void deliverHeldWindowEvents();
void dropHeldWindowEvents();
// One frame: the update callback, then the render callback.
void sendFrame(int deltaTime);

}  // namespace nativelayer
