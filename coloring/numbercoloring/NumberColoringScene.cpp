/*
 * Assembles the coloring minigame's scene in code and wires its objects together through plain
 * pointers. The painter comes first because the panel, the scenario and the tutorial are all
 * handed it, and the canvas comes before the buttons that hang on it. Painter and panel point at
 * each other: the panel drives the painter, and the painter reports finished colors back. The
 * scenario sits on the same object as the minigame manager and receives the painter, panel, menu,
 * sounds, timer, effects and hand. Registration only stores builders, which run when a scene is
 * opened.
 */
#include "coloring/numbercoloring/NumberColoringScene.h"

#include <string>

#include "coloring/numbercoloring/NumberColoringTutorial.h"
#include "coloring/numbercoloring/PaintControllerNumber.h"
#include "coloring/numbercoloring/UI_PaintController.h"
#include "coloring/painter/PainterRig.h"
#include "coloring/tools/PaintToolSet.h"
#include "components/help/HelpHandTemplate.h"
#include "components/timer/SimpleTimer.h"
#include "components/tutorial/TutorialFocusTemplate.h"
#include "engine/assets/AssetSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "rewards/RewardWindowTemplate.h"
#include "rewards/RewardsController.h"
#include "shell/ui/effects/Celebration.h"
#include "shell/minigames/MinigameManager.h"
#include "shell/sections/SectionScenes.h"
#include "shell/tutorials/MinigameTutorialController.h"
#include "shell/ui/buttons/ProgressButtonTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::NumberColoring {

namespace {
using namespace Engine;
namespace B = Utils::UiBuild;

// Shared by the paint area and the white paper behind it; changing only one of them would leave
// the paint and the sheet with different edges.
constexpr float kPictureSize = 9.6f;
constexpr float kIdleHintSeconds = 8;
const Color kPanelBack{1, 1, 1, 0.85f};
const Color kInk{0.18f, 0.16f, 0.24f, 1};
constexpr const char* kDebuggingBlock = "minigames/NumberColoring#NumberColoring_Fish";
constexpr const char* kAudioConfig = "coloring/NumberColoringAudio";
constexpr const char* kSectionScene = "Scenes/Sections/NumberColoring";

// A color button: the swatch with its number, which slides out when its color is chosen.
Template ColorButton() {
    // The root keeps its place in the column and takes the taps, while everything visible hangs
    // under Group, so the swatch and its number can slide together without moving the tap area or
    // upsetting the layout.
    return {"Templates/NumberColoring/ColorButton", [](Transform* parent) {
                auto* rt = B::AddRect("ColorButton", parent, {0, 0}, {150, 100});
                // Fully transparent: it gives the button an area to be tapped without showing
                // anything.
                rt->gameObject()->AddComponent<Engine::UI::Image>()->set_color({1, 1, 1, 0});
                rt->gameObject()->AddComponent<Engine::UI::Button>();
                auto* group = B::AddRect("Group", rt->transform(), {0, 0}, {150, 100});
                auto* color = B::AddImage("Color", group->transform(), {0, 0}, {140, 92}, Color::white(),
                                          B::SpriteOf(B::RoundedRect(140, 92, 30)));
                // The swatch and the label let taps through, so the root's button receives them.
                color->raycastTarget = false;
                auto* text = B::AddLabel("Text", group->transform(), {0, 0}, {140, 92}, "", 60, kInk);
                text->set_alignment(Engine::UI::TextAnchor::MiddleCenter);
                text->raycastTarget = false;
                return rt->gameObject();
            }};
}
}  // namespace

