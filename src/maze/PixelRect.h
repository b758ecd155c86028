// A rectangle of whole pixels in image coordinates: the part of an image a
// texture has to take again after the pixels in it changed.
#pragma once

#include <algorithm>

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // From its corner pixels, both included; empty when right < left or
    // bottom < top.
    static PixelRect spanning(int left, int top, int right, int bottom) {
        if (right < left || bottom < top) return {};
        return {left, top, right - left + 1, bottom - top + 1};
    }

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int px, int py) const { return !empty() && px >= x && py >= y && px - x < width && py - y < height; }

    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect united(const PixelRect& other) const {
        if (other.empty()) return *this;
        if (empty()) return other;
        const int left = std::min(x, other.x);
        const int top = std::min(y, other.y);
        return {left, top, std::max(x + width, other.x + other.width) - left,
                std::max(y + height, other.y + other.height) - top};
    }

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
