/*
 * Builds the whole coloring minigame in code: the camera, painter, tool panel, buttons, scenario,
 * tutorial and rewards, joined by plain pointers set right after each part is made. The parts are
 * built in the order of their dependencies, painter before panel and panel before scenario and
 * tutorial, since each later one is handed the earlier ones. Character roots are built separately,
 * from a config looked up by name. Registration passes builder functions to the registries, so
 * scene objects are made when a builder runs and not when it is registered. Child names and list
 * orders set here are relied on by UI_PaintController, which finds images by path and tools by
 * index.
 */
#include "animated/scene/AnimatedColoringScene.h"

#include <string>

#include "animated/paint/AnimatedPainterRig.h"
#include "animated/tutorial/AnimatedColoringTutorial.h"
#include "components/help/HelpHandTemplate.h"
#include "components/skeleton/SkeletonAnimationPlayer.h"
#include "components/tutorial/TutorialFocusTemplate.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/render/Camera.h"
#include "engine/render/PaintWearingKernel.h"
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

namespace Pigmo::Minigames::AnimatedColoring {

namespace {
using namespace Engine;
namespace B = Utils::UiBuild;

// Side of the square drawing area; the character's background square, 10 units wide, reaches half
// a unit past it on each side when both are centred.
constexpr float kDrawArea = 9.0f;
const Color kPanelBack{1, 1, 1, 0.85f};
const Color kInk{0.16f, 0.14f, 0.2f, 1};
// Opened without a launched block (from the command line), the scene plays this one.
constexpr const char* kDebuggingBlock = "minigames/AnimatedColoring#AnimatedColoring_Bear";
constexpr const char* kAudioConfig = "animated/AnimatedColoringAudio";
// The position in this list is the tool index used by the painter and the panel. The panel's four
// buttons stand for the first four entries, and UI_PaintController::PanelOfTool maps those same
// numbers to swatch panels, so new tools belong at the end. Fill and Line are loaded but get
// neither a button nor a swatch panel.
constexpr const char* kTools[] = {"Brush", "Glitter", "Pattern", "Marker", "Fill", "Line"};

// Pairs an address with a builder for one swatch button. The builder keeps face as a bare pointer,
// so the string must outlive the template; the callers pass literals. The panel looks up the
// children by name: "Selector" for the mark, and "Color" or "Pattern" for the face.
Template Swatch(const char* address, const char* face) {
    return {address, [face](Transform* parent) {
                auto* rt = B::AddRect("Swatch", parent, {0, 0}, {76, 76});
                rt->gameObject()->AddComponent<Engine::UI::Image>()->set_color({1, 1, 1, 0});
                rt->gameObject()->AddComponent<Engine::UI::Button>();
                // Added before the face so that it lies behind it; with sides of 76 and 60 the
                // mark shows as a rim of 8 around the face.
                B::AddImage("Selector", rt->transform(), {0, 0}, {76, 76}, kInk, B::SpriteOf(B::RoundedRect(76, 76, 18)));
                B::AddImage(face, rt->transform(), {0, 0}, {60, 60}, Color::white(),
                            B::SpriteOf(B::RoundedRect(60, 60, 14)));
                return rt->gameObject();
            }};
}

// The nesting Root/Back/Color and Root/Back/Pattern is the path UI_PaintController::Initialize
// searches, so renaming a level leaves the tool without its preview. Initialize also replaces the
// x of 0 set here with the active or inactive position, while y stays as given.
Engine::UI::Button* ToolButton(Transform* parent, int index, float y, bool color, bool pattern, Color back) {
    auto* rt = B::AddRect("Tool" + std::to_string(index), parent, {0, y}, {190, 150});
    rt->gameObject()->AddComponent<Engine::UI::Image>()->set_color({1, 1, 1, 0});
    auto* button = rt->gameObject()->AddComponent<Engine::UI::Button>();
    auto* root = B::AddRect("Root", rt->transform(), {0, 0}, {190, 150});
    auto* backImage =
        B::AddImage("Back", root->transform(), {0, 0}, {190, 150}, back, B::SpriteOf(B::RoundedRect(190, 150, 36)));
    if (color)
        B::AddImage("Color", backImage->transform(), {-20, 0}, {110, 90}, Color::white(), B::SpriteOf(B::Disc(110)));
    // Made without a sprite, because UpdateToolPatterns puts in the tool's current pattern.
    if (pattern) B::AddImage("Pattern", backImage->transform(), {-20, 0}, {110, 90}, Color::white());
    return button;
}

// Returns the panel's rectangle, which is switched on and off as a whole, and hands back through
// root the list the swatches are put in. The panels share one position, so only one may be active
// at a time. The list is 30 shorter than the panel: a height of 1010 leaves 980, room for 12
// swatches of 76 with gaps of 4, which take 956.
Engine::UI::RectTransform* SwatchPanel(const char* name, Transform* parent, Transform*& root, float height) {
    auto* panel = B::AddImage(name, parent, {-800, 0}, {130, height}, kPanelBack,
                              B::SpriteOf(B::RoundedRect(130, 400, 40)));
    auto* list = B::AddRect("List", panel->transform(), {0, 0}, {90, height - 30});
    auto* layout = list->gameObject()->AddComponent<Engine::UI::VerticalLayoutGroup>();
    layout->spacing = 4;
    root = list->transform();
    return panel->GetComponent<Engine::UI::RectTransform>();
}

// A round arrow button pointing left or right.
Engine::UI::Button* Arrow(const char* name, Transform* parent, Vector2 at, bool right) {
    auto* back = B::AddImage(name, parent, at, {150, 150}, {0.35f, 0.75f, 0.45f, 1}, B::SpriteOf(B::Disc(150)));
    auto* button = back->gameObject()->AddComponent<Engine::UI::Button>();
    button->targetGraphic = back;
    // The back arrow's picture, turned to point ahead for the forward step.
    auto* icon = B::AddIcon("Icon", back->transform(), {0, 0}, {104, 104}, "Back");
    // A negative x scale mirrors the icon alone; the button's own rectangle, which the tutorial
    // points at, is left as it is.
    if (right) icon->transform()->set_localScale({-1, 1, 1});
    return button;
}
}  // namespace

// Without a config the result is still a root with a controller, but one with no children and none
// of its fields set here.
GameObject* BuildCharacterTemplate(const std::string& name, Transform* parent) {
    auto config = Resources::Load<AnimatedCharacterConfig>("animated/templates/" + name);
    GameObject* root = GameObject::Create(name, parent);
    auto* controller = root->AddComponent<SkeletonDrawController>();
    if (!config) return root;

    auto* background = GameObject::Create("Background", root->transform());
    background->transform()->set_localPosition({0, 0, 2});
    auto* back = background->AddComponent<SpriteRenderer>();
    // 512 pixels at 51.2 pixels per unit make the square 10 units wide.
    back->set_sprite(Sprite::Create(B::RoundedRect(512, 512, 96), 512 / 10.0f));
    back->set_color(config->background);
    // Sorting order -20, against 10 for the skeleton, keeps the background behind the character.
    back->set_sortingOrder(-20);

    auto* skGo = GameObject::Create("Skeleton", root->transform());
    auto* skeleton = skGo->AddComponent<SkeletonAnimation>();
    skeleton->skeletonDataAsset = config->skeleton;
    skeleton->set_sortingOrder(10);
    skGo->transform()->set_localPosition({config->_finalOffset.x, config->_finalOffset.y, 0});
    auto* player = skGo->AddComponent<Components::SkeletonAnimationPlayer>();
    player->_animNames = config->_animNames;
    player->_sequence = true;

    auto* effect = GameObject::Create("Effect", root->transform());
    // The camera stands at z -10, so z -1 puts the effect on the camera's side of the character.
    effect->transform()->set_localPosition({0, 3.5f, -1});
    effect->AddComponent<ParticleSystem>()->startColor = {1, 0.85f, 0.3f, 1};

    controller->_skeletonAnimation = skeleton;
    controller->_skeletonDrawGroups = config->_skeletonDrawGroups;
    controller->_backgroundSpriteRenderer = back;
    controller->_skeletonAnimationPlayer = player;
    // Created anew on each build, so characters do not share this material.
    controller->_alternativeMaterial = Material::Create(std::string(PaintWearingKernel::Name));
    controller->_finalOffset = config->_finalOffset;
    controller->_finalScale = config->_finalScale;
    controller->_toolScale = config->_toolScale;
    controller->_effectObject = effect;
    return root;
}

// makeScenario lets a caller supply its own scenario component; when it is empty the standard one
// is added. A supplied factory must not return null, because the result is written to at once.
void BuildAnimatedColoringScene(Scene& scene, const ScenarioFactory& makeScenario) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.93f, 0.9f, 0.98f, 1));

    AnimatedPainterRigOptions o;
    o.drawArea = {kDrawArea, kDrawArea};
    PaintControllerAnimated* painter = BuildAnimatedPainterRig(camera, o);
    // An entry is pushed even if its load gives null, so the tools after it keep their index; the
    // panel checks entries for null before using them.
    for (const char* tool : kTools)
        painter->_paintToolConfigs.push_back(Resources::Load<PaintToolConfig>(std::string("animated/tools/") + tool));
    auto* loop = GameObject::Create("BrushSound", painter->transform());
    painter->_loopingAudioSource = loop->AddComponent<Tavo::Audio::TavoAudioSource>();

    auto* canvasGo = GameObject::Create("Canvas");
    auto* uiCanvas = canvasGo->AddComponent<Engine::UI::Canvas>();
    uiCanvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    uiCanvas->worldCamera = camera;
    // Above the character's orders of -20 and 10, so the interface is drawn over the painting.
    uiCanvas->set_sortingOrder(100);
    Transform* canvas = canvasGo->transform();

    // The panel's own rectangle holds the tool column and the swatch panels, so it slides as one.
    auto* panelRect = B::AddStretched("PaintPanel", canvas);
    auto* panel = panelRect->gameObject()->AddComponent<UI_PaintController>();
    panel->_paintController = painter;
    Transform *colorRoot = nullptr, *patternRoot = nullptr, *glitterRoot = nullptr;
    // The order is the panel index that PanelOfTool returns: 0 colors, 1 patterns, 2 glitters. The
    // three root pointers are filled in by these calls, so they can be read only after this
    // statement.
    panel->_panelRectTransforms = {SwatchPanel("Colors", panelRect->transform(), colorRoot, 1010),
                                   SwatchPanel("Patterns", panelRect->transform(), patternRoot, 380),
                                   SwatchPanel("Glitters", panelRect->transform(), glitterRoot, 300)};
    panel->_colorButtonRoot = colorRoot;
    panel->_patternButtonRoot = patternRoot;
    panel->_glitterButtonRoot = glitterRoot;
    panel->_colorButtonTemplate = Swatch("Templates/AnimatedColoring/ColorButton", "Color");
    panel->_patternButtonTemplate = Swatch("Templates/AnimatedColoring/PatternButton", "Pattern");
    // The face is called "Pattern" here too, because the panel fills pattern and glitter swatches
    // with the same code.
    panel->_glitterButtonTemplate = Swatch("Templates/AnimatedColoring/GlitterButton", "Pattern");
    auto* tools = B::AddRect("Tools", panelRect->transform(), {850, 120}, {200, 700});
    const Color backs[4] = {{1, 0.93f, 0.8f, 1}, {0.95f, 0.88f, 1, 1}, {0.85f, 0.95f, 1, 1}, {0.88f, 1, 0.88f, 1}};
    // The y values are 240, 80, -80 and -240, which leaves gaps of 10 between buttons 150 high.
    // Tools 0 and 3 get a color preview and tools 1 and 2 a pattern preview, in step with
    // PanelOfTool.
    for (int i = 0; i < 4; ++i)
        panel->_toolButtons.push_back(
            ToolButton(tools->transform(), i, 240 - float(i) * 160, i == 0 || i == 3, i == 1 || i == 2, backs[i]));

    // These buttons are children of the canvas and not of PaintPanel, so they stay in place when
    // the panel slides out and is switched off.
    auto* forward = Arrow("Forward", canvas, {600, -420}, true);
    auto* backward = Arrow("Backward", canvas, {-600, -420}, false);
    auto* progress = UI::Buttons::BuildProgressButton(canvas, {840, -420}, 170);

    auto* menuGo = B::AddImage("MenuButton", canvas, {-650, 460}, {110, 110}, {0.3f, 0.62f, 0.95f, 1},
                               B::SpriteOf(B::Disc(110)))
                       ->gameObject();
    B::AddIcon("Icon", menuGo->transform(), {0, 0}, {80, 80}, "Back");
    auto* menu = menuGo->AddComponent<MinigameMenuButton>();
    // The captured pointer is to a component on the button's own object, so the two share a
    // lifetime.
    menuGo->AddComponent<Engine::UI::Button>()->onClick.AddListener([menu] { menu->LoadMenu(); });

    auto* scenarioGo = GameObject::Create("AnimatedColoringScenario");
    auto* content = GameObject::Create("Content");
    auto* manager = scenarioGo->AddComponent<MinigameManager>();
    manager->_debuggingBlockConfig = AssetRef(kDebuggingBlock);
    AnimatedColoringScenario* scenario =
        makeScenario ? makeScenario(scenarioGo) : scenarioGo->AddComponent<AnimatedColoringScenario>();
    scenario->_contentRootTransform = content->transform();
    scenario->_paintController = painter;
    scenario->_uiController = panel;
    scenario->_forwardButton = forward;
    scenario->_backwardButton = backward;
    scenario->_progressButton = progress;
    scenario->_minigameMenuButton = menu;
    scenario->_audioConfig = Resources::Load<AnimatedColoringAudioConfig>(kAudioConfig);
    scenario->_finalEffects = Pigmo::UI::Effects::BuildCelebration();

    auto* focus = Components::CreateTutorialFocus(canvas);
    auto* hand = Components::CreateHelpHand();
    auto* tutorialGo = GameObject::Create("Tutorial");
    auto* tutorial = tutorialGo->AddComponent<AnimatedColoringTutorial>();
    tutorial->_tutorialFocusController = focus;
    tutorial->_helpHandController = hand;
    // The tutorial needs the scenario to call FinishTutorial on it after the last step.
    tutorial->_animatedColoringScenario = scenario;
    tutorial->_paintController = painter;
    tutorial->_uiPaintController = panel;
    tutorial->_drawingTransform = painter->transform();
    tutorial->_forwardButton = forward->GetComponent<Engine::UI::RectTransform>();
    auto* tutorialController = tutorialGo->AddComponent<Tutorials::Minigames::MinigameTutorialController>();
    tutorialController->minigameTutorial = tutorial;

    // Comes last because it is handed the menu button, camera and tutorial controller made above.
    Rewards::InstallMinigameRewards(scene, scenarioGo, menu, camera, tutorialController);
}

