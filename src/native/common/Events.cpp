// The program's callbacks and their records: registration, and the one place
// where every record is filled before its callback runs.
#include <cstdio>
#include <vector>

#include "CoreState.h"

namespace nativelayer {
namespace {

// One channel's callback and the record it reads. With a null record the callback still runs, but
// no fields are filled.
template <typename Record>
struct Listener {
    NativeCallback callback = nullptr;
    Record* record = nullptr;
};

// updateListener, windowListener, ...: what the program registered last.
#define CORE_EVENT_LISTENER(kind, Record) Listener<Record> kind##Listener;
// Expands to one listener per EVENT_KINDS line, for example updateListener of type
// Listener<UpdateEventInfo>.
EVENT_KINDS(CORE_EVENT_LISTENER)
#undef CORE_EVENT_LISTENER

// Window events that come while the program is not inside an update (a window
// made, moved or resized on its request) wait for the next one.
std::vector<WindowEventInfo> heldWindowEvents;

// Ends the application with status 1, so the running update gives UPDATE_ENDED at its next check.
void endAfterCallbackFailure(const char* what) noexcept {
    fail("an event handler failed: %s", what);
    core.end(1);
}

// Fills the record, then calls the program back. An exception the program let
// escape ends the loop here rather than unwinding through the system's frames.
template <typename Record, typename Fill>
void deliver(const Listener<Record>& listener, Fill fill) noexcept {
    // With no callback registered, the record is left untouched as well.
    if (listener.callback == nullptr) {
        return;
    }
    if (listener.record != nullptr) {
        fill(*listener.record);
    }
    try {
        listener.callback();
    } catch (const std::exception& error) {
        endAfterCallbackFailure(error.what());
    } catch (...) {
        endAfterCallbackFailure("unknown exception");
    }
}

void sendWindowEvent(const WindowEventInfo& event) {
    // An updateDepth of 0 means no native_application_update is running. The event is stored by
    // value, so it keeps its own fields until delivered.
    if (core.updateDepth == 0) {
        heldWindowEvents.push_back(event);
        return;
    }
    // Only the fields the event type uses are written. For example, a WINDOW_MOVE leaves width and
    // height as the last resize wrote them.
    deliver(windowListener, [&event](WindowEventInfo& record) {
        record.type = event.type;
        if (event.type == WINDOW_MOVE) {
            record.x = event.x;
            record.y = event.y;
        } else if (event.type == WINDOW_RESIZE) {
            record.width = event.width;
            record.height = event.height;
        }
    });
}

void sendWindowEvent(WindowEventType type) {
    WindowEventInfo event;
    event.type = type;
    sendWindowEvent(event);
}

}  // namespace

void deliverHeldWindowEvents() {
    std::vector<WindowEventInfo> held;
    // The pending events are swapped out before delivery, so the loop walks its own list. Once the
    // application has ended, the rest are dropped.
    held.swap(heldWindowEvents);
    for (const WindowEventInfo& event : held) {
        if (core.ended) {
            break;
        }
        sendWindowEvent(event);
    }
}

void dropHeldWindowEvents() {
    heldWindowEvents.clear();
}

void sendFrame(int deltaTime) {
    deliver(updateListener, [deltaTime](UpdateEventInfo& record) { record.deltaTime = deltaTime; });
    // The render callback is skipped when the update callback ended the application.
    if (!core.ended) {
        deliver(renderListener, [](RenderEventInfo& record) { record.type = RENDER; });
    }
}

namespace events {

void windowVisibility(Window& window, bool visible) {
    // Only a change is reported, so a second hide in a row sends nothing.
    if (window.active != visible) {
        window.active = visible;
        if (visible) {
            core.wantFrame();
        }
        sendWindowEvent(visible ? WINDOW_ACTIVATE : WINDOW_DEACTIVATE);
    }
}

void windowFocus(bool focused) {
    sendWindowEvent(focused ? WINDOW_FOCUS_IN : WINDOW_FOCUS_OUT);
}

void windowMoved(Window& window, int x, int y) {
    // Moves are ignored until reportPlacement marks the window ready, and moves to the stored
    // position are ignored too. reportPlacement writes x and y directly, so creation sends no
    // WINDOW_MOVE.
    if (!window.ready || (x == window.x && y == window.y)) {
        return;
    }
    window.x = x;
    window.y = y;
    WindowEventInfo event;
    event.type = WINDOW_MOVE;
    event.x = x;
    event.y = y;
    sendWindowEvent(event);
}

void windowResized(Window& window, int width, int height) {
    // The size is compared with the size asked at creation. Asking for 800x600 and getting
    // 1600x1200 sends a 1600x1200 WINDOW_RESIZE; getting 800x600 sends nothing.
    if (!window.ready || (width == window.width && height == window.height)) {
        return;
    }
    window.width = width;
    window.height = height;
    core.wantFrame();
    WindowEventInfo event;
    event.type = WINDOW_RESIZE;
    event.width = width;
    event.height = height;
    sendWindowEvent(event);
}

void windowCloseRequested(Window& window) {
    if (window.closed) {
        return;
    }
    // The event is sent before closing, so the callback sees the window still open. core.close may
    // then end the application.
    sendWindowEvent(WINDOW_CLOSE);
    core.close(window);
}

void windowExposed(Window& window) {
    if (!window.closed) {
        core.wantFrame();
    }
}

void displayChanged(Window& window) {
    core.frameClock.setRefreshRate(platform::refreshRate(&window));
}

void key(KeyEventType type, int keyCode, int modifier) {
    deliver(keyListener, [=](KeyEventInfo& record) {
        record.type = type;
        record.keyCode = keyCode;
        record.modifier = modifier;
    });
}

void mouse(MouseEventType type, double x, double y, int button) {
    deliver(mouseListener, [=](MouseEventInfo& record) {
        record.type = type;
        record.x = x;
        record.y = y;
        record.button = button;
    });
}

void wheel(double x, double y) {
    deliver(mouseListener, [=](MouseEventInfo& record) {
        record.type = MOUSE_WHEEL;
        record.x = x;
        record.y = y;
    });
}

void touch(TouchEventType type, double x, double y, int id) {
    deliver(touchListener, [=](TouchEventInfo& record) {
        record.type = type;
        record.x = x;
        record.y = y;
        record.id = id;
    });
}

void contextLost(Renderer& renderer) {
    // Only a renderer with a context reports a loss, and the lost flag makes it report once per
    // loss.
    if (renderer.context == nullptr || renderer.lost) {
        return;
    }
    renderer.lost = true;
    deliver(renderListener, [](RenderEventInfo& record) { record.type = RENDER_CONTEXT_LOST; });
}

void contextRestored(Renderer& renderer) {
    if (renderer.context == nullptr || !renderer.lost) {
        return;
    }
    renderer.lost = false;
    core.wantFrame();
    // The restored context is made current before the callback runs, so the program can rebuild
    // its objects in it.
    platform::makeCurrent(renderer);
    deliver(renderListener, [](RenderEventInfo& record) { record.type = RENDER_CONTEXT_RESTORED; });
}

void quit(int exitStatus) {
    core.end(exitStatus);
}

void runFrameIfDue() {
    core.runFrameIfDue();
}

}  // namespace events
}  // namespace nativelayer

using namespace nativelayer;

// Defines each native_<kind>_event_manager_register export. It replaces the callback and the
// record together, so registering a null callback silences that channel.
#define CORE_EVENT_REGISTER(kind, Record)                                              \
    void native_##kind##_event_manager_register(NativeCallback callback, Record* info) { \
        kind##Listener = {callback, info};                                             \
    }
EVENT_KINDS(CORE_EVENT_REGISTER)
#undef CORE_EVENT_REGISTER
