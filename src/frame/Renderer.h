#pragma once

#include <optional>

#include "Event.h"
#include "EventChannel.h"
#include "RenderContext.h"
#include "native/NativeApi.h"

class Window;

class Renderer {
public:
    explicit Renderer(Window& window);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    std::optional<RenderContext> context;
    NativeHandle handle = nullptr;
    Window& window;
    // The kind createContext makes: OPENGL, or on a web page what its address
    // asks for, or CANVAS where it can have no WebGL.
    RenderContextType contextType = RenderContextType::OPENGL;

    virtual void create();
    virtual void createContext();
    virtual void dispatch();
    virtual void flip();

    // Runs the render dispatch of every window's renderer of the current application.
    static void render();

    // Process-wide state.
    static Event<> onRenderContextLost;
    static Event<RenderContext&> onRenderContextRestored;
    static Event<RenderContext&> onRender;
    // The module's render events go to the first renderer created, until it goes.
    using Channel = EventChannel<RenderEventInfo, &Renderer::dispatch>;
};
