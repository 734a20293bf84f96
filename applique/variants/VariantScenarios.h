#pragma once
// The number and shape variants of the applique minigame. Both reuse the base phases and add a
// figure that slides in during tracing, a continue button that ends the coloring, a fill of the
// finish button in three steps (0.33, 0.66, 1), the picture moved aside and a closing game (the
// counting game or the shape game); their effects go off before the picture is saved, into a data
// folder of their own. Before the level starts the designer limits are checked (seven colors, two
// stickers in palette 2, a number picture and a spoken number per slot, the game's template): a
// broken level logs one error naming the asset and sends the child back to the section.
// Designer fields: `_continueButton`, `_characterTransform`.

#include <string>
#include <string_view>

#include "applique/scenario/AppliqueColoringScenario.h"
#include "applique/variants/ClosingGames.h"
#include "applique/variants/VariantConfigs.h"
#include "shell/minigames/MinigameButtons.h"

namespace Pigmo::Minigames::AppliqueColoring {

class AppliqueColoringVariantScenario : public AppliqueColoringScenario {
public:
    static constexpr float kFigureHiddenX = -23;
    static constexpr float kFigureShownX = -10.5f;
    static constexpr float kFigureSeconds = 0.5f;
    static constexpr float kContinueSeconds = 0.5f;
    static constexpr int kMinColors = 7;
    static constexpr int kTutorialPalette = 2;
    static constexpr int kMinTutorialStickers = 2;

    Engine::Ref<Engine::UI::Button> _continueButton;
    Engine::Ref<Engine::Transform> _characterTransform;
    Engine::Ref<MinigameMenuButton> _menuButton;  // the way back when a level is broken

    void StartScenario() override;
    void Initialize() override;
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> Scenario() override;

    [[nodiscard]] Tavo::Core::Asyncs::Promise<> ShowCharacter();
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> HideCharacter();
    void ShowContinueButton();
    void HideContinueButton();
    // Empty when the level can be played, else what is wrong.
    virtual std::string CheckLimits();
    bool Refused() const { return _refused; }

protected:
    virtual void InitializeGame() = 0;
    [[nodiscard]] virtual Tavo::Core::Asyncs::Promise<> PlayGame() = 0;
    virtual std::string DataPath() const = 0;
    std::string CheckPalettes();

    bool _refused = false;
    Engine::TweenPtr _continueTween, _figureTween;
};

class AppliqueColoringNumberScenario : public AppliqueColoringVariantScenario {
public:
    static constexpr std::string_view DataDir = "AppliqueColoringNumber";
    inline static const Engine::Vector3 kNumbersPosition{8.5f, 0, 0};

    static std::string GetDataPath();
    std::shared_ptr<AppliqueColoringNumberLevelConfig> Level() const {
        return std::dynamic_pointer_cast<AppliqueColoringNumberLevelConfig>(_level);
    }
    CandyCounterController* Counter() const { return _candyCounterController.get(); }
    std::string CheckLimits() override;

protected:
    void InitializeGame() override;
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> PlayGame() override;
    std::string DataPath() const override { return GetDataPath(); }

private:
    Engine::Ref<CandyCounterController> _candyCounterController;
};

class AppliqueColoringShapeScenario : public AppliqueColoringVariantScenario {
public:
    static constexpr std::string_view DataDir = "AppliqueColoringShape";
    inline static const Engine::Vector3 kShapesPosition{8, 0, 0};

    static std::string GetDataPath();
    std::shared_ptr<AppliqueColoringShapeLevelConfig> Level() const {
        return std::dynamic_pointer_cast<AppliqueColoringShapeLevelConfig>(_level);
    }
    ShapesController* Shapes() const { return _shapesController.get(); }
    std::string CheckLimits() override;

protected:
    void InitializeGame() override;
    [[nodiscard]] Tavo::Core::Asyncs::Promise<> PlayGame() override;
    std::string DataPath() const override { return GetDataPath(); }

private:
    Engine::Ref<ShapesController> _shapesController;
};

}  // namespace Pigmo::Minigames::AppliqueColoring
