/*
 * Shows one collectible on a card and opens it in the rewards scene. UpdateConfig comes first: it
 * stores the collectible that the counter, the skeleton, the fill and the tap all read. UpdateView
 * follows once the skeleton asset is loaded, and it sets the asset before fitting because the fit
 * measures the mesh now shown. Received counts are asked from the collections controller at each
 * update and not stored here.
 */
#include "shell/collections/scene/AnimalCardView.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

namespace Pigmo::Collections::Windows {

void AnimalCardView::Inject(Engine::DiContainer& c) {
    _collectionsController = c.TryResolve<Controllers::Collections::CollectionsControllerBase>();
    _loadingController = c.TryResolve<Controllers::Loading::LoadingControllerBase>();
    _boundScenesConfig = c.TryResolve<Configs::Common::ScenesConfig>();
}

void AnimalCardView::Initialize() { _button = gameObject()->GetComponent<Engine::UI::Button>(); }

void AnimalCardView::UpdateConfig(
    std::shared_ptr<Configs::Collectibles::CollectibleConfig> collectionConfig) {
    _collectibleConfig = std::move(collectionConfig);
    SetActive(true);
    UpdateCounter();
}

// False also when the collectible or the controller is missing, so UpdateFill then removes the
// fill. With 2 of 5 parts received it is true.
bool AnimalCardView::IsIncomplete() const {
    if (!_collectibleConfig || !_collectionsController) return false;
    return _collectionsController->GetReceivedCollectiblePartsNumber(*_collectibleConfig) <
           _collectibleConfig->GetCollectiblePartsNumber();
}

void AnimalCardView::UpdateCounter() {
    if (!_collectibleConfig || !_collectionsController) return;
    int received = _collectionsController->GetReceivedCollectiblePartsNumber(*_collectibleConfig);
    int total = _collectibleConfig->GetCollectiblePartsNumber();
    if (_counterLabel) _counterLabel->set_text(std::to_string(received) + "/" + std::to_string(total));
    if (_counter) _counter->SetActive(received < total);
}

void AnimalCardView::UpdateView() {
    if (!_collectibleConfig) return;
    if (_skeletonRendererView)
        _skeletonRendererView->SetSkeletonDataAsset(_collectibleConfig->SkeletonAnimation());
    FitSkeleton();
    UpdateFill();
}

// In the area's own space, so a window scaled by its show animation fits the same.
void AnimalCardView::FitSkeleton() {
    auto* area = _skeletonArea.get();
    auto* view = _skeletonRendererView.get();
    auto* animation = view ? view->skeletonAnimation.get() : nullptr;
    // The scale and position set below are local to the skeleton's parent, so they are right only
    // if that parent is the area.
    if (!area || !animation || !animation->valid() || animation->transform()->parent() != area) return;
    Engine::Bounds b = animation->meshGenerator().mesh().bounds();
    Engine::Vector3 size = b.size();
    // Written as negated tests so that NaN is refused along with zero, since the sizes are
    // divisors below.
    if (!(size.x > 0) || !(size.y > 0)) return;
    auto rect = area->rect();
    // The smaller ratio keeps the proportions and fits the whole mesh: 4 by 6 in a 300 by 240 area
    // gives min(75, 40) = 40, so 160 by 240.
    float k = std::min(rect.width / size.x, rect.height / size.y);
    animation->transform()->set_localScale({k, k, k});
    // Scaling moves the mesh's centre to b.center * k, so that offset is taken off the area's
    // centre.
    animation->transform()->set_localPosition(
        {rect.x + rect.width * 0.5f - b.center.x * k, rect.y + rect.height * 0.5f - b.center.y * k, 0});
}

void AnimalCardView::UpdateFill() {
    if (!_skeletonRendererView) return;
    if (IsIncomplete())
        _skeletonRendererView->Fill();
    else
        _skeletonRendererView->RemoveFill();
}

void AnimalCardView::SetLoading(bool val) {
    if (_loadingIndicator) _loadingIndicator->SetActive(val);
    if (_meshRenderer) _meshRenderer->set_enabled(!val);
}

void AnimalCardView::LoadRewardsScene() {
    const Configs::Common::ScenesConfig* scenes = _scenesConfig ? _scenesConfig.get() : _boundScenesConfig;
    if (!_collectibleConfig || !_collectionsController || !_loadingController || !scenes) {
        Engine::Log::Error("[AnimalCardView] " + gameObject()->name() + ": cannot open the rewards scene",
                           this);
        return;
    }
    // Set before the load, since the rewards scene learns from this name which collectible to
    // open.
    _collectionsController->SelectedCollectibleConfigName = _collectibleConfig->Name();
    _loadingController->LoadScene(scenes->RewardsSceneReference());
}

}  // namespace Pigmo::Collections::Windows
