#include "Matrix4.h"

std::array<float, 16> Matrix4::createOrtho(double x0, double x1, double y0, double y1,
                                           double zNear, double zFar) {
    auto f = [](double value) { return static_cast<float>(value); };
    return {
        f(2.0 / (x1 - x0)), 0.0f, 0.0f, 0.0f,
        0.0f, f(2.0 / (y1 - y0)), 0.0f, 0.0f,
        0.0f, 0.0f, f(-2.0 / (zFar - zNear)), 0.0f,
        f(-(x0 + x1) / (x1 - x0)), f(-(y0 + y1) / (y1 - y0)), f(-(zFar + zNear) / (zFar - zNear)), 1.0f,
    };
}
