/*
 * Runs a variant level from its first check to its last sound. StartScenario validates the level
 * and either hands over to the base scenario or logs the fault and leaves through the menu button.
 * Initialize prepares the figure, the closing game and the continue button, all of which Scenario
 * then uses in a fixed sequence of awaited phases. The number and shape classes plug in through
 * CheckLimits, InitializeGame and PlayGame, sharing `_level` and the base's controllers;
 * InitializeGame must have run for PlayGame to have a game to play.
 */
#include "applique/variants/VariantScenarios.h"

#include "applique/painter/PaintControllerApplique.h"
#include "core/asyncs/TweenPromiseExtension.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace Asyncs = Tavo::Core::Asyncs;

namespace {
constexpr const char* kSender = "[AppliqueColoring] ";

// An already completed promise, so awaiting the slide of a missing figure returns at once instead
// of hanging.
Asyncs::Promise<> Done() {
    auto p = Asyncs::Promise<>::Create();
    p.SetResult();
    return p;
}

// Name for the error log: falls back to the address when the level has no name, and copes with a
// null level.
std::string LevelName(const std::shared_ptr<AppliqueColoringLevelConfig>& level) {
    if (!level) return "(no level)";
    return level->name().empty() ? level->address() : level->name();
}
}  // namespace

// `_level` is set before the virtual CheckLimits, since the overrides read it through Level(). A
// config of another type casts to null and is refused without calling CheckLimits.
void AppliqueColoringVariantScenario::StartScenario() {
    _level = std::dynamic_pointer_cast<AppliqueColoringLevelConfig>(GetCurrentLevelConfig());
    std::string fault = _level ? CheckLimits() : std::string("it is not an applique level");
    if (fault.empty()) {
        AppliqueColoringScenario::StartScenario();
        return;
    }
    // Calls the manager's start directly, stepping over the applique start, so a refused level
    // doesn't enter the normal applique flow.
    ScenarioManager::StartScenario();
    _refused = true;
    Engine::Log::Error(std::string(kSender) + LevelName(_level) + ": " + fault + "; back to the section", this);
    if (auto* menu = _menuButton.get()) menu->LoadMenu();
}

// Returns the first fault found, or an empty string. A controller that isn't assigned is skipped,
// not reported, so a scene without palettes passes.
std::string AppliqueColoringVariantScenario::CheckPalettes() {
    if (_paintController) {
        const auto& tools = _paintController->ToolOptionsList();
        // Only the first tool is counted; no tools or no color collection count as 0 colors and so
        // fail the minimum.
        int colors = tools.empty() || !tools[0].colorCollection ? 0 : int(tools[0].colorCollection->Colors().size());
        if (colors < kMinColors)
            return "the paint tool has " + std::to_string(colors) + " colors, the palette needs " +
                   std::to_string(kMinColors);
    }
    if (auto* panels = _palettePanelsController.get()) {
        const auto& palettes = panels->_paletteControllers;
        int stickers = 0;
        // Index 2 exists only with three or more palettes. A missing or null one leaves the count
        // at 0, which is reported as too few stickers.
        if (palettes.size() > size_t(kTutorialPalette) && palettes[kTutorialPalette])
            stickers = int(palettes[kTutorialPalette]->gameObject()->GetComponentsInChildren<DecorDragCloneController>(true).size());
        if (stickers < kMinTutorialStickers)
            return "sticker palette " + std::to_string(kTutorialPalette) + " has " + std::to_string(stickers) +
                   " stickers, the tutorial needs " + std::to_string(kMinTutorialStickers);
    }
    return {};
}

std::string AppliqueColoringVariantScenario::CheckLimits() { return CheckPalettes(); }

// The base goes first; the figure and button are then hidden, since they appear only in their own
// phases. ShowContinueButton depends on this: it ignores a button that is already active.
void AppliqueColoringVariantScenario::Initialize() {
    AppliqueColoringScenario::Initialize();
    if (auto* figure = _characterTransform.get()) figure->gameObject()->SetActive(false);
    InitializeGame();
    if (auto* button = _continueButton.get()) {
        button->gameObject()->SetActive(false);
        // The click ends the paint controller's run. The listener holds a plain `this`, so the
        // scenario has to outlive the button's clicks.
        button->onClick.AddListener([this] {
            if (_paintController) _paintController->FinishRun();
        });
    }
}

