/*
 * Composes rotations, applies them to vectors and converts them to and from Euler degrees.
 * AngleAxis builds single-axis rotations, Euler multiplies three of them, and the two readers
 * recover angles wrapped to start at 0. Rotating and inverting assume unit length, which neither
 * the four-float constructor nor multiplication enforces.
 */
#pragma once
// Rotation as a unit quaternion; Euler angles in degrees applied z, then x, then y like the engine's.

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace Engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares components, so q and its negation differ here although they rotate alike.
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {}; }

    // Order matters: a * b applies b first, then a.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Expands the quaternion into its rotation matrix; a length other than 1 would distort the
    // result.
    constexpr Vector3 operator*(Vector3 v) const {
        float x2 = x * 2, y2 = y * 2, z2 = z * 2;
        float xx = x * x2, yy = y * y2, zz = z * z2, xy = x * y2, xz = x * z2, yz = y * z2;
        float wx = w * x2, wy = w * y2, wz = w * z2;
        return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
    }
    // The conjugate, which equals the inverse only at unit length.
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 n = axis.Normalized();
        // Quaternions store half the angle: 90 degrees about z gives z and w of about 0.707.
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    // Angle about z in degrees, the only rotation a 2D game reads back.
    float EulerZ() const {
        // These are the y and x of the rotated x axis, so atan2 yields its heading in the x-y
        // plane. A turn of -90 gives siny = -1 and cosy = 0, read back as 270.
        float siny = 2 * (w * z + x * y);
        float cosy = 1 - 2 * (y * y + z * z);
        float a = std::atan2(siny, cosy) * Mathf::Rad2Deg;
        return a < 0 ? a + 360.0f : a;
    }
    Vector3 EulerAngles() const {
        // z-x-y order decomposition.
        float sinx = 2 * (w * x - y * z);
        // Rounding can push the sine slightly past 1, where asin would return NaN.
        sinx = Mathf::Clamp(sinx, -1.0f, 1.0f);
        float ex = std::asin(sinx);
        float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
        float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
        auto wrap = [](float r) {
            float d = r * Mathf::Rad2Deg;
            return d < 0 ? d + 360.0f : d;
        };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }
};

}  // namespace Engine
