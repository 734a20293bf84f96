#pragma once
// The cards of one collection. Filling it loads one skeleton per card in turn while the close
// button is hidden; a card whose skeleton cannot be loaded keeps its loading indicator (logged)
// and the next card goes on, so the close button always comes back. The loaded references are
// released when the window starts hiding or is destroyed.

#include <memory>
#include <vector>

#include "core/asyncs/Promise.h"
#include "shell/assets/AssetsController.h"
#include "shell/collections/scene/AnimalCardView.h"
#include "shell/ui/windows/Window.h"

namespace Pigmo::Collections::Windows {

class AnimalsWindow : public UI::Windows::Window {
public:
    Engine::Ref<Engine::UI::Button> _closeButton;

    void Inject(Engine::DiContainer& c) override;
    void OnDestroy() override { ReleaseAssets(); }

    void Initialize() { InitializeAnimalsCardViews(); }
    void InitializeAnimalsCardViews();
    void UpdateView(std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig> collectionConfig);
    Tavo::Core::Asyncs::Promise<> LoadAssets();
    void OnHided(bool instant) override;
    void ReleaseAssets();

    const std::vector<Engine::Ref<AnimalCardView>>& animalCardViews() const { return _animalCardViews; }
    const std::vector<Engine::AssetRef>& loadedAssets() const { return _loadedAssets; }

private:
    std::vector<Engine::Ref<AnimalCardView>> _animalCardViews;
    std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig> _collectionConfig;
    std::vector<Engine::AssetRef> _loadedAssets;
    Controllers::Assets::AssetsController* _assetsController = nullptr;
};

}  // namespace Pigmo::Collections::Windows
