#pragma once

#include <memory>
#include <vector>

#include "Config.h"
#include "Event.h"
#include "EventChannel.h"
#include "Keys.h"
#include "Module.h"
#include "RenderContext.h"
#include "native/NativeApi.h"

class Window;

// The base of the program's application object. Hooks do nothing here; an
// application overrides what it needs. Members with a trailing underscore are
// the frame's own.
class Application : public Module {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Config config;
    std::vector<std::unique_ptr<Window>> windows;
    NativeHandle handle_ = nullptr;

    virtual void addWindow(std::unique_ptr<Window> window);
    virtual void create(const Config& config);
    virtual int exec();
    virtual void cleanup_();
    // Continuous (the default): a frame on every refresh of the display. On
    // demand: a frame only when the picture needs one (the first, a window
    // resized, shown again or uncovered, a context restored) or when asked
    // for with requestFrame; in between the program costs nothing. Call after
    // create.
    void setFrameMode(FrameMode mode);
    // On demand, the next frame is to run: after a change to the picture, or
    // on every frame of an animation while it runs. From any thread.
    void requestFrame();
    virtual void init(RenderContext& context);
    // keyCode and modifier as keys:: and keys::mod:: name them (Keys.h).
    virtual void onKeyDown(int keyCode, int modifier);
    virtual void onKeyUp(int keyCode, int modifier);
    virtual void onMouseDown(double x, double y, int button);
    virtual void onMouseMove(double x, double y, int button);
    virtual void onMouseUp(double x, double y, int button);
    virtual void onMouseWheel(double x, double y);
    virtual void onRenderContextLost();
    virtual void onRenderContextRestored(RenderContext& context);
    virtual void onTouchEnd(double x, double y, int id);
    virtual void onTouchMove(double x, double y, int id);
    virtual void onTouchStart(double x, double y, int id);
    virtual void onWindowActivate();
    virtual void onWindowClose();
    virtual void onWindowDeactivate();
    virtual void onWindowFocusIn();
    virtual void onWindowFocusOut();
    virtual void onWindowMove(double x, double y);
    virtual void onWindowResize(int width, int height);
    virtual void render(RenderContext& context);
    virtual void update(int deltaTime);
    // Runs one frame without the native layer; the argument is ignored.
    virtual void triggerFrame_(int ignored = 0);
    virtual Window* get_window() const;

    // Process-wide state.
    static Event<int> onUpdate;
    static bool initialized_;
    static Application* instance_;  // the current application
    // The update callback.
    static void dispatch_();
    // The first application registers it, for the whole process.
    using Channel = EventChannel<UpdateEventInfo, &Application::dispatch_>;

private:
    void addBoundListeners();
    void removeBoundListeners();
    bool listening_ = false;
};

