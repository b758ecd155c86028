#pragma once

// Waits before the application's next update where the platform needs it: a
// web page hands the browser its turn. On the desktop the native update itself
// waits for the next frame, so this returns at once. Defined per platform:
// web/ and desktop/.
void awaitNextUpdate();
