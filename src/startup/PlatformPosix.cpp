#include "Platform.h"

#include <SDL.h>

#include <cstdio>

void prepareStandardStreams() {
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void showFatalError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    // Works before SDL is initialised; without a display it fails at once.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
}
