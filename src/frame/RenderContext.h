#pragma once

#include <memory>
#include <utility>

class GLRenderContext;
class CanvasRenderContext;
class DOMRenderContext;
class FlashRenderContext;

enum class RenderContextType { OPENGL = 0, CANVAS = 1, DOM = 2, FLASH = 3, CUSTOM = 4 };

// A tagged value: one kind and exactly one payload of that kind. Copies share
// the payload.
class RenderContext {
public:
    RenderContextType type = RenderContextType::CUSTOM;

    static RenderContext opengl(std::shared_ptr<GLRenderContext> payload) {
        return RenderContext(RenderContextType::OPENGL, std::move(payload));
    }
    static RenderContext canvas(std::shared_ptr<CanvasRenderContext> payload) {
        return RenderContext(RenderContextType::CANVAS, std::move(payload));
    }
    static RenderContext dom(std::shared_ptr<DOMRenderContext> payload) {
        return RenderContext(RenderContextType::DOM, std::move(payload));
    }
    static RenderContext flash(std::shared_ptr<FlashRenderContext> payload) {
        return RenderContext(RenderContextType::FLASH, std::move(payload));
    }
    static RenderContext custom(std::shared_ptr<void> payload) {
        return RenderContext(RenderContextType::CUSTOM, std::move(payload));
    }

    // Each accessor gives the payload when the kind matches, otherwise null.
    GLRenderContext* gl() const { return as<GLRenderContext>(RenderContextType::OPENGL); }
    CanvasRenderContext* canvas() const { return as<CanvasRenderContext>(RenderContextType::CANVAS); }
    DOMRenderContext* dom() const { return as<DOMRenderContext>(RenderContextType::DOM); }
    FlashRenderContext* flash() const { return as<FlashRenderContext>(RenderContextType::FLASH); }
    void* custom() const { return as<void>(RenderContextType::CUSTOM); }

private:
    RenderContext(RenderContextType kind, std::shared_ptr<void> payload)
        : type(kind), payload_(std::move(payload)) {}

    template <class T>
    T* as(RenderContextType kind) const {
        return type == kind ? static_cast<T*>(payload_.get()) : nullptr;
    }

    std::shared_ptr<void> payload_;
};
