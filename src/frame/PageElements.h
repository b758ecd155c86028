// Elements of the page the program runs in: on a web page, canvas elements
// that show CANVAS images' pixels and the surfaces of the page's CANVAS and
// DOM contexts, kept in the page script's table (Module.carvePage.elements).
// The program knows each by its number there, handed around as a
// pointer-sized handle (Image::get_src()); number 0 is none. A desktop has no
// page and so no elements. Defined per platform: web/ and desktop/.
#pragma once

#include <cstdint>

namespace pageElements {

inline const void* handleOf(int element) {
    return reinterpret_cast<const void*>(static_cast<std::intptr_t>(element));
}
inline int elementOf(const void* handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

// Whether the platform has canvas elements to show CANVAS images with (a web
// page has, even where its script finds no document to make one in).
bool supported();

// A new canvas element of width x height pixels, shown at a CSS size of that
// over devicePixelRatio so that one pixel lands on one device pixel. 0 where
// there is no document to make one in (node) or no page at all.
int createCanvas(int width, int height);

// Puts the width x height pixels at (offsetX, offsetY) of a buffer of RGBA
// rows, bufferWidth x bufferHeight, into the element at its top-left, with one
// putImageData.
void putPixels(int element, const std::uint8_t* buffer, int bufferWidth, int bufferHeight, int offsetX, int offsetY,
               int width, int height);

// Drops the table's hold on the element; the page keeps it where it was put.
void release(int element);

}  // namespace pageElements
