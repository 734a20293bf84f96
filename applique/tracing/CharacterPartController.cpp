/*
 * Passes each amount from a tracing handle on as OnUpdate, and raises OnFinish when an amount
 * reaches 1 while `_finished` is unset; Initialize has to run first to connect the handle.
 */
#include "applique/tracing/CharacterPartController.h"

#include "engine/scene/GameObject.h"

namespace Pigmo::Minigames::AppliqueColoring {

void CharacterPartController::Initialize(std::span<const std::any>) {
    AnimatedObject::Initialize({});
    _splineSlicedMesh = GetComponentInChildren<Tavo::Game::LearnWrite::SplineSlicedMesh>(true);
    _dragPointController = GetComponentInChildren<Tavo::Game::LearnWrite::DragPoint>(true);
    if (auto* drag = _dragPointController.get())
        _onAmount.Set(drag, drag->OnUpdateAmount, [this](float amount) { UpdatePartAmount(amount); });
    _pathPoints.clear();
    if (auto* path = _pathTransform.get())
        for (Engine::Transform* child : path->children()) _pathPoints.push_back(child->position());
}

// OnUpdate goes out before the finish test, so listeners see the last movement first. Amounts of
// 0.6, 1 and 1 give three updates and one finish.
void CharacterPartController::UpdatePartAmount(float amount) {
    OnUpdate.Raise(this);
    if (amount >= 1 && !_finished) {
        _finished = true;
        OnFinish.Raise(this);
    }
}

void CharacterPartController::PartFinish() {
    _finished = true;
    OnFinish.Raise(this);
}

}  // namespace Pigmo::Minigames::AppliqueColoring
