/*
 * Keeps two parallel arrays of child masks and renderers and switches their objects on and off by
 * part index. InitializeMasks has to fill them first, since until then Valid rejects every index.
 * UpdateView then resets the whole set, while Attach only adds one mask to it.
 */
#include "rewards/views/MaskView.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Rewards::Scripts::Views {

void MaskView::Initialize() {
    SetActive(false);
    InitializeMasks();
}

void MaskView::SetActive(bool active) { gameObject()->SetActive(active); }

void MaskView::InitializeMasks() {
    // Initialize deactivates the view just before this, so inactive children are asked for too.
    _masks = gameObject()->GetComponentsInChildren<Engine::SpriteMask>(true);
    _spriteRenderers = gameObject()->GetComponentsInChildren<Engine::SpriteRenderer>(true);
}

bool MaskView::Valid(int index) const {
    if (index >= 0 && size_t(index) < _masks.size()) return true;
    Engine::Log::Warning("[Rewards] " + gameObject()->name() + ": no mask for part " + std::to_string(index));
    return false;
}

void MaskView::UpdateView(const std::vector<int>& indexes) {
    // Hiding everything first makes the result depend on the list alone: with three masks, {0, 2}
    // shows 0 and 2 and hides 1.
    for (auto* m : _masks) m->gameObject()->SetActive(false);
    for (auto* r : _spriteRenderers) r->gameObject()->SetActive(false);
    for (int i : indexes) {
        if (!Valid(i)) continue;
        _masks[size_t(i)]->gameObject()->SetActive(true);
        if (size_t(i) < _spriteRenderers.size()) _spriteRenderers[size_t(i)]->gameObject()->SetActive(true);
    }
}

void MaskView::Attach(int index) {
    if (Valid(index)) _masks[size_t(index)]->gameObject()->SetActive(true);
}

// Tests the whole parent chain, so masks under a hidden view do not count as attached.
bool MaskView::IsAllAttached() const {
    for (auto* m : _masks)
        if (!m->gameObject()->activeInHierarchy()) return false;
    return true;
}

Engine::GameObject* MaskView::GetMask(int index) const {
    return Valid(index) ? _masks[size_t(index)]->gameObject() : nullptr;
}

Engine::Vector3 MaskView::GetMaskPosition(int index) const {
    if (!Valid(index)) return {};
    Engine::Vector3 p = _masks[size_t(index)]->transform()->position();
    return {p.x * 1.1f, p.y * 1.1f, p.z * 1.1f};
}

}  // namespace Pigmo::Rewards::Scripts::Views