// The order matters: the picture is moved aside before the game plays beside it, and animations
// are reset after the effects and before saving. Buttons and audio are optional and skipped when
// absent, but the phases still run.
Asyncs::Promise<> AppliqueColoringVariantScenario::Scenario() {
    SetPhase("write");
    (void)ShowCharacter();
    co_await WriteScenario();
    if (auto* button = _progressButton.get()) button->SetProgress(0.33f);
    (void)HideCharacter();
    ShowContinueButton();
    SetPhase("applique");
    co_await AppliqueScenario();
    if (auto* button = _progressButton.get()) button->SetProgress(0.66f);
    HideContinueButton();
    co_await MoveLeftPainting();
    SetPhase("game");
    co_await PlayGame();
    if (auto* button = _progressButton.get()) button->SetProgress(1);
    SetPhase("effects");
    co_await EffectsScenario();
    SetPhase("save");
    co_await ResetAnimBeforeSave();
    co_await SavePicture(DataPath());
    SetPhase("finish");
    // PlayAsync may return nothing to wait for; then the scenario finishes straight away.
    if (auto* audio = _audioController.get(); audio && _audioConfig && _audioConfig->FinishSound())
        if (auto state = audio->PlayAsync(_audioConfig->FinishSound())) co_await state;
    SetPhase("done");
    FinishScenario();
}

// Slides the figure from x = -23 to -10.5 in half a second, keeping its y and z. The start is set
// explicitly, so the slide covers the same distance wherever the figure was left.
Asyncs::Promise<> AppliqueColoringVariantScenario::ShowCharacter() {
    auto* figure = _characterTransform.get();
    if (!figure) return Done();
    figure->gameObject()->SetActive(true);
    Engine::Vector3 p = figure->position();
    figure->set_position({kFigureHiddenX, p.y, p.z});
    // Both slides share `_figureTween`; the old one is killed so that two tweens don't drive the
    // same x.
    if (_figureTween) _figureTween->Kill();
    _figureTween = Engine::Tweens::MoveX(figure, kFigureShownX, kFigureSeconds);
    return Asyncs::TweenPromiseExtension::ToPromise(_figureTween);
}

// Mirror of ShowCharacter: it starts from the shown position, so a figure still sliding in jumps
// to -10.5 first, and it is switched off once out of view.
Asyncs::Promise<> AppliqueColoringVariantScenario::HideCharacter() {
    auto* figure = _characterTransform.get();
    if (!figure) return Done();
    figure->gameObject()->SetActive(true);
    Engine::Vector3 p = figure->position();
    figure->set_position({kFigureShownX, p.y, p.z});
    if (_figureTween) _figureTween->Kill();
    // The callback holds a Ref and tests it, because the figure may be destroyed before the tween
    // completes.
    Engine::Ref<Engine::GameObject> g = figure->gameObject();
    _figureTween = Engine::Tweens::MoveX(figure, kFigureHiddenX, kFigureSeconds)->SetOnComplete([g] {
        if (g) g->SetActive(false);
    });
    return Asyncs::TweenPromiseExtension::ToPromise(_figureTween);
}

// An active button is left alone, so a repeated call doesn't restart its growth.
void AppliqueColoringVariantScenario::ShowContinueButton() {
    auto* button = _continueButton.get();
    if (!button || button->gameObject()->activeSelf()) return;
    button->gameObject()->SetActive(true);
    button->transform()->set_localScale({});
    if (_continueTween) _continueTween->Kill();
    _continueTween = Engine::Tweens::Scale(button->transform(), 1.0f, kContinueSeconds);
}

// Shrinks from full scale even if the growing tween was still running, and deactivates the button
// only at the end so that the shrinking can be seen.
void AppliqueColoringVariantScenario::HideContinueButton() {
    auto* button = _continueButton.get();
    if (!button) return;
    button->gameObject()->SetActive(true);
    button->transform()->set_localScale({1, 1, 1});
    if (_continueTween) _continueTween->Kill();
    Engine::Ref<Engine::GameObject> g = button->gameObject();
    _continueTween = Engine::Tweens::Scale(button->transform(), 0.0f, kContinueSeconds)->SetOnComplete([g] {
        if (g) g->SetActive(false);
    });
}

// --- numbers ---

std::string AppliqueColoringNumberScenario::GetDataPath() {
    // DataDir is a string_view, which needs the explicit conversion before it can be joined to a
    // string.
    return Engine::Platform::PersistentDataPath().string() + "/" + std::string(DataDir);
}