void BuildNumberColoringScene(Scene& scene, const ScenarioFactory& makeScenario) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.99f, 0.94f, 0.84f, 1));

    auto* painterGo = GameObject::Create("Painter");
    auto* painter = painterGo->AddComponent<PaintControllerNumber>();
    Coloring::PainterRigOptions o;
    o.paintSize = {kPictureSize, kPictureSize};
    // Square like the paint size, so the picture keeps its proportions: 2048 pixels over 9.6 units
    // is about 213 per unit. The preview has a quarter of that resolution on each side.
    o.textureSize = {2048, 2048};
    o.previewTextureSize = {512, 512};
    Coloring::RigPainter(painter, camera, o);
    // The tool slots are addressed by the painter's constants (paint, fill, pattern), so the order
    // of the tools in this asset matters. The paint slot gets the picture's palette later, when
    // the painter loads the level.
    painter->_toolOptions = Coloring::LoadToolSet(kNumberColoringTools);
    painter->_toolIndex = PaintControllerNumber::kPaintTool;

    auto* canvasGo = GameObject::Create("Canvas");
    auto* uiCanvas = canvasGo->AddComponent<Engine::UI::Canvas>();
    uiCanvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    uiCanvas->worldCamera = camera;
    uiCanvas->set_sortingOrder(100);
    Transform* canvas = canvasGo->transform();
    auto* paper = GameObject::Create("Paper");
    // Behind the picture in depth as well as in sorting order: the camera looks from z = -10, so z
    // = 1 lies farther away than the painter.
    paper->transform()->set_position({0, 0, 1});
    auto* paperQuad = paper->AddComponent<SpriteRenderer>();
    // One white pixel stretched to the whole sheet: at 1 / 9.6 pixels per unit a single pixel
    // covers 9.6 units.
    paperQuad->set_sprite(
        Sprite::Create(Texture::FromPixels(1, 1, {Color32{255, 255, 255, 255}}), 1 / kPictureSize));
    paperQuad->set_sortingOrder(-10);

    auto* panelGo = GameObject::Create("ColorPanel", canvas);
    auto* panel = panelGo->AddComponent<UI_PaintController>();
    // The two need each other: when a stroke completes a color, the painter calls the panel's
    // FinishColor and then ColorButtonClick for the next one.
    panel->_paintController = painter;
    painter->_uiPaintController = panel;
    auto* column = B::AddImage("Colors", canvas, {800, 0}, {200, 1040}, kPanelBack,
                               B::SpriteOf(B::RoundedRect(200, 400, 50)));
    column->raycastTarget = false;
    // The room for the color buttons: nine buttons of 100 with eight gaps of 8 take 964 of the
    // 1000 units, while ten would need 1072. A longer palette needs smaller buttons or gaps.
    auto* list = B::AddRect("List", column->transform(), {10, 0}, {150, 1000});
    auto* layout = list->gameObject()->AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout->spacing = 8;
    panel->_buttonRoot = list->transform();
    panel->_colorButtonTemplate = ColorButton();
    panel->_textSelectedColor = Color::white();
    panel->_textUnSelectedColor = kInk;

    auto* trash = B::AddRect("Trash", canvas, {-800, -440}, {110, 110});
    // Invisible tap area, as on the color buttons; the visible bin is built under Root, apart from
    // the object that holds the button.
    trash->gameObject()->AddComponent<Engine::UI::Image>()->set_color({1, 1, 1, 0});
    panel->_trashButton = trash->gameObject()->AddComponent<Engine::UI::Button>();
    auto* trashRoot = B::AddRect("Root", trash->transform(), {0, 0}, {110, 110});
    auto* trashBack = B::AddImage("Back", trashRoot->transform(), {0, 0}, {110, 110}, {0.75f, 0.78f, 0.84f, 1},
                                  B::SpriteOf(B::Disc(110)));
    B::AddIcon("ImageTrashCan", trashBack->transform(), {0, 0}, {84, 84}, "Trash");
    // The second tap's prompt: the bin on red.
    auto* confirm = B::AddImage("ImageTrashCanConfirm", trashBack->transform(), {0, 0}, {104, 104},
                                {0.95f, 0.35f, 0.3f, 1}, B::SpriteOf(B::Disc(104)));
    // The prompt lies over the bin, so it must not catch the taps meant for the button below.
    confirm->raycastTarget = false;
    B::AddIcon("Icon", confirm->transform(), {0, 0}, {76, 76}, "Trash");

    painter->_progressButton = UI::Buttons::BuildProgressButton(canvas, {-800, -230}, 170);

    auto* menuGo = B::AddImage("MenuButton", canvas, {-800, 440}, {110, 110}, {0.3f, 0.62f, 0.95f, 1},
                               B::SpriteOf(B::Disc(110)))
                       ->gameObject();
    B::AddIcon("Icon", menuGo->transform(), {0, 0}, {80, 80}, "Back");
    auto* menu = menuGo->AddComponent<MinigameMenuButton>();
    // The listener keeps a plain pointer to the menu component. That holds because both components
    // live on the same object and go together.
    menuGo->AddComponent<Engine::UI::Button>()->onClick.AddListener([menu] { menu->LoadMenu(); });

    // Loaded once and shared: the panel and the scenario hold the same config.
    auto audio = Resources::Load<NumberColoringAudioConfig>(kAudioConfig);
    panel->_audioConfig = audio;

    auto* scenarioGo = GameObject::Create("NumberColoringScenario");
    auto* manager = scenarioGo->AddComponent<MinigameManager>();
    manager->_debuggingBlockConfig = AssetRef(kDebuggingBlock);
    // A caller may supply its own kind of scenario. The factory must put it on the given object
    // and return it, because the result is used below without a null check.
    NumberColoringScenario* scenario =
        makeScenario ? makeScenario(scenarioGo) : scenarioGo->AddComponent<NumberColoringScenario>();
    scenario->_paintController = painter;
    scenario->_uiPaintController = panel;
    scenario->_minigameMenuButton = menu;
    scenario->_audioConfig = audio;
    auto* timer = scenarioGo->AddComponent<Components::SimpleTimer>();
    timer->_timeout = kIdleHintSeconds;
    // One shot: after a hint the timer has to be started again for the next one.
    timer->_cyclic = false;
    scenario->_hintTimer = timer;
    // Closes the circle between panel and scenario, which is possible only now that both exist.
    panel->_coloringScenario = scenario;
    scenario->_finalEffects = Pigmo::UI::Effects::BuildCelebration();

    auto* focus = Components::CreateTutorialFocus(canvas);
    auto* hand = Components::CreateHelpHand();
    // One hand serves both the scenario's idle hints and the tutorial's steps, so the two must not
    // use it at the same time.
    scenario->_helpHandController = hand;
    auto* tutorialGo = GameObject::Create("Tutorial");
    auto* tutorial = tutorialGo->AddComponent<NumberColoringTutorial>();
    tutorial->_tutorialFocusController = focus;
    tutorial->_helpHandController = hand;
    // The tutorial reports its end to this scenario, and takes its targets from the painter and
    // the panel.
    tutorial->_numberColoringScenario = scenario;
    tutorial->_paintController = painter;
    tutorial->_uiPaintController = panel;
    auto* tutorialController = tutorialGo->AddComponent<Tutorials::Minigames::MinigameTutorialController>();
    tutorialController->minigameTutorial = tutorial;

    // Comes last because it takes the finished scenario object, menu, camera and tutorial
    // controller.
    Rewards::InstallMinigameRewards(scene, scenarioGo, menu, camera, tutorialController);
}

// Asset types are registered ahead of the scenes whose builders load such assets. The lambda
// around the scene builder supplies the default, empty scenario factory. The section's collection
// is loaded inside its lambda, so nothing is read until that scene opens.
void RegisterNumberColoring() {
    RegisterNumberColoringAssetTypes();
    SceneRegistry::Register(NumberColoringSceneAddress, [](Scene& s) { BuildNumberColoringScene(s); });
    SceneRegistry::Register(kSectionScene, [](Scene&) {
        Sections::BuildNumberColoringSection(
            Resources::Load<Sections::NumberColoring::NumberColoringCollection>("sections/NumberColoring"));
    });
}

}  // namespace Pigmo::Minigames::NumberColoring
