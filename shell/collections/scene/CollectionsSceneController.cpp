/*
 * Gathers the section views, has each set its stars and routes their clicks into the animals
 * window. Initialize subscribes to the sections before anything is selected, because opening a
 * lone collection goes through the same click event as a tap.
 */
#include "shell/collections/scene/CollectionsSceneController.h"

namespace Pigmo::Collections::Controllers {

void CollectionsSceneController::Initialize() {
    InitializeSectionViews();
    InitializeAnimalsWindow();
    // With two or more sections, or none, nothing is opened here even when the flag is set.
    if (_openSingleCollection && _sectionViews.size() == 1 && _sectionViews[0]) _sectionViews[0]->Select();
}

void CollectionsSceneController::InitializeSectionViews() {
    _sectionViews.clear();
    if (!_sectionViewsRoot) return;
    for (auto* view : _sectionViewsRoot->gameObject()->GetComponentsInChildren<Views::SectionView>(true)) {
        _sectionViews.emplace_back(view);
        view->InitializeCounter();
        Engine::Ref<CollectionsSceneController> self(this);
        view->OnClicked.Subscribe([self](auto collection) {
            if (self) self->HandleSectionSelection(std::move(collection));
        });
    }
}

void CollectionsSceneController::InitializeAnimalsWindow() {
    if (_animalsWindow) _animalsWindow->InitializeAnimalsCardViews();
}

void CollectionsSceneController::HandleSectionSelection(
    std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig> collectionConfig) {
    if (!_animalsWindow) return;
    // The content is replaced before Show, so the window does not appear with the previously
    // chosen collection.
    _animalsWindow->UpdateView(std::move(collectionConfig));
    _animalsWindow->Show();
}

}  // namespace Pigmo::Collections::Controllers
