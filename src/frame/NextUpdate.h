#pragma once

// Waits before the application's next update where the platform needs it: a
// web page hands the browser its turn, until its next animation frame or,
// with `waitForEvent` (no frame is due), until an event or a request comes.
// On the desktop the native update itself waits, so this returns at once.
// Defined per platform: web/ and desktop/.
void awaitNextUpdate(bool waitForEvent);
