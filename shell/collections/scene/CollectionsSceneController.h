#pragma once
// The collections scene: one section per collection with its stars; tapping a section fills
// the animals window with that collection and shows it. A lone collection is shown at once.

#include <memory>
#include <vector>

#include "engine/scene/Transform.h"
#include "shell/collections/scene/AnimalsWindow.h"
#include "shell/collections/scene/SectionView.h"
#include "shell/loading/SceneControllerBase.h"

namespace Pigmo::Collections::Controllers {

class CollectionsSceneController : public Pigmo::Controllers::Scenes::SceneControllerBase {
public:
    Engine::Ref<Engine::Transform> _sectionViewsRoot;
    Engine::Ref<Windows::AnimalsWindow> _animalsWindow;
    // Shows the animals of the only section on opening.
    bool _openSingleCollection = false;

    void Initialize() override;
    void InitializeSectionViews();
    void InitializeAnimalsWindow();
    void HandleSectionSelection(
        std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig> collectionConfig);

    const std::vector<Engine::Ref<Views::SectionView>>& sectionViews() const { return _sectionViews; }

private:
    std::vector<Engine::Ref<Views::SectionView>> _sectionViews;
};

}  // namespace Pigmo::Collections::Controllers
