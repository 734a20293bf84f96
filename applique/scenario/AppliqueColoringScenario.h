#pragma once
// The applique minigame: the child traces the level's character stroke by stroke, then colors it
// (tab 0) and decorates it with stickers (the other tabs) until it taps the finish button; the
// stickers are put on their first frame, the picture with its stickers is saved, the final
// effects go off one by one and the finish sound plays to its end. Finished strokes and stickers
// placed from a palette count towards the finish button when `_useProgress` is set.
// A picture that cannot be saved is logged and the level still finishes; a level without a
// usable write template skips the tracing with one error naming it.
// The number and shape variants derive from it and replace Initialize and Scenario.
// Designer fields are the public `_` members.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "applique/configs/AppliqueColoringConfigs.h"
#include "applique/palettes/PaletteControllers.h"
#include "applique/stickers/DecorControllers.h"
#include "applique/tabs/TabController.h"
#include "applique/tracing/CharacterWriteController.h"
#include "components/help/HelpHandController.h"
#include "components/input/Collider2D_DragAndCloneDrop.h"
#include "core/asyncs/Promise.h"
#include "shell/minigames/ScenarioManager.h"
#include "shell/ui/buttons/ProgressButton.h"

namespace Pigmo::Minigames::AppliqueColoring {

class PaintControllerApplique;

// The sticker layout file's records.
struct DecorData {
    std::string name;
    Engine::Vector3 pos;
};
struct LetterCreateData {
    std::vector<DecorData> decorList;
};

class AppliqueColoringScenario : public ScenarioManager {
public:
    static constexpr std::string_view DataDir = "AppliqueColoring";
    static constexpr float kCharacterShowSeconds = 0.5f;
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kEffectGapSeconds = 0.2f;
    static constexpr float kPaletteHideSeconds = 0.5f;
    inline static const Engine::Vector3 kWritePosition{0, 1, 0};
    inline static const Engine::Vector3 kRecenterPosition{-1.25f, 0, 0};
    inline static const Engine::Vector3 kMoveLeftPosition{-5, 0, 0};

    Engine::Ref<Components::HelpHandController> _helpHandController;
    PaintControllerApplique* _paintController = nullptr;
    std::shared_ptr<AppliqueColoringAudioConfig> _audioConfig;
    Engine::Ref<UI::Buttons::ProgressButton> _progressButton;
    Engine::Ref<Components::Collider2D_DragAndCloneDrop> _dragAndCloneDrop;
    Engine::Ref<TabController> _tabController;
    Engine::Ref<PalettePanelsController> _palettePanelsController;
    Engine::Ref<Engine::Transform> _palettesRoot;
    Engine::Ref<Engine::Transform> _decorItemsRoot;
    Engine::Ref<ColorPalletteController> _colorPalletteController;
    std::vector<Engine::Ref<Engine::GameObject>> _finalEffects;
    bool _useProgress = false;
    int _maxProgress = 10;

    // The persistent data folder + "/" + DataDir.
    static std::string GetDataPath();

    void Inject(Engine::DiContainer& container) override;
    void StartScenario() override;

    virtual void Initialize();
    virtual void ColorSelectionChanged();
    virtual void DecorItemDropBefore(Components::ICollider2D_Drag* drag, Components::ICollider2D_Drop* drop);
    virtual void DecorStartDrag(Components::ICollider2D_Drag*) {}
    virtual void DecorItemDrop(Components::ICollider2D_Drag* drag, Components::ICollider2D_Drop* drop);
    virtual void DecorItemShouldCancel(Components::ICollider2D_Drag* drag, Components::ICollider2D_Drop* drop,
                                       bool& cancel);
    [[nodiscard]] virtual Tavo::Core::Asyncs::Promise<> WriteScenario();
    [[nodiscard]] virtual Tavo::Core::Asyncs::Promise<> AppliqueScenario();
    [[nodiscard]] virtual Tavo::Core::Asyncs::Promise<> EffectsScenario();
    [[nodiscard]] virtual Tavo::Core::Asyncs::Promise<> Scenario();
    virtual void ProgressIncrease();

    [[nodiscard]] Tavo::Core::Asyncs::Promise<> ResetAnimBeforeSave();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> RecenterPainting();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> MoveLeftPainting();
    void InitPainting();
    void Load();
    void OnWriteProgressChange(float v);
    void OnPaintProgressChange(float v);
    void CanSwitchTab(bool& canSwitch);
    void TabChange(int index);
    void DecorItemDragCancel(Components::ICollider2D_Drag* drag, bool wrong);
    void SynchAnim(DecorDragController* decorDrag);

    std::vector<Engine::Vector3> GetTutorialPath();
    Engine::Vector3 GetTutorialPosition1();
    Engine::Vector3 GetTutorialPosition2() const { return {10.5f, 0, 0}; }
    void FinishTutorial();

    // The sticker layout file <path>/<fill map>.json, written atomically; the painting is saved
    // beside it (a failure of either is logged).
    void SaveAll(const std::string& path);
    void LoadAll(const std::string& path);

    const std::shared_ptr<AppliqueColoringLevelConfig>& Level() const { return _level; }
    CharacterWriteController* Character() const { return _characterWriteController.get(); }
    const std::vector<Engine::Ref<DecorDragController>>& Placed() const { return _decorDragControllers; }
    int Progress() const { return _progress; }
    bool TutorialStarted() const { return _tutorial; }
    const Tavo::Core::Asyncs::Promise<>& Routine() const { return _routine; }
    // Where the scenario is: "write", "applique", "save", "effects", "finish", "done".
    const std::string& Phase() const { return _phase; }

    void OnDestroy() override;

protected:
    void SetPhase(std::string phase) { _phase = std::move(phase); }
    void CreateCharacter();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> SavePicture(std::string folder);
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> MovePainting(Engine::Vector3 to);
    void PlaySound(const Controllers::Audio::AudioConfigPtr& sound);
    void CompleteTutorialStep(int step);

    Engine::Ref<Controllers::Audio::AudioControllerBase> _audioController;
    std::shared_ptr<AppliqueColoringLevelConfig> _level;
    std::vector<std::shared_ptr<Engine::TemplateAsset>> _dragTemplates;
    std::vector<Engine::Ref<DecorDragController>> _decorDragControllers;
    Engine::Ref<CharacterWriteController> _characterWriteController;
    Controllers::Audio::AudioConfigPtr _mainAudioConfig;
    int _progress = 0;
    bool _tutorial = false;
    Tavo::Core::Asyncs::Promise<> _routine, _layoutSave;
    std::string _phase;
    // Subscriptions to the scene's other objects, dropped with the scenario.
    template <class... Args, class F>
    void Listen(const Engine::Object* owner, Engine::Event<Args...>& event, F&& handler) {
        auto s = std::make_shared<Tavo::Game::LearnWrite::Subscription<Args...>>();
        s->Set(owner, event, std::forward<F>(handler));
        _subscriptions.push_back(std::move(s));
    }
    std::vector<std::shared_ptr<void>> _subscriptions;
};

}  // namespace Pigmo::Minigames::AppliqueColoring
