#include "startup/Platform.h"

#include <windows.h>

#include <io.h>

#include <cstdio>

#include "startup/BoxText.h"

namespace {

// A GUI program's streams lead nowhere unless its starter handed it some
// (a pipe, a file); those are kept.
bool hasValidHandle(FILE* stream) {
    int descriptor = _fileno(stream);
    if (descriptor < 0) {
        return false;
    }
    intptr_t handle = _get_osfhandle(descriptor);
    return handle != -1 && handle != -2;
}

}  // namespace

void prepareStandardStreams() {
    // Fails when the parent has no console, as from the desktop; then the
    // streams stay as they are.
    AttachConsole(ATTACH_PARENT_PROCESS);
    if (GetConsoleWindow() != nullptr) {
        if (!hasValidHandle(stdout)) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (!hasValidHandle(stderr)) {
            std::freopen("CONOUT$", "w", stderr);
        }
        if (!hasValidHandle(stdin)) {
            std::freopen("CONIN$", "r", stdin);
        }
    }
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void showFatalError(const std::string& text) {
    if (hasValidHandle(stderr)) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    MessageBoxA(nullptr, wrapForBox(text).c_str(), "Error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
