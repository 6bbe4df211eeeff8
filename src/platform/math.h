#pragma once
// Small value types of the engine layer: 3-vectors, colours, rectangles and 4x4 matrices.
#include <array>
#include <cmath>

namespace platform {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Distance(const Vec3& a, const Vec3& b) {
    return (a - b).Length();
}

// RGBA, each 0..1. The alpha is the opacity.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static Color FromHex(unsigned rgb, float alpha = 1);
};

// Axis-aligned rectangle by its lower-left corner and size, in world units.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // Half-open on the right and top edges: left <= px < left + width.
    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// Column-major 4x4 affine matrix.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    // T * Ry * Rx * Rz * S: Euler angles in degrees, applied about z first, then x,
    // then y, as game engines usually do.
    static Mat4 TRS(const Vec3& t, const Vec3& eulerDeg, const Vec3& s);
    Mat4 operator*(const Mat4& o) const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 TransformVector(const Vec3& v) const;
    Vec3 Translation() const { return {m[12], m[13], m[14]}; }
    Mat4 Inverse() const;
};

}  // namespace platform
