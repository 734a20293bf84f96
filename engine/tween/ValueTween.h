#pragma once
// Tween of a value reached through a getter and a setter: floats, 2D and 3D vectors, colors.
// The start is read from the getter at the first step; values between are interpolated without
// clamping (back eases overshoot); with snapping each component is rounded to a whole number.

#include <cmath>
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Engine {

namespace Detail {
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t) {
    return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t)};
}
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) {
    return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t), TweenLerp(a.z, b.z, t)};
}
inline Color TweenLerp(Color a, Color b, float t) {
    return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}
inline float TweenSnap(float v) { return std::nearbyint(v); }
inline Vector2 TweenSnap(Vector2 v) { return {TweenSnap(v.x), TweenSnap(v.y)}; }
inline Vector3 TweenSnap(Vector3 v) { return {TweenSnap(v.x), TweenSnap(v.y), TweenSnap(v.z)}; }
inline Color TweenSnap(Color c) { return c; }  // color channels are fractions
}  // namespace Detail

template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    T startValue() const { return _start; }
    T endValue() const { return _end; }

protected:
    void OnStartup() override { _start = _getter(); }
    void Render(float time) override {
        T v = Detail::TweenLerp(_start, _end, EasedProgress(time));
        if (snapping()) v = Detail::TweenSnap(v);
        _setter(v);
    }

private:
    Getter _getter;
    Setter _setter;
    T _start{};
    T _end;
};

// Shakes a 3D value around its start and comes back to it: `vibrato` extra swings, each swing
// back past the start scaled by `elasticity` (0..1), decaying over time. Vibrato 0 goes out to
// start + punch and back once.
class PunchTween : public Tween {
public:
    PunchTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
               float duration, int vibrato, float elasticity);

protected:
    void OnStartup() override { _start = _getter(); }
    void Render(float time) override;

private:
    std::function<Vector3()> _getter;
    std::function<void(Vector3)> _setter;
    Vector3 _punch;
    Vector3 _start;
    int _vibrato;
    float _elasticity;
};

// Moves a 3D value along straight segments through waypoints at constant speed: progress is
// paced by length, starting from the value at the first step.
class PathTween : public Tween {
public:
    PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
              std::vector<Vector3> waypoints, float duration);
    float PathLength() const { return _total; }

protected:
    void OnStartup() override;
    void Render(float time) override;

private:
    std::function<Vector3()> _getter;
    std::function<void(Vector3)> _setter;
    std::vector<Vector3> _points;  // start, then the waypoints
    std::vector<float> _lengths;   // distance from the start to each point
    float _total = 0;
};

}  // namespace Engine
