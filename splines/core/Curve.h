/*
 * Evaluates curves from control points passed in on each call, keeping no state. The Bezier
 * formulas all reduce to the private L blend: a cubic blends its four points down to three and
 * hands them to Conic, and a tangent is the difference of the last two blends before the point
 * itself. Spline stands apart and weights its four points by polynomials in u. TavoCurve forwards
 * to Curve, so a change to a point formula here reaches callers of both.
 */
#pragma once
// Closed-form curve formulas: quadratic and cubic Bezier points and tangents by repeated linear
// interpolation, and the cardinal spline. Every formula except Spline clamps u to [0, 1] first.
// TavoCurve offers the same point formulas under its own name.

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"

namespace Tavo::Splines::Core {

class Curve {
public:
    // The curve starts at p0, ends at p2 and is pulled towards p1: for 0, 8, 0 at u = 0.25 the
    // inner blends give 2 and 6, and the result is 3.
    static float Conic(float p0, float p1, float p2, float u) {
        u = Engine::Mathf::Clamp01(u);
        return L(L(p0, p1, u), L(p1, p2, u), u);
    }
    static Engine::Vector3 Conic(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, float u) {
        u = Engine::Mathf::Clamp01(u);
        return L(L(p0, p1, u), L(p1, p2, u), u);
    }
    static Engine::Vector2 Conic(Engine::Vector2 p0, Engine::Vector2 p1, Engine::Vector2 p2, float u) {
        u = Engine::Mathf::Clamp01(u);
        return L(L(p0, p1, u), L(p1, p2, u), u);
    }
    static Engine::Vector3 Cubic(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                 Engine::Vector3 p3, float u) {
        u = Engine::Mathf::Clamp01(u);
        return Conic(L(p0, p1, u), L(p1, p2, u), L(p2, p3, u), u);
    }
    static Engine::Vector2 Cubic(Engine::Vector2 p0, Engine::Vector2 p1, Engine::Vector2 p2,
                                 Engine::Vector2 p3, float u) {
        u = Engine::Mathf::Clamp01(u);
        return Conic(L(p0, p1, u), L(p1, p2, u), L(p2, p3, u), u);
    }
    static Engine::Vector3 ConicTangent(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, float u) {
        u = Engine::Mathf::Clamp01(u);
        return L(p1, p2, u) - L(p0, p1, u);
    }
    // A third of the true derivative (ConicTangent gives half), so it serves for direction, not
    // speed. It is zero at u = 0 when p0 equals p1, and at u = 1 when p2 equals p3.
    static Engine::Vector3 CubicTangent(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                        Engine::Vector3 p3, float u) {
        u = Engine::Mathf::Clamp01(u);
        Engine::Vector3 a = L(p0, p1, u), b = L(p1, p2, u), c = L(p2, p3, u);
        return L(b, c, u) - L(a, b, u);
    }
    // Cardinal spline from p2 (u = 0) to p3 (u = 1) with tension w; u is not clamped.
    static float Spline(float p1, float p2, float p3, float p4, float u, float w) {
        // The four weights sum to 1 whatever u and w are. The slope is w * (p3 - p1) at p2 and w *
        // (p4 - p2) at p3, so adjoining spans with the same w join smoothly. For 0, 10, 20, 40 at
        // u = 0.5 and w = 0.5 the weights are -0.0625, 0.5625, 0.5625, -0.0625, giving 14.375.
        float u2 = u * u, u3 = u2 * u;
        return p1 * (-w * u3 + 2 * w * u2 - w * u) + p2 * ((2 - w) * u3 + (w - 3) * u2 + 1) +
               p3 * ((w - 2) * u3 + (3 - 2 * w) * u2 + w * u) + p4 * (w * u3 - w * u2);
    }
    static Engine::Vector3 Spline(Engine::Vector3 p1, Engine::Vector3 p2, Engine::Vector3 p3,
                                  Engine::Vector3 p4, float u, float w) {
        return {Spline(p1.x, p2.x, p3.x, p4.x, u, w), Spline(p1.y, p2.y, p3.y, p4.y, u, w),
                Spline(p1.z, p2.z, p3.z, p4.z, u, w)};
    }

private:
    // Does not clamp t; the public formulas that use it do so first.
    static float L(float a, float b, float t) { return a + (b - a) * t; }
    static Engine::Vector3 L(Engine::Vector3 a, Engine::Vector3 b, float t) {
        return Engine::Vector3::LerpUnclamped(a, b, t);
    }
    static Engine::Vector2 L(Engine::Vector2 a, Engine::Vector2 b, float t) {
        return Engine::Vector2::LerpUnclamped(a, b, t);
    }
};

class TavoCurve {
public:
    static float Conic(float p0, float p1, float p2, float u) { return Curve::Conic(p0, p1, p2, u); }
    static Engine::Vector3 Conic(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, float u) {
        return Curve::Conic(p0, p1, p2, u);
    }
    static Engine::Vector2 Conic(Engine::Vector2 p0, Engine::Vector2 p1, Engine::Vector2 p2, float u) {
        return Curve::Conic(p0, p1, p2, u);
    }
    static Engine::Vector3 Cubic(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                 Engine::Vector3 p3, float u) {
        return Curve::Cubic(p0, p1, p2, p3, u);
    }
    static Engine::Vector2 Cubic(Engine::Vector2 p0, Engine::Vector2 p1, Engine::Vector2 p2,
                                 Engine::Vector2 p3, float u) {
        return Curve::Cubic(p0, p1, p2, p3, u);
    }
};

}  // namespace Tavo::Splines::Core
