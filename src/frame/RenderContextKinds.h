// Every kind of render context, in the order of RenderContextType's values,
// one line each:
//
//   K(KIND, name, accessor, Payload, IMAGE)
//
// KIND is its RenderContextType; name its lower-case name, which makes one
// (RenderContext::canvas(...)) and by which a page's address asks for it
// (?context=canvas); accessor the RenderContext member that gives its payload,
// an object of class Payload; IMAGE the ImageType new images get while the
// program draws with it.
#pragma once

#define RENDER_CONTEXT_KINDS(K)                            \
    K(OPENGL, opengl, gl, GLRenderContext, DATA)           \
    K(CANVAS, canvas, canvas, CanvasRenderContext, CANVAS) \
    K(DOM, dom, dom, DOMRenderContext, CANVAS)             \
    K(FLASH, flash, flash, FlashRenderContext, FLASH)      \
    K(CUSTOM, custom, custom, void, DATA)
