// A GUI program that prepares its streams as carveLabyrinth does, writes one
// diagnostic line and then blocks without flushing: the line must reach its
// console (or the pipe it was given) while it still runs.
//
//   console_probe <seconds to block> [closed]
// "closed" first drops the inherited standard streams, as Windows starts a GUI
// program from a console window: with none, so that they must be reopened on
// the console.
#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "startup/Platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int seconds = __argc > 1 ? std::atoi(__argv[1]) : 5;
    if (__argc > 2 && std::strcmp(__argv[2], "closed") == 0) {
        for (int descriptor = 0; descriptor <= 2; ++descriptor) {
            _close(descriptor);
        }
    }
    prepareStandardStreams();
    // Through the stream's buffer: MinGW's own printf would write at once anyway.
    char line[80];
    std::snprintf(line, sizeof line, "ConsoleProbe.cpp:%d: diagnostic before blocking\n", __LINE__);
    std::fputs(line, stdout);
    Sleep(static_cast<DWORD>(seconds) * 1000);
    return 0;
}
