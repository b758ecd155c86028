#pragma once

#include <memory>

#include "frame/Application.h"
#include "maze/ImageExtended.h"

// The maze demo: carves a maze the size of the first window once, then shows
// it whenever the window needs drawing, and costs nothing in between; a GL
// context made anew gets the same maze again.
class Main : public Application {
public:
    std::unique_ptr<ImageExtended> image;

    void create(const Config& config) override;
    void init(RenderContext& context) override;
    void render(RenderContext& context) override;
    void onRenderContextRestored(RenderContext& context) override;
};
