#pragma once
// The guide dots of a stroke, child objects of a points parent in stroke order.
// - SplinePathPointsHandler hides each dot once the tracing handle reaches the next one (the last
//   dot stays; nothing shows again when the handle moves back). Each dot's progress is found once,
//   when the handler wakes, by a windowed projection centred on the previous dot's progress.
// - SplinePathPointBuilderAmount reveals the dots one after another as its `_amount` grows
//   (rounded to the nearest dot, halves to even); it never hides them again.
// - SplinePathPointsBlinkAnimation runs a light along the dots, `_velocity` runs a second,
//   fading each dot in and the previous one out over 0.1 s.
// - SplinePathSimplePoint is one dot with its sprite renderer.
// - SplinePathDrawer holds layout settings only; SplinePathProjection holds nothing at all.
// Designer fields: those listed first in each class.

#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "splines/core/PolyLength.h"
#include "splines/core/TavoSplineGeometry.h"
#include "splines/spline/TavoSpline.h"
#include "splines/tracing/DragPoint.h"
#include "splines/tracing/Subscription.h"

namespace Tavo::Game::LearnWrite {

class SplinePathPointsHandler : public Engine::Component {
public:
    struct Point {
        Engine::Ref<Engine::Transform> point;
        float projection = 0;
    };

    Engine::Ref<Splines::TavoSpline> _spline;
    float _forwardRange = 0.15f;
    float _backRange = 0.15f;
    Engine::Ref<DragPoint> _dragPoint;
    Engine::Ref<Engine::Transform> _pointsParent;

    const std::vector<Point>& Points() const { return _points; }
    void UpdateAmountHandler(float amount);
    void Awake() override;

private:
    std::vector<Point> _points;
    int _lastPointIndex = 0;
    Splines::Core::TavoSplineGeometry _splineGeometry;
    Subscription<float> _onUpdate;
};

class SplinePathPointBuilderAmount : public Engine::Component {
public:
    struct Point {
        Engine::Vector3 initScale;
        Engine::Ref<Engine::Transform> pointTransform;
    };

    float _amount = 0;
    Engine::Ref<Engine::Transform> _pointParent;

    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<Point> _points;
    int _eqIndex = -1;
};

class SplinePathSimplePoint : public Engine::Component {
public:
    Engine::Ref<Engine::SpriteRenderer> _main;
    Engine::SpriteRenderer* Main() const { return _main.get(); }
    void BlinkOn();
    void BlinkOff();
};

class SplinePathPointsBlinkAnimation : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> _pointsParent;
    float _velocity = 1;
    float _amount = 0;

    void Awake() override;
    void LateUpdate() override;
    int LitIndex() const { return _eqIndex; }

private:
    std::vector<Engine::Ref<SplinePathSimplePoint>> _points;
    int _lastIndex = 0;
    int _eqIndex = -1;
};

class SplinePathDrawer : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> _parent;
    Engine::Ref<Engine::GameObject> _pointSimple;
    Engine::Ref<Engine::GameObject> _pointFinish;
    float _offset = 0.7f;
};

// Made from a stroke's geometry and keeping none of it: nothing of the stroke outlives it.
class SplinePathProjection {
public:
    explicit SplinePathProjection(const Tavo::Splines::Core::TavoSplineGeometry&) {}
};

}  // namespace Tavo::Game::LearnWrite
