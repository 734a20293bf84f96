/*
 * Keeps one mask view active at a time and forwards part indexes to it. InitializeMaskViews
 * gathers and hides the views, then SetView picks one by collectible type; until that succeeds,
 * Attach does nothing and the queries return false, null or a zero vector.
 */
#include "rewards/controllers/MasksController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Rewards::Scripts::Controllers {

void MasksController::InitializeMaskViews() {
    _currentMaskView = nullptr;
    // True includes inactive children, so views hidden by an earlier call are found again.
    _maskViews = gameObject()->GetComponentsInChildren<Views::MaskView>(true);
    for (auto* v : _maskViews) {
        v->SetActive(false);
        v->InitializeMasks();
    }
}

Views::MaskView* MasksController::GetMaskView(CollectibleType type) const {
    // If two views share a type, the first in the list is used.
    for (auto* v : _maskViews)
        if (v->CollectibleType() == type) return v;
    return nullptr;
}

void MasksController::SetView(CollectibleType type, const std::vector<int>& indexes) {
    // Hidden before the lookup, so an unknown type leaves no view selected rather than the
    // previous animal's masks.
    if (_currentMaskView) _currentMaskView->SetActive(false);
    _currentMaskView = GetMaskView(type);
    if (!_currentMaskView) {
        Engine::Log::Error("[Rewards] " + gameObject()->name() + ": no mask set for collectible type " +
                           std::to_string(int(type)));
        return;
    }
    _currentMaskView->SetActive(true);
    _currentMaskView->UpdateView(indexes);
}

void MasksController::Attach(int index) {
    if (_currentMaskView) _currentMaskView->Attach(index);
}
bool MasksController::IsAllAttached() const { return _currentMaskView && _currentMaskView->IsAllAttached(); }
Engine::GameObject* MasksController::GetMask(int index) const {
    return _currentMaskView ? _currentMaskView->GetMask(index) : nullptr;
}
Engine::Vector3 MasksController::GetMaskPosition(int index) const {
    return _currentMaskView ? _currentMaskView->GetMaskPosition(index) : Engine::Vector3{};
}

}  // namespace Pigmo::Rewards::Scripts::Controllers
