/*
 * Shows a collectible in one of two looks, picked by _isAllReceivedAndAttached: partly masked with
 * the back visible, or complete with the animation and title. Initialize works out the flag and
 * then sets up renderers, title and masks from it. Attach later reveals single masks and switches
 * to the complete look once the masks controller reports that all are attached.
 */
#include "rewards/views/RewardView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "shell/collections/CollectionsControllerBase.h"
#include "shell/collections/scene/MeshRendererExtension.h"

namespace Pigmo::Rewards::Scripts::Views {

void RewardView::Inject(Engine::DiContainer& c) {
    _collectionsController = c.TryResolve<Pigmo::Controllers::Collections::CollectionsControllerBase>();
}

void RewardView::Initialize(PartPtr part, CollectiblePtr collectible) {
    _collectiblePartConfig = std::move(part);
    _collectibleConfig = std::move(collectible);
    if (!_collectibleConfig) {
        Engine::Log::Error("[Rewards] " + gameObject()->name() + ": no collectible to show");
        return;
    }
    // Has to come before the next two calls, which both read the flag. It is false when no
    // collections controller was resolved.
    _isAllReceivedAndAttached = IsAllReceivedAndAttached();
    InitializeRenderers();
    InitializeTitleLabel();
    InitializeMasksController();
    SetActive(true);
}

void RewardView::InitializeRenderers() {
    auto data = _collectibleConfig->SkeletonAnimation();
    if (!data)
        Engine::Log::Error("[Rewards] " + _collectibleConfig->name() + ": its skeleton data is not loaded");
    if (_blockedRenderer) {
        _blockedRenderer->SetSkeletonDataAsset(data);
        _blockedRenderer->Fill();
    }
    if (_mainRenderer) {
        _mainRenderer->skeletonDataAsset = std::dynamic_pointer_cast<Engine::SkeletonDataAsset>(data);
        _mainRenderer->Initialize(true);
        // The animation is named only after Initialize has rebuilt the renderer with the new
        // skeleton data.
        if (_isAllReceivedAndAttached) _mainRenderer->set_AnimationName(_animationKey);
    }
    if (_back) _back->SetActive(!_isAllReceivedAndAttached);
    // Without a rectangle there is nothing to fit to, so both renderers keep their own scale and
    // position.
    if (!_rectTransform) return;
    using Pigmo::Extensions::MeshRendererExtension;
    for (Engine::Renderer* r :
         {static_cast<Engine::Renderer*>(_mainRenderer.get()), _blockedMeshRenderer.get()}) {
        // An unset reference stays null through the cast, so either renderer may be missing.
        if (!r) continue;
        MeshRendererExtension::Rescale(*r, *_rectTransform);
        MeshRendererExtension::Center(*r, *_rectTransform);
    }
}

void RewardView::InitializeTitleLabel() {
    if (!_titleLabel) return;
    _titleLabel->set_text(_collectibleConfig ? _collectibleConfig->Name() : std::string());
    // The label's parent is toggled, not the label, so whatever else sits under that parent
    // appears and disappears with the title.
    if (auto* parent = _titleLabel->transform()->parent())
        parent->gameObject()->SetActive(_isAllReceivedAndAttached);
}

void RewardView::InitializeMasksController() {
    if (!_masksController) return;
    std::vector<int> indexes;
    if (_collectionsController)
        indexes = _collectionsController->GetReceivedCollectiblePartIndexes(*_collectibleConfig);
    // The new part already counts as received but must wait for Attach: with 0, 1 and 2 received
    // and 2 just won, only 0 and 1 are passed on.
    if (_collectiblePartConfig) std::erase(indexes, _collectiblePartConfig->Index());
    _masksController->InitializeMaskViews();
    _masksController->SetView(_collectibleConfig->Type(), indexes);
}

void RewardView::SetActive(bool active) {
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(active);
}

bool RewardView::IsAllReceivedAndAttached() const {
    return _collectionsController && _collectibleConfig &&
           _collectionsController->IsAllCollectiblePartsReceived(*_collectibleConfig);
}

bool RewardView::IsAllAttached() const { return _masksController && _masksController->IsAllAttached(); }

void RewardView::Attach(int index) {
    if (!_masksController) return;
    _masksController->Attach(index);
    // Until the last mask is attached only the masks change; the steps below repeat what
    // Initialize does for a complete collectible.
    if (!_masksController->IsAllAttached()) return;
    _isAllReceivedAndAttached = true;
    if (_mainRenderer) _mainRenderer->set_AnimationName(_animationKey);
    if (_back) _back->SetActive(false);
    InitializeTitleLabel();
}

// Unlike Attach, this leaves the flag, the back and the title as they are.
void RewardView::SetPuzzlesState() {
    if (!_collectibleConfig) return;
    if (_masksController) _masksController->SetView(_collectibleConfig->Type());
    if (_mainRenderer) _mainRenderer->set_AnimationName(_idleKey);
}

}  // namespace Pigmo::Rewards::Scripts::Views