// Each check relies on those before it: the level's type, then its template, then the controller
// on the preview. The preview is inspected, so a broken level is caught without instantiating its
// game.
std::string AppliqueColoringNumberScenario::CheckLimits() {
    std::string fault = CheckPalettes();
    if (!fault.empty()) return fault;
    auto level = Level();
    if (!level) return "it is not a number level";
    if (!level->NumbersTemplate()) return "it has no counting game";
    Engine::GameObject* preview = level->NumbersTemplate()->Preview();
    auto* counter = preview ? preview->GetComponent<CandyCounterController>() : nullptr;
    if (!counter) return level->NumbersTemplate()->address() + " has no CandyCounterController";
    // The slots set the needed count; extra pictures or terms are accepted, fewer are not. Three
    // slots with two terms give "it has 2 spoken numbers for 3 slots".
    const size_t slots = preview->GetComponentsInChildren<NumberClickController>(true).size();
    if (counter->_numberSprites.size() < slots)
        return level->NumbersTemplate()->address() + " has " + std::to_string(counter->_numberSprites.size()) +
               " number pictures for " + std::to_string(slots) + " slots";
    if (level->NumberStrings().size() < slots)
        return "it has " + std::to_string(level->NumberStrings().size()) + " spoken numbers for " +
               std::to_string(slots) + " slots";
    return {};
}

// Instantiates the game under an anchor, because the template's slots are placed relative to its
// root. Without a level or template it does nothing, and PlayGame then completes at once.
void AppliqueColoringNumberScenario::InitializeGame() {
    auto level = Level();
    if (!level || !level->NumbersTemplate()) return;
    auto* anchor = Engine::GameObject::Create("Numbers", _contentRootTransform.get());
    anchor->transform()->set_position(kNumbersPosition);
    Engine::GameObject* game = level->NumbersTemplate()->Instantiate(anchor->transform());
    _candyCounterController = game ? game->GetComponent<CandyCounterController>() : nullptr;
    if (auto* counter = _candyCounterController.get())
        counter->Initialize(_helpHandController.get(), level->GetNumberAudioConfigs());
}

Asyncs::Promise<> AppliqueColoringNumberScenario::PlayGame() {
    if (auto* counter = _candyCounterController.get()) co_await counter->Show();
    // The Ref is read again after Show, since the counter may have been destroyed during the wait.
    if (auto* counter = _candyCounterController.get()) co_await counter->Run(_tutorial);
}

// --- shapes ---

std::string AppliqueColoringShapeScenario::GetDataPath() {
    return Engine::Platform::PersistentDataPath().string() + "/" + std::string(DataDir);
}

// Same order of checks as the number variant, but the shape game needs only its controller: no
// pictures or spoken numbers are counted.
std::string AppliqueColoringShapeScenario::CheckLimits() {
    std::string fault = CheckPalettes();
    if (!fault.empty()) return fault;
    auto level = Level();
    if (!level) return "it is not a shape level";
    if (!level->ShapesTemplate()) return "it has no shape game";
    Engine::GameObject* preview = level->ShapesTemplate()->Preview();
    if (!preview || !preview->GetComponent<ShapesController>())
        return level->ShapesTemplate()->address() + " has no ShapesController";
    return {};
}

// Works like the number variant's, with its own anchor position, and passes the main audio config
// instead of a list of number sounds.
void AppliqueColoringShapeScenario::InitializeGame() {
    auto level = Level();
    if (!level || !level->ShapesTemplate()) return;
    auto* anchor = Engine::GameObject::Create("Shapes", _contentRootTransform.get());
    anchor->transform()->set_position(kShapesPosition);
    Engine::GameObject* game = level->ShapesTemplate()->Instantiate(anchor->transform());
    _shapesController = game ? game->GetComponent<ShapesController>() : nullptr;
    if (auto* shapes = _shapesController.get()) shapes->Initialize(_helpHandController.get(), _mainAudioConfig);
}

// Show has to complete before Run begins; as with the counter, the Ref is fetched anew after the
// wait.
Asyncs::Promise<> AppliqueColoringShapeScenario::PlayGame() {
    if (auto* shapes = _shapesController.get()) co_await shapes->Show();
    if (auto* shapes = _shapesController.get()) co_await shapes->Run(_tutorial);
}

}  // namespace Pigmo::Minigames::AppliqueColoring
