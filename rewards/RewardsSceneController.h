#pragma once
// The rewards scene: the child assembles a collectible animal from its received parts as a
// jigsaw over the animal's picture, and a completed animal comes alive and can be replayed as a
// 4- or 9-piece puzzle. Opened from the reward window (no collectible selected: the last
// received part's animal, leaving by itself at the end) or from a card of the collections scene
// (the selected animal, staying until the child leaves). Each newly placed part is attached and
// saved at once. The scene is left at most once: the first of continue, menu or the finish timer
// stops the timer, makes the buttons not interactable and ignores the others. An animal that is
// not found, or has no picture, sends the child back where it came from; collectibles of other
// than four parts play their first four parts (logged).
// Designer fields: `_debugCollectiblePartConfig`, `_debugCollectibleConfig`, `_size`,
// `_helpHandController`, `_titleLabel`, `_titleText`, `_audioConfig`, `_layoutController`,
// `_textureCameraController`, `_dragAndDropController`, `_visualController`, `_captureOrigin`,
// `_whiteCircle`, `_4PartsButton`, `_9PartsButton`, `_continueButton`, `_menuButton`,
// `_finishTimer`, `_collectiblesCollectionConfig`.

#include <memory>
#include <vector>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "rewards/RewardsAudioConfig.h"
#include "rewards/jigsaw/DragDropPair.h"
#include "shell/collections/CollectibleConfigs.h"
#include "shell/loading/SceneControllerBase.h"

namespace Pigmo::Controllers::Collections {
class CollectionsControllerBase;
}
namespace Pigmo::Controllers::Assets {
class AssetsController;
}
namespace Pigmo::Controllers::Audio {
class AudioControllerBase;
}
namespace Pigmo::Controllers::Minigames {
class MinigamesControllerBase;
}
namespace Pigmo::Controllers::Loading {
class LoadingControllerBase;
}
namespace Pigmo::Configs::Common {
class ScenesConfig;
}
namespace Pigmo::Tutorials {
class TutorialBase;
}
namespace Pigmo::Minigames::Components {
class HelpHandController;
class Collider2D_DragAndDrop;
class SimpleTimer;
class ICollider2D_Drag;
class ICollider2D_Drop;
}  // namespace Pigmo::Minigames::Components

namespace Pigmo::Minigames::Rewards {

class LayoutController;
class TextureCameraController;
class VisualController;
class DragController;
class DropController;

class RewardsSceneController : public Controllers::Scenes::SceneControllerBase {
public:
    using PartPtr = std::shared_ptr<Configs::Collectibles::CollectiblePartConfig>;
    static constexpr int kParts = 4;
    static constexpr float kWaitBeforeHint = 4;
    static constexpr float kTween = 0.5f;
    static constexpr float kTrayStep = 0.1f;
    static constexpr float kSoundGap = 2;
    static constexpr Engine::Vector2 kTitleShown{0, -64};

    PartPtr _debugCollectiblePartConfig;
    std::shared_ptr<Configs::Collectibles::CollectibleConfig> _debugCollectibleConfig;
    Engine::Vector2Int _size{2, 2};
    Engine::Ref<Components::HelpHandController> _helpHandController;
    Engine::Ref<Engine::UI::RectTransform> _titleLabel;
    Engine::Ref<Engine::UI::Text> _titleText;
    std::shared_ptr<RewardsAudioConfig> _audioConfig;
    Engine::Ref<LayoutController> _layoutController;
    Engine::Ref<TextureCameraController> _textureCameraController;
    Engine::Ref<Components::Collider2D_DragAndDrop> _dragAndDropController;
    Engine::Ref<VisualController> _visualController;
    Engine::Ref<Engine::Transform> _captureOrigin;
    Engine::Ref<Engine::GameObject> _whiteCircle;
    Engine::Ref<Engine::UI::Button> _4PartsButton;
    Engine::Ref<Engine::UI::Button> _9PartsButton;
    Engine::Ref<Engine::UI::Button> _continueButton;
    Engine::Ref<Engine::UI::Button> _menuButton;
    Engine::Ref<Components::SimpleTimer> _finishTimer;
    std::shared_ptr<Configs::Collectibles::CollectiblesCollectionConfig> _collectiblesCollectionConfig;

