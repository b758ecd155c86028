#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Config.h"
#include "Event.h"
#include "EventChannel.h"
#include "native/NativeApi.h"

class Application;
class Renderer;

// The window flag word for a configuration record.
int windowFlagWord(const Config& config);

class Window {
public:
    explicit Window(const Config& config);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer* currentRenderer = nullptr;
    Config config;
    bool fullscreen = false;
    int height = 0;
    int width = 0;
    int x = 0;
    int y = 0;
    NativeHandle handle = nullptr;
    int setHeight = 0;
    int setWidth = 0;

    virtual void create(Application& application);
    virtual void dispatch();
    virtual void move(int x, int y);
    virtual void resize(int width, int height);
    // Closes the window as its close button would: onWindowClose follows, and
    // with the last window the application ends with status 0.
    virtual void close();
    // Full screen on or off; the new size follows as onWindowResize. Throws
    // Error with the system's reason when it refuses.
    virtual void setFullscreen(bool on);
    // Asks the system, as the user may have left full screen by its own means
    // (a browser's Escape); `fullscreen` is only what was last asked for.
    bool isFullscreen() const;

    // The window keeps the renderer made for it.
    Renderer& adoptRenderer(std::unique_ptr<Renderer> renderer);

    // Process-wide state.
    static Event<> onWindowActivate;
    static Event<> onWindowClose;
    static Event<> onWindowDeactivate;
    static Event<> onWindowFocusIn;
    static Event<> onWindowFocusOut;
    static Event<double, double> onWindowMove;
    static Event<int, int> onWindowResize;
    // The module's window events go to the first window made, until it goes.
    using Channel = EventChannel<WindowEventInfo, &Window::dispatch>;

private:
    std::unique_ptr<Renderer> renderer_;
};
