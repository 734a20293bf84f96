/*
 * Builds the whole minigame scene in code and wires its parts together by raw pointers. The
 * painter and the camera come first, then the canvas with the swatch panels and buttons, then the
 * scenario, and last the tutorial and the rewards, because each later part is handed pointers to
 * earlier ones. Painter, panel and scenario end up sharing the same objects: the panel knows the
 * painter and the scenario, and the scenario knows both of them. Small helpers at the top make the
 * repeated pieces, and the scene is reached through the registry by its address.
 */
#include "coloring/staticcoloring/StaticColoringScene.h"

#include <string>

#include "coloring/painter/PainterRig.h"
#include "coloring/staticcoloring/PaintControllerStatic.h"
#include "coloring/staticcoloring/StaticColoringTutorial.h"
#include "coloring/staticcoloring/UI_PaintController.h"
#include "coloring/tools/PaintToolSet.h"
#include "components/help/HelpHandTemplate.h"
#include "components/tutorial/TutorialFocusTemplate.h"
#include "engine/assets/AssetSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "rewards/RewardWindowTemplate.h"
#include "rewards/RewardsController.h"
#include "shell/debugging/MinigameFinisher.h"
#include "shell/minigames/MinigameManager.h"
#include "shell/ui/effects/Celebration.h"
#include "shell/tutorials/MinigameTutorialController.h"
#include "shell/ui/buttons/ProgressButtonTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::StaticColoring {

namespace {
using namespace Engine;
namespace B = Utils::UiBuild;

constexpr float kPictureSize = 9.6f;
const Color kPanelBack{1, 1, 1, 0.85f};
const Color kInk{0.16f, 0.14f, 0.2f, 1};
// Opened without a launched block (from the command line), the scene plays this one.
constexpr const char* kDebuggingBlock = "minigames/StaticColoring#StaticColoring_House";
constexpr const char* kAudioConfig = "coloring/StaticColoringAudio";

// A swatch: a dark selection frame behind the swatch face ("Color" or "Pattern").
Template Swatch(const char* address, const char* face) {
    // The builder runs later, once per swatch, and captures the `face` pointer rather than a copy
    // of its text, so the string must outlive the template; the callers pass literals.
    return {address, [face](Transform* parent) {
                auto* rt = B::AddRect("Swatch", parent, {0, 0}, {76, 76});
                auto* hit = rt->gameObject()->AddComponent<Engine::UI::Image>();
                // Fully transparent: the image is there to give the button a hit area over the
                // whole 76 by 76 square, not to be seen.
                hit->set_color({1, 1, 1, 0});
                rt->gameObject()->AddComponent<Engine::UI::Button>();
                // The face added next is 60 wide, so (76 - 60) / 2 = 8 units of this dark square
                // show on every side as the frame.
                B::AddImage("Selector", rt->transform(), {0, 0}, {76, 76}, kInk,
                            B::SpriteOf(B::RoundedRect(76, 76, 18)));
                B::AddImage(face, rt->transform(), {0, 0}, {60, 60}, Color::white(),
                            B::SpriteOf(B::RoundedRect(60, 60, 14)));
                return rt->gameObject();
            }};
}

// A tool's button: its picture (brush, glitter, pattern, bucket, eraser) on the part that peeks
// out of the drawer, with the tool's current colour or pattern as a swatch beside it.
Engine::UI::Button* ToolButton(Transform* parent, int index, float y, bool color, bool pattern, Color back,
                               const char* icon) {
    auto* rt = B::AddRect("Tool" + std::to_string(index), parent, {0, y}, {190, 150});
    // An invisible hit area again; the visible parts hang under "Root", a child of the same size,
    // so they can be moved without moving the area that takes the taps.
    rt->gameObject()->AddComponent<Engine::UI::Image>()->set_color({1, 1, 1, 0});
    auto* button = rt->gameObject()->AddComponent<Engine::UI::Button>();
    auto* root = B::AddRect("Root", rt->transform(), {0, 0}, {190, 150});
    auto* backImage = B::AddImage("Back", root->transform(), {0, 0}, {190, 150}, back,
                                  B::SpriteOf(B::RoundedRect(190, 150, 36)));
    // The color disc and the pattern image use the same spot and size, so a tool should ask for at
    // most one of them.
    if (color)
        B::AddImage("Color", backImage->transform(), {42, -34}, {62, 62}, Color::white(),
                    B::SpriteOf(B::Disc(62)));
    if (pattern) B::AddImage("Pattern", backImage->transform(), {42, -34}, {62, 62}, Color::white());
    B::AddIcon("Icon", backImage->transform(), {-34, 8}, {118, 118}, icon);
    return button;
}

// Returns the panel's own rectangle and hands back through `root` the inner list, the parent meant
// for the swatches. The two differ: the panel carries the background, the list carries the layout
// group.
Engine::UI::RectTransform* SwatchPanel(const char* name, Transform* canvas, Transform*& root, float height) {
    auto* panel = B::AddImage(name, canvas, {-800, 0}, {130, height}, kPanelBack,
                              B::SpriteOf(B::RoundedRect(130, 400, 40)));
    // Leaves 15 units free at the top and at the bottom. With a height of 1010 the list is 980
    // high and fits twelve swatches: 12 * 76 + 11 * 4 = 956.
    auto* list = B::AddRect("List", panel->transform(), {0, 0}, {90, height - 30});
    auto* layout = list->gameObject()->AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout->spacing = 4;
    root = list->transform();
    return panel->GetComponent<Engine::UI::RectTransform>();
}
}  // namespace

