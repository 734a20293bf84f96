#pragma once
// The wrong-move shake: remembers the progress of the handle's last rejected move, and each time
// it is enabled punches `_view` sideways to the stroke there (a tenth of a unit, 1 s); disabling
// stops the shake and puts `_view` back. What enables it is scene data.
// Designer fields: `_spline`, `_view`.

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "splines/spline/TavoSpline.h"
#include "splines/tracing/DragPoint.h"
#include "splines/tracing/Subscription.h"

namespace Tavo::Game::LearnWrite {

class DragPointNormal : public Engine::Component {
public:
    Engine::Ref<Splines::TavoSpline> _spline;
    Engine::Ref<Engine::Transform> _view;
    float u = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Splines::Core::TavoSplineGeometry _splineGeometry;
    bool _active = false;
    Engine::TweenPtr _tween;
    Subscription<float> _onIncorrect;
};

}  // namespace Tavo::Game::LearnWrite
