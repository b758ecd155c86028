// The page's element table (Module.carvePage.elements) and the canvas
// elements in it that show CANVAS images.
//
// Script bodies keep to double-quoted strings and carry no comments: the C
// preprocessor reads them first.
#include "frame/PageElements.h"

#include <emscripten.h>

namespace {

EM_JS(int, jsCreateCanvasElement, (int width, int height), {
    if (typeof document === "undefined") return 0;
    var page = Module["carvePage"] || (Module["carvePage"] = {next: 1, elements: new Map()});
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    var ratio = window.devicePixelRatio || 1;
    canvas.style.display = "block";
    canvas.style.width = (width / ratio) + "px";
    canvas.style.height = (height / ratio) + "px";
    var id = page.next++;
    page.elements.set(id, canvas);
    return id;
});

EM_JS(void, jsPutPixels,
      (int id, const std::uint8_t* bytes, int bufferWidth, int bufferHeight, int offsetX, int offsetY, int width,
       int height),
      {
          var canvas = Module["carvePage"].elements.get(id);
          if (!canvas) return;
          var pixels = new Uint8ClampedArray(HEAPU8.buffer, bytes, bufferWidth * bufferHeight * 4);
          canvas.getContext("2d").putImageData(new ImageData(pixels, bufferWidth, bufferHeight), -offsetX, -offsetY,
                                               offsetX, offsetY, width, height);
      });

EM_JS(void, jsReleaseElement, (int id), {
    var page = Module["carvePage"];
    if (page) page.elements.delete(id);
});

}  // namespace

namespace pageElements {

bool supported() { return true; }

int createCanvas(int width, int height) { return jsCreateCanvasElement(width, height); }

void putPixels(int element, const std::uint8_t* buffer, int bufferWidth, int bufferHeight, int offsetX, int offsetY,
               int width, int height) {
    jsPutPixels(element, buffer, bufferWidth, bufferHeight, offsetX, offsetY, width, height);
}

// Called from destructors: see WebCanvasRenderContext.cpp.
[[gnu::noinline]] void release(int element) { jsReleaseElement(element); }

}  // namespace pageElements