void BuildStaticColoringScene(Scene& scene, const ScenarioFactory& makeScenario) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.86f, 0.93f, 0.98f, 1));

    auto* painterGo = GameObject::Create("Painter");
    auto* painter = painterGo->AddComponent<PaintControllerStatic>();
    Coloring::PainterRigOptions o;
    // The paint texture spreads 2048 texels over 9.6 units, about 213 per unit; the preview has a
    // quarter of that resolution along each side.
    o.paintSize = {kPictureSize, kPictureSize};
    o.textureSize = {2048, 2048};
    o.previewTextureSize = {512, 512};
    Coloring::RigPainter(painter, camera, o);
    painter->_toolOptions = Coloring::LoadToolSet(Coloring::kFreeColoringTools);
    // A child of the painter, so the sound source belongs to the painter's object and goes away
    // with it.
    auto* loop = GameObject::Create("BrushSound", painterGo->transform());
    painter->_loopingAudioSource = loop->AddComponent<Tavo::Audio::TavoAudioSource>();
    painter->_toolIndex = 3;  // the fill: the tutorial's third step asks for a tap on tool 0

    // Drawn by the camera, so the hint hand (a world sprite) points at buttons where they are.
    auto* canvasGo = GameObject::Create("Canvas");
    auto* uiCanvas = canvasGo->AddComponent<Engine::UI::Canvas>();
    uiCanvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    uiCanvas->worldCamera = camera;
    uiCanvas->set_sortingOrder(100);  // over the picture, under the hand
    Transform* canvas = canvasGo->transform();
    // The paper behind the picture, so the canvas shows over white.
    auto* paper = GameObject::Create("Paper");
    paper->transform()->set_position({0, 0, 1});
    auto* paperQuad = paper->AddComponent<SpriteRenderer>();
    // One white pixel at 1 / 9.6 pixels per unit makes a sprite 1 / (1 / 9.6) = 9.6 units wide,
    // exactly the picture's size. Changing kPictureSize resizes the paper along with it.
    paperQuad->set_sprite(
        Sprite::Create(Texture::FromPixels(1, 1, {Color32{255, 255, 255, 255}}), 1 / kPictureSize));
    paperQuad->set_sortingOrder(-10);

    auto* panelGo = GameObject::Create("PaintPanel", canvas);
    auto* panel = panelGo->AddComponent<UI_PaintController>();
    // Panel and painter point at each other, so neither may be used after the other is destroyed.
    panel->_paintController = painter;
    painter->_uiPaintController = panel;
    Transform *colorRoot = nullptr, *patternRoot = nullptr, *glitterRoot = nullptr;
    // All three panels are placed at the same position and overlap if shown together. These calls
    // also fill the three root pointers, so the assignments below must stay after them.
    panel->_panelRectTransforms = {SwatchPanel("Colors", canvas, colorRoot, 1010),
                                   SwatchPanel("Patterns", canvas, patternRoot, 380),
                                   SwatchPanel("Glitters", canvas, glitterRoot, 300)};
    panel->_colorButtonRoot = colorRoot;
    panel->_patternButtonRoot = patternRoot;
    panel->_glitterButtonRoot = glitterRoot;
    panel->_colorButtonTemplate = Swatch("Templates/StaticColoring/ColorButton", "Color");
    panel->_patternButtonTemplate = Swatch("Templates/StaticColoring/PatternButton", "Pattern");
    panel->_glitterButtonTemplate = Swatch("Templates/StaticColoring/GlitterButton", "Pattern");

    auto* tools = B::AddRect("Tools", canvas, {850, 60}, {200, 960});
    const Color backs[5] = {{1, 0.93f, 0.8f, 1},
                            {0.95f, 0.88f, 1, 1},
                            {0.85f, 0.95f, 1, 1},
                            {0.88f, 1, 0.88f, 1},
                            {1, 0.86f, 0.9f, 1}};
    const char* icons[5] = {"Brush", "Glitter", "Pattern", "Bucket", "Eraser"};
    // Centers are 160 apart and buttons 150 high, which leaves 10 between them: y runs 380, 220,
    // 60, -100, -260. The brush and the bucket (0 and 3) get a color swatch, glitter and pattern
    // (1 and 2) a pattern swatch, the eraser none. The order matters, since the painter's starting
    // tool and the tutorial's buttons are picked by index.
    for (int i = 0; i < 5; ++i)
        panel->_toolButtons.push_back(ToolButton(tools->transform(), i, 380 - float(i) * 160,
                                                 i == 0 || i == 3, i == 1 || i == 2, backs[i], icons[i]));
    // Trash, undo and menu share x = -650, which keeps them clear of the swatch panels: those end
    // at -800 + 65 = -735 and these start at -650 - 55 = -705.
    auto* trash = B::AddRect("Trash", canvas, {-650, -440}, {110, 110});
    trash->gameObject()->AddComponent<Engine::UI::Image>()->set_color({1, 1, 1, 0});
    panel->_trashButton = trash->gameObject()->AddComponent<Engine::UI::Button>();
    auto* trashRoot = B::AddRect("Root", trash->transform(), {0, 0}, {110, 110});
    auto* trashBack = B::AddImage("Back", trashRoot->transform(), {0, 0}, {110, 110},
                                  {0.75f, 0.78f, 0.84f, 1}, B::SpriteOf(B::Disc(110)));
    B::AddIcon("ImageTrashCan", trashBack->transform(), {0, 0}, {84, 84}, "Trash");
    // The second tap's prompt: the bin on red, asking "really?".
    auto* confirm = B::AddImage("ImageTrashCanConfirm", trashBack->transform(), {0, 0}, {104, 104},
                                {0.95f, 0.35f, 0.3f, 1}, B::SpriteOf(B::Disc(104)));
    // The prompt covers most of the trash button, so it is kept from catching the taps meant for
    // that button.
    confirm->raycastTarget = false;
    B::AddIcon("Icon", confirm->transform(), {0, 0}, {76, 76}, "Trash");
    auto* undo = B::AddImage("Undo", canvas, {-650, -300}, {110, 110}, {1.0f, 0.8f, 0.3f, 1},
                             B::SpriteOf(B::Disc(110)));
    B::AddIcon("Icon", undo->transform(), {0, 0}, {84, 84}, "Undo");
    panel->_undoButton = undo->gameObject()->AddComponent<Engine::UI::Button>();

    // Must be set before the scenario starts: the painter adds its finish listener once, in
    // Initialize, and without a button there the run has no finish click.
    painter->_progressButton = UI::Buttons::BuildProgressButton(canvas, {820, -440}, 170);

    auto* menuGo = B::AddImage("MenuButton", canvas, {-650, 460}, {110, 110}, {0.3f, 0.62f, 0.95f, 1},
                               B::SpriteOf(B::Disc(110)))
                       ->gameObject();
    B::AddIcon("Icon", menuGo->transform(), {0, 0}, {80, 80}, "Back");
    auto* menu = menuGo->AddComponent<MinigameMenuButton>();
    // The captured pointer is good for as long as the listener, since the menu component and the
    // button sit on the same object.
    menuGo->AddComponent<Engine::UI::Button>()->onClick.AddListener([menu] { menu->LoadMenu(); });

    // One loaded asset, shared by the panel and the scenario.
    auto audio = Resources::Load<StaticColoringAudioConfig>(kAudioConfig);
    panel->_audioConfig = audio;

    auto* scenarioGo = GameObject::Create("StaticColoringScenario");
    auto* manager = scenarioGo->AddComponent<MinigameManager>();
    manager->_debuggingBlockConfig = AssetRef(kDebuggingBlock);
    Pigmo::Debugging::AddMinigameFinisher(canvas, {-470, 460}, manager);  // debug builds only
    // A factory has to return a valid scenario, because the result is used right away without a
    // check. It is given the manager's object to put the scenario on.
    StaticColoringScenario* scenario =
        makeScenario ? makeScenario(scenarioGo) : scenarioGo->AddComponent<StaticColoringScenario>();
    // These fields have to be filled before StartScenario runs: with no painter the scenario's
    // routine returns at once and never reaches FinishScenario.
    scenario->_paintController = painter;
    scenario->_uiPaintController = panel;
    scenario->_minigameMenuButton = menu;
    scenario->_audioConfig = audio;
    panel->_coloringScenario = scenario;
    // Shown one by one in this order by the scenario's routine, which activates each object in
    // turn.
    scenario->_finalEffects = Pigmo::UI::Effects::BuildCelebration();

    // The first-play tutorial: the hand and the frame over everything else.
    auto* focus = Components::CreateTutorialFocus(canvas);
    auto* hand = Components::CreateHelpHand();
    auto* tutorialGo = GameObject::Create("Tutorial");
    auto* tutorial = tutorialGo->AddComponent<StaticColoringTutorial>();
    tutorial->_tutorialFocusController = focus;
    tutorial->_helpHandController = hand;
    tutorial->_staticColoringScenario = scenario;
    tutorial->_paintController = painter;
    tutorial->_uiPaintController = panel;
    // The painter's position serves as the center of the hint strokes, and its transform is what
    // the focus frame surrounds in the two painting steps.
    tutorial->_drawingTransform = painterGo->transform();
    // Reads the buttons by index, so this must come after the loop that fills the list: 0 is the
    // brush, 2 the pattern tool.
    tutorial->_tabButton1 = panel->_toolButtons[0]->GetComponent<Engine::UI::RectTransform>();
    tutorial->_tabButton2 = panel->_toolButtons[2]->GetComponent<Engine::UI::RectTransform>();
    auto* tutorialController = tutorialGo->AddComponent<Tutorials::Minigames::MinigameTutorialController>();
    tutorialController->minigameTutorial = tutorial;

    // Comes last because it takes the scenario object, the menu, the camera and the tutorial
    // controller, all of which must exist by now.
    Rewards::InstallMinigameRewards(scene, scenarioGo, menu, camera, tutorialController);
}

void RegisterStaticColoringScene() {
    // The lambda passes no factory, so a scene opened through the registry gets the plain
    // StaticColoringScenario.
    SceneRegistry::Register(StaticColoringSceneAddress, [](Scene& s) { BuildStaticColoringScene(s); });
}

}  // namespace Pigmo::Minigames::StaticColoring
