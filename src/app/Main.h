#pragma once

#include <memory>

#include "frame/Application.h"
#include "maze/ImageExtended.h"

// The maze demo: carves a maze the size of the first window once, then shows it
// on every frame.
class Main : public Application {
public:
    std::unique_ptr<ImageExtended> image;

    void init(RenderContext& context) override;
    void render(RenderContext& context) override;
};
