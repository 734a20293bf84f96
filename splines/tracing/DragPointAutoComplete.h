#pragma once
// Completes a stroke released near its end: a drag that ends (not by a rejected move) at a
// progress of `_autoCompleteCondition` or more, and below 1, switches the completion on, and
// from the next late update on the handle reports progress 1 and sits on the stroke's end, every
// frame. Designer fields: `_autoCompleteCondition`, `_spline`, `_animator`, `_animatorAmount`.

#include "engine/scene/Component.h"
#include "splines/spline/TavoSpline.h"
#include "splines/tracing/DragPoint.h"
#include "splines/tracing/Subscription.h"

namespace Tavo::Game::LearnWrite {

class DragPointAutoComplete : public Engine::Component {
public:
    float _autoCompleteCondition = 0.8f;
    Engine::Ref<Splines::TavoSpline> _spline;
    Engine::Ref<DragPointAnimator> _animator;
    float _animatorAmount = 0;

    bool CompleteActive() const { return _completeActive; }
    void UpdateAmountHandler(float amount) { _amount = amount; }
    void TryComplete(Engine::Vector2 screenPosition);

    void Awake() override;
    void LateUpdate() override;

private:
    bool _completeActive = false;
    float _amount = 0;
    float _startAmount = -1;
    Splines::Core::TavoSplineGeometry _splineGeometry;
    Engine::Ref<DragPoint> _dragPoint;
    Subscription<float> _onUpdate;
    Subscription<Engine::Vector2> _onDragEnd;
};

}  // namespace Tavo::Game::LearnWrite
