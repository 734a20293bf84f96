/*
 * Start turns each child's placed position into a flake with a random fall speed and sway phase.
 * Update advances one clock, steps each flake and writes its position to the child at the same
 * index.
 */
#include "shell/mainmenu/SnowController.h"

#include <cmath>
#include <numbers>

#include "engine/app/Time.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"

namespace Pigmo::MainMenu {

void SnowController::Start() {
    _childTransforms.clear();
    _flakes.clear();
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto* t = transform()->GetChild(i);
        _childTransforms.emplace_back(t);
        Flake f;
        f.baseX = t->localPosition().x;
        f.y = t->localPosition().y;
        f.fall = _fallRange.Random();
        f.phase = Engine::Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
        _flakes.push_back(f);
    }
}

// Works on the distance below the top edge, so falling adds to it: with height 11.5, y -5.7, fall
// 0.5 and dt 0.2, 11.55 wraps to 0.05 and y becomes 5.7.
SnowController::Flake SnowController::Step(Flake flake, float dt, Engine::Vector2 size) {
    float h = size.y;
    if (!(h > 0) || !(dt > 0)) return flake;
    // Wrapped from the bottom edge back to the top one.
    flake.y = h / 2 - std::fmod(std::fmod(h / 2 - flake.y + flake.fall * dt, h) + h, h);
    return flake;
}

Engine::Vector3 SnowController::Position(const Flake& flake, float time) const {
    float period = _swayPeriod > 0 ? _swayPeriod : 1;
    // Offset from the fixed baseX, not from the last position, so the sway cannot pile up into
    // drift.
    float sway = _swayAmplitude * std::sin(2 * std::numbers::pi_v<float> * time / period + flake.phase);
    return {flake.baseX + sway, flake.y, 0};
}

void SnowController::Update() {
    float dt = Engine::Time::deltaTime();
    _time += dt;
    for (size_t i = 0; i < _childTransforms.size(); ++i) {
        _flakes[i] = Step(_flakes[i], dt, _size);
        if (auto& t = _childTransforms[i]) t->set_localPosition(Position(_flakes[i], _time));
    }
}

}  // namespace Pigmo::MainMenu
