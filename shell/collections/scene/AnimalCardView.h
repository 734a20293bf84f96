#pragma once
// One collectible in the animals window: its skeleton (flat-filled while parts are missing),
// a received/total counter shown only while incomplete, and a loading indicator until the
// skeleton has loaded. Its button (wired in the scene) calls LoadRewardsScene. With
// `_skeletonArea` set (the skeleton's object a child of it), a newly shown skeleton is scaled and
// placed to fill that rectangle in its first pose, whatever the window's animation is doing.

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "shell/collections/CollectionsControllerBase.h"
#include "shell/collections/scene/SkeletonRendererView.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/loading/ScenesConfig.h"

namespace Pigmo::Collections::Windows {

class AnimalCardView : public Engine::Component {
public:
    static constexpr const char* kCounterFormat = "{0}/{1}";

    Engine::Ref<Engine::UI::Text> _counterLabel;
    Engine::Ref<Engine::GameObject> _counter;
    Engine::Ref<Engine::Renderer> _meshRenderer;
    Engine::Ref<Engine::GameObject> _loadingIndicator;
    Engine::Ref<Views::SkeletonRendererView> _skeletonRendererView;
    Engine::Ref<Engine::UI::RectTransform> _skeletonArea;
    std::shared_ptr<Configs::Common::ScenesConfig> _scenesConfig;

    void Inject(Engine::DiContainer& c) override;
    void Initialize();
    void UpdateConfig(std::shared_ptr<Configs::Collectibles::CollectibleConfig> collectionConfig);
    void SetActive(bool value) { gameObject()->SetActive(value); }
    void UpdateCounter();
    void UpdateView();
    void UpdateFill();
    void SetLoading(bool val);
    void LoadRewardsScene();

    const std::shared_ptr<Configs::Collectibles::CollectibleConfig>& collectibleConfig() const {
        return _collectibleConfig;
    }
    Engine::UI::Button* button() const { return _button.get(); }

private:
    bool IsIncomplete() const;
    void FitSkeleton();

    Engine::Ref<Engine::UI::Button> _button;
    std::shared_ptr<Configs::Collectibles::CollectibleConfig> _collectibleConfig;
    Controllers::Collections::CollectionsControllerBase* _collectionsController = nullptr;
    Controllers::Loading::LoadingControllerBase* _loadingController = nullptr;
    const Configs::Common::ScenesConfig* _boundScenesConfig = nullptr;  // when the designer set none
};

}  // namespace Pigmo::Collections::Windows
