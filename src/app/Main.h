#pragma once

#include <memory>

#include "frame/Application.h"
#include "maze/ImageExtended.h"

// The maze demo: carves a maze the size of the first window once, then shows it
// on every frame; a GL context made anew gets the same maze again.
class Main : public Application {
public:
    std::unique_ptr<ImageExtended> image;

    void init(RenderContext& context) override;
    void render(RenderContext& context) override;
    void onRenderContextRestored(RenderContext& context) override;
};
