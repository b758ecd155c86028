#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "RenderContextKinds.h"

class GLRenderContext;
class CanvasRenderContext;
class DOMRenderContext;
class FlashRenderContext;

enum class RenderContextType {
#define CARVE_KIND_ENUMERATOR(KIND, name, accessor, Payload, image) KIND,
    RENDER_CONTEXT_KINDS(CARVE_KIND_ENUMERATOR)
#undef CARVE_KIND_ENUMERATOR
};

// The kind a lower-case name stands for ("opengl", "canvas", ...); none for
// any other text.
inline std::optional<RenderContextType> renderContextTypeNamed(std::string_view text) {
#define CARVE_KIND_NAMED(KIND, name, accessor, Payload, image) \
    if (text == #name) return RenderContextType::KIND;
    RENDER_CONTEXT_KINDS(CARVE_KIND_NAMED)
#undef CARVE_KIND_NAMED
    return std::nullopt;
}

// A tagged value: one kind and exactly one payload of that kind. Copies share
// the payload.
class RenderContext {
public:
    RenderContextType type = RenderContextType::CUSTOM;

#define CARVE_KIND_MAKER(KIND, name, accessor, Payload, image)            \
    static RenderContext name(std::shared_ptr<Payload> payload) {         \
        return RenderContext(RenderContextType::KIND, std::move(payload)); \
    }
    RENDER_CONTEXT_KINDS(CARVE_KIND_MAKER)
#undef CARVE_KIND_MAKER

    // Each accessor gives the payload when the kind matches, otherwise null.
#define CARVE_KIND_ACCESSOR(KIND, name, accessor, Payload, image) \
    Payload* accessor() const { return as<Payload>(RenderContextType::KIND); }
    RENDER_CONTEXT_KINDS(CARVE_KIND_ACCESSOR)
#undef CARVE_KIND_ACCESSOR

private:
    RenderContext(RenderContextType kind, std::shared_ptr<void> payload)
        : type(kind), payload_(std::move(payload)) {}

    template <class T>
    T* as(RenderContextType kind) const {
        return type == kind ? static_cast<T*>(payload_.get()) : nullptr;
    }

    std::shared_ptr<void> payload_;
};