    void Inject(Engine::DiContainer& c) override;
    void Initialize() override;
    void Update() override;
    void OnDestroy() override;

    void InitializeCollectibles();
    Tavo::Core::Asyncs::Promise<> InitializeAsync();
    Tavo::Core::Asyncs::Promise<> Scenario();
    Tavo::Core::Asyncs::Promise<> PuzzleScenario();
    Tavo::Core::Asyncs::Promise<> AnimalSoundLoop();
    Tavo::Core::Asyncs::Promise<> ShowDrags();

    void StartNewGame(int x, int y);
    bool IsDropPossible(Components::ICollider2D_Drag* drag, Components::ICollider2D_Drop* drop);
    void StartDrag(Components::ICollider2D_Drag* drag);
    void DragBeforeCancel(Components::ICollider2D_Drag* drag, bool wrong);
    void DragCancel(Components::ICollider2D_Drag* drag, bool wrong);
    void DragComplete(Components::ICollider2D_Drag* drag, Components::ICollider2D_Drop* drop);
    void ContinueButtonClick();
    void MenuButtonClick();
    void StopAnimalSoundLoop();

    // What the flow decided; for tests and the autoplay.
    const std::shared_ptr<Configs::Collectibles::CollectibleConfig>& collectibleConfig() const {
        return _collectibleConfig;
    }
    bool partialPuzzle() const { return _partialPuzzle; }
    bool finalPlacement() const { return _finalPlacement; }
    bool autoExit() const { return _autoExit; }
    bool hasLeft() const { return _leaving; }
    bool waitingForPlacement() const { return bool(_dragComplete); }
    bool waitingForReplayChoice() const { return bool(_startNewGameCompletionSource); }
    const std::vector<DragDropPairPtr>& pairList() const { return _pairList; }
    const std::vector<PartPtr>& attachedParts() const { return _attachedParts; }
    const std::vector<PartPtr>& detachedParts() const { return _detachedParts; }

private:
    void PlaceAtOnce(const DragDropPair& pair);
    DragDropPairPtr PairOf(const DragController* piece) const;
    void Leave(const Engine::AssetRef& scene);
    void LeaveOnFailure(const std::string& why);
    void FadeFrames(float alpha);
    void HintOff();
    void SetButtonsInteractable(bool on);
    template <class T>
    Tavo::Core::Asyncs::Promise<std::shared_ptr<T>> Load(Engine::AssetRef reference);

    Controllers::Collections::CollectionsControllerBase* _collectionsController = nullptr;
    Controllers::Assets::AssetsController* _assetsController = nullptr;
    Controllers::Audio::AudioControllerBase* _audioController = nullptr;
    Controllers::Minigames::MinigamesControllerBase* _minigamesController = nullptr;
    const Configs::Common::ScenesConfig* _scenesConfig = nullptr;
    Controllers::Loading::LoadingControllerBase* _loadingControllerBase = nullptr;
    Engine::Ref<Tutorials::TutorialBase> _tutorial;
    Tavo::Core::Asyncs::PromiseCompletionSource<Engine::Vector2Int> _startNewGameCompletionSource;
    Tavo::Core::Asyncs::PromiseCompletionSource<bool> _dragComplete;
    std::vector<DragDropPairPtr> _pairList;
    Engine::TweenPtr _nextSceneTimerTween;
    Engine::Ref<DropController> _hintDropController;
    bool _partialPuzzle = false;
    bool _finalPlacement = false;
    bool _hintWaiting = false;
    float _hintTimer = 0;
    float _waitBeforeHint = kWaitBeforeHint;
    std::shared_ptr<Tavo::Audio::AudioConfig> _soundAudioConfig;
    bool _soundLoop = false;
    bool _autoExit = false;
    std::shared_ptr<Configs::Collectibles::CollectibleConfig> _collectibleConfig;
    std::vector<PartPtr> _attachedParts;
    std::vector<PartPtr> _detachedParts;

    bool _leaving = false;
    bool _openedFromCollection = false;
    // The assets this scene's own loads brought in: only those are released at the end.
    std::vector<Engine::AssetRef> _ownedAssets;
};

}  // namespace Pigmo::Minigames::Rewards
