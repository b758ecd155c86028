#include "StartupConfig.h"

#include <string>

Config startupConfig() {
    return Config{
        {"antialiasing", 0},
        {"background", 0},
        {"borderless", false},
        {"depthBuffer", false},
        {"fps", 30},
        {"fullscreen", false},
        {"height", 600},
        {"orientation", std::string()},
        {"resizable", true},
        {"stencilBuffer", false},
        {"title", std::string("carveLabyrinth")},
        {"vsync", false},
        {"width", 800},
    };
}
