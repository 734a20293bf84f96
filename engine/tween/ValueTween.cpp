/*
 * Implements a damped swing that ends where it began and a walk along line segments measured by
 * distance. Both need OnStartup to have read the start before Render runs, and write their result
 * through the setter.
 */
#include "engine/tween/ValueTween.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace Engine {

PunchTween::PunchTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                       float duration, int vibrato, float elasticity)
    : Tween(duration),
      _getter(std::move(getter)),
      _setter(std::move(setter)),
      _punch(punch),
      _vibrato(std::max(0, vibrato)),
      _elasticity(Mathf::Clamp01(elasticity)) {
    SetDefaultEase(Ease::Linear);
}

void PunchTween::Render(float time) {
    float t = EasedProgress(time);
    // The count of half waves is odd, so the last one swings outward like the first: vibrato 10
    // gives 21, and vibrato 0 gives one that peaks at t = 0.5.
    float wave = std::sin(Mathf::PI * t * float(1 + 2 * _vibrato));
    if (wave < 0) wave *= _elasticity;
    if (_vibrato > 0) wave *= 1 - t;
    if (t >= 1) wave = 0;  // lands exactly on the start
    Vector3 v = _start + _punch * wave;
    if (snapping()) v = Detail::TweenSnap(v);
    _setter(v);
}

PathTween::PathTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     std::vector<Vector3> waypoints, float duration)
    : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)) {
    _points.reserve(waypoints.size() + 1);
    // Slot for the start, filled in OnStartup. It keeps _points non-empty, so an empty waypoint
    // list simply holds the start.
    _points.push_back({});
    for (auto& w : waypoints) _points.push_back(w);
    SetDefaultEase(Ease::Linear);
}

void PathTween::OnStartup() {
    _points[0] = _getter();
    // Running totals: points at x = 0, 3 and 10 give 0, 3 and 10.
    _lengths.assign(_points.size(), 0.0f);
    for (size_t i = 1; i < _points.size(); ++i)
        _lengths[i] = _lengths[i - 1] + Vector3::Distance(_points[i - 1], _points[i]);
    _total = _lengths.back();
}

void PathTween::Render(float time) {
    Vector3 v = _points.back();
    if (_total > 0) {
        float d = EasedProgress(time) * _total;
        // First point whose distance reaches d; the segment ends there.
        auto it = std::lower_bound(_lengths.begin() + 1, _lengths.end(), d);
        // An overshooting ease can push d past the end; the last segment is then extended with f
        // above 1.
        if (it == _lengths.end()) it = _lengths.end() - 1;
        size_t i = size_t(it - _lengths.begin());
        float seg = _lengths[i] - _lengths[i - 1];
        // With totals 0, 3, 10 and d = 6.5, f is 3.5 / 7 = 0.5. Coinciding points would divide by
        // zero, hence the fixed 1.
        float f = seg > 0 ? (d - _lengths[i - 1]) / seg : 1.0f;
        v = Detail::TweenLerp(_points[i - 1], _points[i], f);
    }
    if (snapping()) v = Detail::TweenSnap(v);
    _setter(v);
}

}  // namespace Engine
