#include "rewards/RewardButton.h"

#include <stdexcept>

#include "core/collections/ListExtension.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/skeleton/SkeletonData.h"
#include "shell/assets/AssetsController.h"
#include "shell/collections/CollectionsControllerBase.h"

namespace Pigmo::Minigames::Rewards {

void RewardButton::Inject(Engine::DiContainer& c) {
    _collectionsController = c.TryResolve<Controllers::Collections::CollectionsControllerBase>();
    _assetsController = c.TryResolve<Controllers::Assets::AssetsController>();
}

void RewardButton::Initialize(PartPtr part) {
    _collectiblePartConfig = std::move(part);
    bool isEmpty = !_collectiblePartConfig || _collectiblePartConfig->IsEmpty();
    if (!isEmpty && !InitializeRewardPartView()) isEmpty = true;
    _showsEmpty = isEmpty;
    UpdateView(isEmpty);
}

bool RewardButton::InitializeRewardPartView() {
    const std::string who = "[Rewards] part " + _collectiblePartConfig->name() + ": ";
    Controllers::Collections::CollectionsControllerBase::CollectiblePtr collectible;
    try {
        if (_collectionsController) collectible = _collectionsController->LastCollectibleConfig();
    } catch (const std::out_of_range&) {
        collectible = nullptr;
    }
    if (!collectible) {
        Engine::Log::Error(who + "no collectible holds the last received part; shown as the empty reward");
        return false;
    }
    if (!std::dynamic_pointer_cast<Engine::SkeletonDataAsset>(collectible->SkeletonAnimation())) {
        Engine::Log::Error(who + collectible->name() + " has no loaded skeleton; shown as the empty reward");
        return false;
    }
    if (_rewardPartView) _rewardPartView->Initialize(_collectiblePartConfig, collectible);
    if (_nameLabel) _nameLabel->set_text(collectible->Name());
    return true;
}

void RewardButton::UpdateView(bool isEmpty) {
    if (_rewardPartView) _rewardPartView->SetActive(!isEmpty);
    if (_emptyView) _emptyView->SetActive(isEmpty);
    if (_nameLabel) _nameLabel->gameObject()->SetActive(!isEmpty);
    auto chosen = Tavo::Core::Collections::ListExtension::GetRandom(_emptyObjects);
    for (auto& o : _emptyObjects)
        if (o) o->SetActive(o == chosen);
}

}  // namespace Pigmo::Minigames::Rewards
