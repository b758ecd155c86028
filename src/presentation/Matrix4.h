#pragma once

#include <array>

class Matrix4 {
public:
    // The glOrtho projection (left x0, right x1, bottom y0, top y1), computed in
    // doubles and handed out column-major, as uniformMatrix4fv takes it untransposed.
    static std::array<float, 16> createOrtho(double x0, double x1, double y0, double y1,
                                             double zNear, double zFar);
};
