#include "Main.h"

#include <string>

#include "frame/CanvasRenderContext.h"
#include "frame/DOMRenderContext.h"
#include "frame/StringTools.h"
#include "frame/Window.h"
#include "presentation/OpenglRender.h"

namespace {

std::string cssColour(int value) { return std::string("#").append(StringTools::hex(value, 6)); }

}  // namespace

void Main::create(const Config& config) {
    Application::create(config);
    // The picture changes only when the window does.
    setFrameMode(FRAME_MODE_ON_DEMAND);
}

void Main::init(RenderContext& context) {
    const Window& window = *windows.front();
    image = std::make_unique<ImageExtended>(nullptr, 0, 0, window.width, window.height);
    image->carveLabyrinthIter(1, 1);

    int background = config.getInt("background");
    switch (context.type) {
    case RenderContextType::OPENGL:
        OpenglRender::init(*context.gl(), background, *image, 1.0);
        break;
    case RenderContextType::CANVAS:
        context.canvas()->fillStyle = cssColour(background);
        context.canvas()->fillRect(0, 0, window.width, window.height);
        context.canvas()->drawImage(image->get_src(), 0, 0, image->width, image->height);
        break;
    case RenderContextType::DOM:
        context.dom()->style.backgroundColor = cssColour(background);
        context.dom()->appendChild(image->get_src());
        break;
    default:
        break;
    }
}

void Main::render(RenderContext& context) {
    if (context.type == RenderContextType::OPENGL) {
        // Read every frame: after a resize the maze keeps its size and the rest is cleared.
        OpenglRender::render(*context.gl(), windows.front()->width, windows.front()->height);
    }
}

void Main::onRenderContextRestored(RenderContext& context) {
    // The new context has none of the old one's objects; before the first frame init makes them.
    if (image && context.type == RenderContextType::OPENGL) {
        OpenglRender::init(*context.gl(), config.getInt("background"), *image, 1.0);
    }
}
