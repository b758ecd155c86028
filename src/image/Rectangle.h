#pragma once

// An axis-aligned rectangle in doubles; right and bottom are derived.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

    double get_right() const { return x + width; }
    double get_bottom() const { return y + height; }
};
