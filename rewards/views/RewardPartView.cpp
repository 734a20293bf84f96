/*
 * Builds the masked picture of one part and turns pointer and trigger events into drag callbacks.
 * Initialize fills the renderers, selects the part's mask, shifts the content so that the mask
 * lines up with the view, and records the snap position. During a drag the trigger handlers keep
 * IsDraggingFinished up to date, and OnPointerUp reads it to choose between completion and a plain
 * release.
 */
#include "rewards/views/RewardPartView.h"

#include <charconv>

#include "engine/assets/BuiltinAssets.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Rewards::Scripts::Views {

void RewardPartView::Initialize(PartPtr part, CollectiblePtr collectible) {
    _collectiblePartConfig = std::move(part);
    _collectibleConfig = std::move(collectible);
    if (!_collectibleConfig) return;
    _camera = Engine::Camera::main();
    InitializeMainRenderer();
    // The mask view has to be selected before CenterRewardView asks for the position of its mask.
    InitializeMasksController();
    CenterRewardView();
    // Centring moves only the first child, so this is the view's own position, the one OnPointerUp
    // returns to.
    _snapPosition = transform()->position();
}

void RewardPartView::InitializeMainRenderer() {
    const std::string who = "[Rewards] " + _collectibleConfig->name() + ": ";
    auto skeleton =
        std::dynamic_pointer_cast<Engine::SkeletonDataAsset>(_collectibleConfig->SkeletonAnimation());
    if (!skeleton)
        Engine::Log::Error(who + "its skeleton data is not loaded; the part shows without the animal");
    auto background =
        std::dynamic_pointer_cast<Engine::TextureAsset>(_collectibleConfig->SmallBackgroundSprite());
    if (_backgroundSpriteRenderer) {
        if (background && background->texture) {
            auto tex = background->texture;
            _backgroundSpriteRenderer->set_sprite(Engine::Sprite::Create(
                tex, Engine::Rect{0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f}, 100));
        } else {
            Engine::Log::Error(who + "its small background is not loaded");
        }
    }
    if (_mainRenderer) {
        _mainRenderer->skeletonDataAsset = skeleton;
        // Runs even when the skeleton is null, so data from an earlier Initialize does not stay on
        // the renderer.
        _mainRenderer->Initialize(true);
    }
}

void RewardPartView::InitializeMasksController() {
    if (!_masksController) return;
    _masksController->InitializeMaskViews();
    _masksController->SetView(_collectibleConfig->Type(), GetPartIndex());
}

void RewardPartView::CenterRewardView() {
    if (transform()->childCount() == 0 || !_masksController) return;
    Engine::Transform* content = transform()->GetChild(0);
    // Clearing the old offset before measuring keeps repeated calls from adding up. With the view
    // at x = 1 and a reported mask position of 2.2, the content then moves by -1.2.
    content->set_localPosition({0, 0, 0});
    Engine::Vector3 shift = transform()->position() - _masksController->GetMaskPosition(GetPartIndex());
    content->set_position(content->position() + shift);
}

void RewardPartView::UpdateSnapPosition() { _snapPosition = transform()->position(); }
Engine::Vector3 RewardPartView::GetPosition() const { return transform()->position(); }
void RewardPartView::SetPosition(Engine::Vector3 p) { transform()->set_position(p); }
void RewardPartView::ReturnToSnapPosition(float duration) {
    Engine::Tweens::Move(transform(), _snapPosition, duration);
}

std::optional<int> RewardPartView::GetMaskIndex(std::string_view name) {
    auto first = name.find('_');
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view rest = name.substr(first + 1);
    // "Mask_12_a" leaves "12_a" after the first cut and "12" after this one; without a second "_"
    // the rest is kept whole.
    rest = rest.substr(0, rest.find('_'));
    int value = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Requiring the parse to reach the end rejects names such as "Mask_1x", and the error code
    // covers numbers too large for int.
    if (ec != std::errc() || end != rest.data() + rest.size() || rest.empty()) return std::nullopt;
    return value;
}

void RewardPartView::SetActive(bool active) {
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(active);
}

void RewardPartView::OnPointerDown(Engine::UI::PointerEventData&) {
    if (OnDraggingStarted) OnDraggingStarted();
    IsDragging = true;
    if (_sortingGroup) _sortingGroup->set_enabled(true);
}

void RewardPartView::OnPointerUp(Engine::UI::PointerEventData&) {
    if (IsDraggingFinished) {
        // The callback runs while the content is still visible and the view is still where it was
        // released; hiding and snapping back come after.
        if (OnDraggingCompleted) OnDraggingCompleted(*this);
        SetActive(false);
    } else if (OnDraggingFinished) {
        OnDraggingFinished();
    }
    if (_sortingGroup) _sortingGroup->set_enabled(false);
    IsDragging = false;
    transform()->set_position(_snapPosition);
}

// Colliders without a sprite mask, and masks whose name gives no index, never match, so touching
// them leaves the drag state alone.
bool RewardPartView::IsOwnMask(Engine::Collider2D* other) const {
    auto* mask = other ? other->GetComponent<Engine::SpriteMask>() : nullptr;
    if (!mask) return false;
    auto index = GetMaskIndex(mask->gameObject()->name());
    return index && *index == GetPartIndex();
}

void RewardPartView::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (IsOwnMask(other)) IsDraggingFinished = true;
}

void RewardPartView::OnTriggerExit2D(Engine::Collider2D* other) {
    if (IsOwnMask(other)) IsDraggingFinished = false;
}

}  // namespace Pigmo::Rewards::Scripts::Views
