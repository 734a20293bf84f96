#pragma once
// The cubic a*t^3 + b*t^2 + c*t + d and its roots by Cardano's formula in single precision.
// A cubic whose t^3 term is negligible against its other coefficients is solved as the quadratic
// (or linear) equation it really is, instead of dividing by zero; an equation without a real root
// reports NaN in t0, which AddCross skips.

namespace Tavo::Splines::Core {

class CubicRoot {
public:
    constexpr CubicRoot() = default;
    constexpr CubicRoot(float t0, float t1, float t2, float im) : _t0(t0), _t1(t1), _t2(t2), _im(im) {}

    // t0 is the real root; with im != 0, t1 = t2 is the real part of the complex pair.
    float t0() const { return _t0; }
    float t1() const { return _t1; }
    float t2() const { return _t2; }
    float im() const { return _im; }

private:
    float _t0 = 0, _t1 = 0, _t2 = 0, _im = 0;
};

class CubicPoly {
public:
    constexpr CubicPoly() = default;
    constexpr CubicPoly(float a, float b, float c, float d) : _a(a), _b(b), _c(c), _d(d) {}

    constexpr CubicPoly operator+(const CubicPoly& o) const {
        return {_a + o._a, _b + o._b, _c + o._c, _d + o._d};
    }
    constexpr CubicPoly operator-(const CubicPoly& o) const {
        return {_a - o._a, _b - o._b, _c - o._c, _d - o._d};
    }

    float a() const { return _a; }
    float b() const { return _b; }
    float c() const { return _c; }
    float d() const { return _d; }

    CubicRoot Roots() const;

private:
    float _a = 0, _b = 0, _c = 0, _d = 0;
};

}  // namespace Tavo::Splines::Core
