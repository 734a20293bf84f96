/*
 * Builds and applies 4x4 transforms to column vectors. A default matrix is the identity, and TRS
 * and Ortho rely on that by writing only the entries that differ. Element access goes through
 * at(row, col), which hides the column-major storage from the other methods. Points take the
 * translation column into account, while vectors ignore it.
 */
#pragma once
// Column-major 4x4 matrix for transforms and cameras (m[col][row] as in the usual GL layout).

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Engine {

struct Matrix4x4 {
    // m[c * 4 + r]
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    // The product applies o first and then this matrix, so a parent's matrix goes on the left of
    // its child's.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    Vector3 MultiplyPoint(Vector3 p) const {
        float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
        float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
        float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
        float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        // Divides by w for projective matrices. A w of 1 needs no division, and a w of 0 cannot be
        // divided by, so x, y and z are returned as they are.
        if (w != 1.0f && w != 0.0f) return {x / w, y / w, z / w};
        return {x, y, z};
    }
    // Skips the bottom row, which suits matrices whose last row is 0, 0, 0, 1, such as those from
    // TRS.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    // Scale still applies, so a unit direction may come back with another length.
    Vector3 MultiplyVector(Vector3 v) const {
        return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
                at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
                at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
    }
    // Scales, then rotates, then translates. Each of the first three columns is where the rotation
    // sends one scaled axis.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s) {
        Matrix4x4 r;
        Vector3 cx = q * Vector3{s.x, 0, 0}, cy = q * Vector3{0, s.y, 0}, cz = q * Vector3{0, 0, s.z};
        r.at(0, 0) = cx.x;
        r.at(1, 0) = cx.y;
        r.at(2, 0) = cx.z;
        r.at(0, 1) = cy.x;
        r.at(1, 1) = cy.y;
        r.at(2, 1) = cy.z;
        r.at(0, 2) = cz.x;
        r.at(1, 2) = cz.y;
        r.at(2, 2) = cz.z;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    // Maps the box to -1..1 on each axis. With left 0 and right 10, the scale is 0.2 and the shift
    // -1, so x = 10 lands on 1. Opposite limits must differ.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
        Matrix4x4 r;
        r.at(0, 0) = 2 / (right - left);
        r.at(1, 1) = 2 / (top - bottom);
        // The minus sign makes the view look down -z: z = -zNear maps to -1 and z = -zFar to 1.
        r.at(2, 2) = -2 / (zFar - zNear);
        r.at(0, 3) = -(right + left) / (right - left);
        r.at(1, 3) = -(top + bottom) / (top - bottom);
        r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
        return r;
    }
    // General inverse (cofactor expansion); a singular matrix gives the identity.
    Matrix4x4 Inverse() const;
};

}  // namespace Engine
