/*
 * Builds and kills the looping scale animation of the target; the scale read at the start is the
 * one Pause writes back.
 */
#include "shell/ui/animations/Pulsation.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Animations {

void Pulsation::Start() {
    if (animateOnStart) Animate();
}

void Pulsation::Animate() {
    auto* t = target.get();
    if (!t) {
        Engine::Log::Error("[Pulsation] " + name() + ": no target to pulse", this);
        return;
    }
    // Pausing first restores the scale, so the next line reads the resting size and not one caught
    // in the middle of a punch.
    if (IsPulsing()) Pause();
    _initScale = t->localScale();
    _animation = Engine::Tweens::NewSequence();
    _animation->SetLoops(-1);
    // With the default fields one loop takes 2 * 0.3 + 2 = 2.6 seconds.
    for (int i = 0; i < repeatingCount; ++i)
        _animation->Append(Engine::Tweens::PunchScale(t, {scaling, scaling, scaling}, duration, 0, 0));
    _animation->AppendInterval(interval);
    _animation->SetTarget(t);
}

void Pulsation::Pause() {
    if (!_animation) return;
    _animation->Kill();
    _animation.reset();
    if (auto* t = target.get()) t->set_localScale(_initScale);
}

}  // namespace Pigmo::Animations
