/*
 * Fills the window's cards with the collectibles of one collection and holds their skeleton assets
 * until it hides. InitializeAnimalsCardViews must collect the cards before UpdateView, which
 * stores the collection and starts LoadAssets as a coroutine. LoadAssets pairs cards and
 * collectibles by index and notes the references it tried to load. OnHided and OnDestroy both hand
 * those back through ReleaseAssets.
 */
#include "shell/collections/scene/AnimalsWindow.h"

#include <exception>

#include "core/asyncs/PromiseExtension.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

namespace Pigmo::Collections::Windows {

using Tavo::Core::Asyncs::Promise;

void AnimalsWindow::Inject(Engine::DiContainer& c) {
    Window::Inject(c);
    _assetsController = c.TryResolve<Controllers::Assets::AssetsController>();
}

void AnimalsWindow::InitializeAnimalsCardViews() {
    _animalCardViews.clear();
    for (auto* card : gameObject()->GetComponentsInChildren<AnimalCardView>(true)) {
        _animalCardViews.emplace_back(card);
        card->Initialize();
    }
}

void AnimalsWindow::UpdateView(
    std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig> collectionConfig) {
    _collectionConfig = std::move(collectionConfig);
    Tavo::Core::Asyncs::PromiseExtension::Promise(
        gameObject(), Tavo::Core::Asyncs::RoutineOf<&AnimalsWindow::LoadAssets>(this));
}

Promise<> AnimalsWindow::LoadAssets() {
    // Hiding the window releases the references noted so far, so the button stays away until the
    // loop below has added its last one.
    if (_closeButton) _closeButton->gameObject()->SetActive(false);
    auto collectibles = _collectionConfig
                            ? _collectionConfig->CollectibleConfigs()
                            : std::vector<std::shared_ptr<Configs::Collectibles::CollectibleConfig>>{};
    size_t count = collectibles.size();
    for (size_t i = 0; i < _animalCardViews.size(); ++i)
        if (auto& card = _animalCardViews[i]) {
            card->SetLoading(true);
            // With 4 collectibles and 6 cards, cards 0 to 3 are on and cards 4 and 5 go off.
            card->SetActive(i < count);
        }
    // The counters are filled in a pass of their own, so they do not wait for the skeletons.
    for (size_t i = 0; i < count && i < _animalCardViews.size(); ++i)
        if (auto& card = _animalCardViews[i]) card->UpdateConfig(collectibles[i]);
    for (size_t i = 0; i < count && i < _animalCardViews.size(); ++i) {
        auto card = _animalCardViews[i];
        auto reference = collectibles[i] ? collectibles[i]->SkeletonAnimationReference() : Engine::AssetRef();
        std::string failure;
        if (!reference) {
            // Nothing to load: the card shows the collectible without an animation.
        } else if (_assetsController) {
            try {
                co_await _assetsController->LoadAsset(reference);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        } else {
            failure = "no assets controller";
        }
        // A refused load (another holder has it) still leaves the asset present for this card.
        if (reference) _loadedAssets.push_back(reference);
        // A load can end without throwing and still leave no asset, so the reference itself is
        // checked too.
        if (failure.empty() && reference && !reference.asset()) failure = "not loaded";
        if (!failure.empty()) {
            Engine::Log::Error("[AnimalsWindow] skeleton " + reference.address() + " of card " +
                                   std::to_string(i) + ": " + failure,
                               this);
            continue;
        }
        // Tested after the wait, because the card may have gone while its skeleton was loading.
        if (!card) continue;
        card->SetLoading(false);
        card->UpdateView();
    }
    if (_closeButton) _closeButton->gameObject()->SetActive(true);
}

void AnimalsWindow::OnHided(bool instant) {
    Window::OnHided(instant);
    ReleaseAssets();
}

void AnimalsWindow::ReleaseAssets() {
    if (_assetsController)
        for (auto& reference : _loadedAssets) _assetsController->ReleaseAsset(reference);
    // Emptying the list keeps a second call, as when OnDestroy follows OnHided, from releasing a
    // reference twice.
    _loadedAssets.clear();
}

}  // namespace Pigmo::Collections::Windows
