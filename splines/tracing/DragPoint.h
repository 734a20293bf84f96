#pragma once
// The tracing handle of one stroke. The finger drags it along the stroke's spline: each move is
// projected onto the stroke inside a small progress window around the current progress, and the
// handle goes to the point found (on the stroke, not under the finger), only forward. A move too
// far from the stroke, or back by more than `_backThreshold`, is reported through
// OnIncorrectAmount and ends the drag; a small step back is ignored. Progress is parametric in
// [0, 1]; at 1 the stroke is traced and further moves do nothing. The stroke is copied to world
// space once, when the handle wakes; the handle then sits on its first point.
// Screen points become world points where the main camera's ray meets the plane z = 0; a ray
// parallel to the plane gives its origin.
// Designer fields: `_animator`, `_spline` and the `_*Range`, `_backThreshold`, `_softError`,
// `_pointShape` settings.

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "splines/spline/TavoSpline.h"
#include "splines/tracing/DragPointEvents.h"
#include "splines/tracing/Subscription.h"

namespace Tavo::Game::LearnWrite {

class DragPoint : public Engine::Component {
public:
    Engine::Ref<DragPointAnimator> _animator;
    float _amount = 0;
    Engine::Ref<Splines::TavoSpline> _spline;
    float _forwardRange = 0.05f;
    float _backwardRange = 0.05f;
    float _widthRange = 0.75f;
    float _backThreshold = 0.15f;
    bool _softError = false;
    bool _pointShape = false;

    Engine::Event<float> OnUpdateAmount;
    Engine::Event<float> OnIncorrectAmount;

    float Amount() const { return _amount; }
    const Splines::Core::TavoSplineGeometry& SplineGeometry() const { return _splineGeometry; }

    void ApplyThumbProjection(Engine::Vector3 worldP, bool limit);
    void UpdateAmount(float amount);
    void ThumbOnDrag(Engine::Vector2 p);
    void ThumbOnClick(Engine::Vector2 p);
    static Engine::Vector2 Raycast(const Engine::Camera* mainCamera, Engine::Vector3 screenPosition);

    void Awake() override;

private:
    void SetAmount(float amount);

    Engine::Ref<DragPointEvents> _dragPoint;
    Splines::Core::TavoSplineGeometry _splineGeometry;
    Engine::Ref<Engine::Camera> _camera;
    bool _ready = false;
    Subscription<Engine::Vector2> _onDrag, _onClick;
    Subscription<> _onOneClick;
};

}  // namespace Tavo::Game::LearnWrite
