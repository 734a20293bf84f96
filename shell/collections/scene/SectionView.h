#pragma once
// One collection in the collections scene: a row of stars, one lit per completed collectible,
// set when the scene initialises. Its button (wired in the scene) calls Select, which raises
// OnClicked with the collection.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "shell/collections/CollectionsControllerBase.h"

namespace Pigmo::Collections::Views {

class SectionView : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::UI::Image>> _starImages;
    Engine::SpritePtr _starActiveSprite;
    Engine::SpritePtr _starInactiveSprite;
    std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig> collectiblesCollectionConfig;
    Engine::Event<std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig>> OnClicked;

    void Inject(Engine::DiContainer& c) override;
    void Initialize() { InitializeCounter(); }
    void InitializeCounter();
    void Select();

    Controllers::Collections::CollectionsControllerBase* _collectionsController = nullptr;
};

}  // namespace Pigmo::Collections::Views
