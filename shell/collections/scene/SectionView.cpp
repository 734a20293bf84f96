/*
 * Turns the number of received collectibles into lit stars and passes the section's collection to
 * whoever listens for its selection.
 */
#include "shell/collections/scene/SectionView.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Collections::Views {

void SectionView::Inject(Engine::DiContainer& c) {
    _collectionsController = c.TryResolve<Controllers::Collections::CollectionsControllerBase>();
}

void SectionView::InitializeCounter() {
    int completed = 0;
    if (_collectionsController && collectiblesCollectionConfig)
        completed = _collectionsController->GetReceivedCollectibles(*collectiblesCollectionConfig);
    else
        Engine::Log::Error(
            "[SectionView] " + gameObject()->name() + ": no collection or no collections controller", this);
    // Stars light from the front: 2 completed of 3 stars lights indices 0 and 1. A count above the
    // number of stars lights them all, and the logged failure above leaves 0, so all show the
    // inactive sprite.
    for (size_t i = 0; i < _starImages.size(); ++i)
        if (_starImages[i])
            _starImages[i]->set_sprite(int(i) < completed ? _starActiveSprite : _starInactiveSprite);
}

void SectionView::Select() {
    if (OnClicked.Count() > 0) OnClicked.Raise(collectiblesCollectionConfig);
}

}  // namespace Pigmo::Collections::Views
