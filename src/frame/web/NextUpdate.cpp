#include "frame/NextUpdate.h"

#include "frame/web/WebSuspend.h"

namespace {

// A page must hand the browser its turn: the loop's stack is suspended
// (Asyncify) until the next animation frame, and while the page is hidden
// until it is shown again. A page that is left gets no more frames, so the
// loop runs on at once from pagehide, after the module's own listener (a
// capturing one) closed the window, and the program ends before the page goes.
CARVE_SUSPENDING_JS(void, jsAwaitNextUpdate, (), {
    let frame = 0;
    const next = () => {
        cancelAnimationFrame(frame);
        removeEventListener("pagehide", left);
        document.removeEventListener("visibilitychange", shown);
        resume();
    };
    const left = (event) => {
        if (!event.persisted) next();
    };
    const shown = () => {
        if (!document.hidden) {
            document.removeEventListener("visibilitychange", shown);
            frame = requestAnimationFrame(next);
        }
    };
    addEventListener("pagehide", left);
    // Firefox still gives a hidden page an animation frame about once a second.
    if (document.hidden) {
        document.addEventListener("visibilitychange", shown);
    } else {
        frame = requestAnimationFrame(next);
    }
});

}  // namespace

// On the stack while it is suspended, so it is in the program's list of
// suspending functions (suspending-functions.json).
void awaitNextUpdate() { jsAwaitNextUpdate(); }