void RegisterAnimatedColoringAssetTypes() {
    RegisterPaintToolAssetTypes();
    ConfigRegistry::Register<AnimatedColoringLevelConfig>("AnimatedColoringLevelConfig");
    ConfigRegistry::Register<AnimatedColoringAudioConfig>("AnimatedColoringAudioConfig");
    ConfigRegistry::Register<AnimatedCharacterConfig>("AnimatedCharacterConfig");
}

// The config types are registered first, since the builders registered after them load such
// configs when they run.
void RegisterAnimatedColoring() {
    RegisterAnimatedColoringAssetTypes();
    for (const char* name : kCharacters) {
        // Each builder captures its own copy of the name, so it does not depend on the loop
        // variable. For "Bear" the address is Templates/AnimatedColoring/Bear and the config is
        // animated/templates/Bear.
        std::string n = name;
        TemplateRegistry::Register(kTemplatePrefix + n,
                                   [n](Transform* parent) { return BuildCharacterTemplate(n, parent); });
    }
    SceneRegistry::Register(AnimatedColoringSceneAddress, [](Scene& s) { BuildAnimatedColoringScene(s); });
    // The section is picked by its position in kSections, so reordering that table means changing
    // the 5. The collection is loaded when the section is built, not here.
    SceneRegistry::Register(Sections::kSections[5].scene, [](Scene&) {
        Sections::BuildAnimatedColoringSection(
            Resources::Load<Sections::AnimatedColoring::AnimatedColoringCollection>("sections/AnimatedColoring"));
    });
}

}  // namespace Pigmo::Minigames::AnimatedColoring
