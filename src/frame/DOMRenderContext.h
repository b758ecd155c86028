#pragma once

#include <string>

// The inline style of a page element, reduced to what the system sets.
struct CSSStyleDeclaration {
    std::string backgroundColor;
};

// The payload of a DOM render context: the page element the application draws
// into. Nodes are handed over as their platform source handle (Image::get_src()).
class DOMRenderContext {
public:
    virtual ~DOMRenderContext() = default;

    CSSStyleDeclaration style;

    virtual void appendChild(const void* node) = 0;
};
