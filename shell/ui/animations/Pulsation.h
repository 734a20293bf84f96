#pragma once
// Makes its target pulse: a sequence that loops for ever of repeatingCount scale punches (out by
// `scaling` on each axis and back once, over `duration` each), then `interval` seconds of rest.
// Pause kills it and puts the scale back. Animate while a pulsation runs restarts it from the
// remembered scale, so a second call never leaves an orphaned loop or an enlarged target.
// Designer fields: animateOnStart, duration, scaling, repeatingCount, interval, target.

#include <memory>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"

namespace Pigmo::Animations {

class Pulsation : public Engine::Component {
public:
    bool animateOnStart = false;
    float duration = 0.3f;
    float scaling = 0.2f;
    int repeatingCount = 2;
    float interval = 2;
    Engine::Ref<Engine::Transform> target;

    void Start() override;
    void Animate();
    void Pause();

    bool IsPulsing() const { return _animation && _animation->IsActive(); }

private:
    std::shared_ptr<Engine::Sequence> _animation;
    Engine::Vector3 _initScale{1, 1, 1};
};

}  // namespace Pigmo::Animations
