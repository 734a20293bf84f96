/*
 * Builds the music coloring scene in code and registers it with its section scene, asset types and
 * finish templates. `BuildMusicColoringScene` creates the camera, painter, canvas, panel, scenario
 * and tutorial, then links them through their public fields; later parts take pointers to earlier
 * ones, so the order matters. The helpers before it make the paint pots, the trash button and the
 * finish objects. Registration stores builder functions, which create their objects when called.
 */
#include "coloring/musiccoloring/MusicColoringScene.h"

#include <string>
#include <vector>

#include "coloring/musiccoloring/FinishController.h"
#include "coloring/musiccoloring/MusicColoringConfigs.h"
#include "coloring/musiccoloring/MusicColoringTutorial.h"
#include "coloring/musiccoloring/PaintControllerMusic.h"
#include "coloring/musiccoloring/UI_PaintController.h"
#include "coloring/painter/PainterRig.h"
#include "coloring/tools/PaintToolSet.h"
#include "components/help/HelpHandTemplate.h"
#include "components/tutorial/TutorialFocusTemplate.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "rewards/RewardWindowTemplate.h"
#include "rewards/RewardsController.h"
#include "shell/ui/effects/Celebration.h"
#include "shell/minigames/MinigameManager.h"
#include "shell/sections/SectionScenes.h"
#include "shell/tutorials/MinigameTutorialController.h"
#include "shell/ui/buttons/ProgressButtonTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::MusicColoring {

namespace {
using namespace Engine;
namespace B = Utils::UiBuild;

// Side of the square picture in world units. The painter's area and the paper behind it both use
// it, and the finish points must lie within half of it, 4.8, of the centre.
constexpr float kPictureSize = 9.6f;
constexpr int kColors = 8;
constexpr float kColumnX = 880;  // the columns' centres; the buttons stand 160 (80 chosen) inside
// Buttons are 136 high, so a step of 150 leaves a gap of 14 between them.
constexpr float kButtonStep = 150;
// Opened without a launched block (from the command line), the scene plays this one.
constexpr const char* kDebuggingBlock = "minigames/MusicColoring#MusicColoring_Duck";
constexpr const char* kAudioConfig = "coloring/MusicColoringAudio";
constexpr const char* kTools = "coloring/tools/MusicColoringTools";
constexpr const char* kSectionLevels = "sections/MusicColoring";

// The finish objects of the levels: a point on a few of each picture's regions, in the
// picture's own units around its centre.
struct FinishPoints {
    // Last part of the template's address: "Duck" becomes "Templates/MusicColoring/Finish/Duck".
    const char* level;
    std::vector<Vector2> points;
};
// Points of one picture should lie on regions with different mask values, because
// `FinishController` keeps one marker per value and logs the others. In each entry the first point
// is the same one near a corner, and the second is nearer the middle.
const FinishPoints kFinishPoints[] = {
    {"Duck", {{-4.2f, 4.2f}, {-0.3f, -1.5f}}}, {"Fish", {{-4.2f, 4.2f}, {-0.8f, -0.6f}}},
    {"Flower", {{-4.2f, 4.2f}, {0.0f, 1.5f}}}, {"Butterfly", {{-4.2f, 4.2f}, {0.0f, -0.3f}}},
    {"Snail", {{-4.2f, 4.2f}, {1.2f, -1.9f}}},
};

// The markers are made direct children of the root, because `FinishController::Initialize` looks
// no deeper. It must still be called with a painter before the markers are mapped.
GameObject* BuildFinish(Transform* parent, const std::vector<Vector2>& points) {
    auto* root = GameObject::Create("Finish", parent);
    root->AddComponent<FinishController>();
    for (size_t i = 0; i < points.size(); ++i) {
        auto* point = GameObject::Create("Point" + std::to_string(i), root->transform());
        point->transform()->set_localPosition({points[i].x, points[i].y, 0});
        point->AddComponent<PointController>();
    }
    return root;
}

// A paint pot: the white rim, the color ("Color") and a note drawn on it; the first one has the
// rectangle the tutorial frames ("Tutorial").
Engine::UI::Button* ColorButton(Transform* parent, int index, float y) {
    auto* rt = B::AddRect("Color" + std::to_string(index), parent, {0, y}, {136, 136});
    // An invisible image over the whole 136 by 136 rectangle takes the taps. The drawn parts below
    // switch `raycastTarget` off, so they don't catch a tap in its place.
    auto* hit = rt->gameObject()->AddComponent<Engine::UI::Image>();
    hit->set_color({1, 1, 1, 0});
    auto* button = rt->gameObject()->AddComponent<Engine::UI::Button>();
    // Created first, so the rim and the color are drawn over it; the offset of (4, -6) lets its
    // edge show.
    B::AddImage("Shadow", rt->transform(), {4, -6}, {128, 128}, {0.2f, 0.18f, 0.3f, 0.25f},
                B::SpriteOf(B::Disc(128)))
        ->raycastTarget = false;
    B::AddImage("Rim", rt->transform(), {0, 0}, {128, 128}, Color::white(), B::SpriteOf(B::Disc(128)))
        ->raycastTarget = false;
    // The disc is 104 wide on a rim of 128, which leaves a white ring of 12. It starts white, and
    // the note is parented to it, so the two move and hide together.
    auto* color =
        B::AddImage("Color", rt->transform(), {0, 0}, {104, 104}, Color::white(), B::SpriteOf(B::Disc(104)));
    color->raycastTarget = false;
    const Color note{1, 1, 1, 0.9f};
    B::AddImage("NoteHead", color->transform(), {-8, -16}, {34, 28}, note, B::SpriteOf(B::Disc(34)))
        ->raycastTarget = false;
    B::AddImage("NoteStem", color->transform(), {7, 8}, {7, 50}, note, B::SpriteOf(B::RoundedRect(7, 50, 3)))
        ->raycastTarget = false;
    B::AddImage("NoteFlag", color->transform(), {16, 26}, {20, 10}, note,
                B::SpriteOf(B::RoundedRect(20, 10, 5)))
        ->raycastTarget = false;
    // An empty rectangle, a little larger than the button so that a frame around it clears the rim
    // by 11 on each side.
    if (index == 0) B::AddRect("Tutorial", rt->transform(), {0, 0}, {150, 150});
    return button;
}

Engine::UI::Button* TrashButton(Transform* canvas, Vector2 at) {
    auto* trash = B::AddRect("Trash", canvas, at, {120, 120});
    // As on the color buttons, a transparent image gives the button its touch area, while the
    // visible parts hang under "Root".
    trash->gameObject()->AddComponent<Engine::UI::Image>()->set_color({1, 1, 1, 0});
    auto* button = trash->gameObject()->AddComponent<Engine::UI::Button>();
    auto* root = B::AddRect("Root", trash->transform(), {0, 0}, {120, 120});
    auto* back = B::AddImage("Back", root->transform(), {0, 0}, {120, 120}, {0.75f, 0.78f, 0.84f, 1},
                             B::SpriteOf(B::Disc(120)));
    B::AddIcon("ImageTrashCan", back->transform(), {0, 0}, {90, 90}, "Trash");
    // The second tap's prompt: the bin on red.
    auto* confirm = B::AddImage("ImageTrashCanConfirm", back->transform(), {0, 0}, {112, 112},
                                {0.95f, 0.35f, 0.3f, 1}, B::SpriteOf(B::Disc(112)));
    confirm->raycastTarget = false;
    B::AddIcon("Icon", confirm->transform(), {0, 0}, {80, 80}, "Trash");
    return button;
}
}  // namespace

// `makeScenario` may be empty; the plain scenario is then added. A given factory receives the
// scenario object and must return a non-null component, since its fields are filled in right away.
void BuildMusicColoringScene(Scene& scene, const ScenarioFactory& makeScenario) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.9f, 0.87f, 1, 1));

    auto* painterGo = GameObject::Create("Painter");
    auto* painter = painterGo->AddComponent<PaintControllerMusic>();
    // The 2048 texture over 9.6 units gives about 213 pixels per unit. The preview has a quarter
    // of that resolution along each side.
    Coloring::PainterRigOptions o;
    o.paintSize = {kPictureSize, kPictureSize};
    o.textureSize = {2048, 2048};
    o.previewTextureSize = {512, 512};
    Coloring::RigPainter(painter, camera, o);
    painter->_toolOptions = Coloring::LoadToolSet(kTools);
    // A child of the painter, so the source of the brush sound is destroyed along with it.
    auto* loop = GameObject::Create("BrushSound", painterGo->transform());
    painter->_loopingAudioSource = loop->AddComponent<Tavo::Audio::TavoAudioSource>();

    // Drawn by the camera, so the hint hand (a world sprite) points at buttons where they are.
    auto* canvasGo = GameObject::Create("Canvas");
    auto* uiCanvas = canvasGo->AddComponent<Engine::UI::Canvas>();
    uiCanvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    uiCanvas->worldCamera = camera;
    uiCanvas->set_sortingOrder(100);  // over the picture, under the hand
    Transform* canvas = canvasGo->transform();
    auto* paper = GameObject::Create("Paper");
    // One unit behind the painter as the camera at z = -10 sees it; the sorting order of -10 also
    // puts it under the picture.
    paper->transform()->set_position({0, 0, 1});
    auto* paperQuad = paper->AddComponent<SpriteRenderer>();
    // One white pixel at 1 / 9.6 pixels per unit covers 9.6 units, exactly the picture's size,
    // without a larger texture.
    paperQuad->set_sprite(
        Sprite::Create(Texture::FromPixels(1, 1, {Color32{255, 255, 255, 255}}), 1 / kPictureSize));
    paperQuad->set_sortingOrder(-10);

    auto* panelGo = GameObject::Create("PaintPanel", canvas);
    auto* panel = panelGo->AddComponent<UI_PaintController>();
    // Panel and painter point at each other, so both must exist before either link is set.
    panel->_paintController = painter;
    painter->_uiPaintController = panel;
    // The columns serve as anchors: the buttons are placed relative to their centres, and the size
    // of 10 does not limit them.
    auto* left = B::AddRect("LeftColors", canvas, {-kColumnX, 0}, {10, 10});
    auto* right = B::AddRect("RightColors", canvas, {kColumnX, 0}, {10, 10});
    for (int i = 0; i < kColors; ++i) {
        // The split comes from the panel's own `_rightIndex`, so the layout follows that field.
        // The row restarts at 0 on the right, which puts both columns' tops at y = 330, with 180,
        // 30 and so on below.
        const bool onRight = i >= panel->_rightIndex;
        const int row = onRight ? i - panel->_rightIndex : i;
        // Added in color order, so the position in `_colorButtons` is the color's index on both
        // sides.
        panel->_colorButtons.push_back(
            ColorButton(onRight ? right->transform() : left->transform(), i, 330 - kButtonStep * float(row)));
    }
    panel->_trashButton = TrashButton(canvas, {720, -80});
    painter->_progressButton = UI::Buttons::BuildProgressButton(canvas, {760, -380}, 180);

    auto* menuGo = B::AddImage("MenuButton", canvas, {-860, 470}, {100, 100}, {0.3f, 0.62f, 0.95f, 1},
                               B::SpriteOf(B::Disc(100)))
                       ->gameObject();
    B::AddIcon("Icon", menuGo->transform(), {0, 0}, {74, 74}, "Back");
    // The click handler and the scenario share this component; the scenario subscribes to its
    // `OnExitMainMenu` to save the picture.
    auto* menu = menuGo->AddComponent<MinigameMenuButton>();
    menuGo->AddComponent<Engine::UI::Button>()->onClick.AddListener([menu] { menu->LoadMenu(); });

    // Loaded once and shared by the panel, the painter and the scenario.
    auto audio = Resources::Load<MusicColoringAudioConfig>(kAudioConfig);
    panel->_audioConfig = audio;
    painter->_audioConfig = audio;

    auto* scenarioGo = GameObject::Create("MusicColoringScenario");
    auto* manager = scenarioGo->AddComponent<MinigameManager>();
    manager->_debuggingBlockConfig = AssetRef(kDebuggingBlock);
    MusicColoringScenario* scenario =
        makeScenario ? makeScenario(scenarioGo) : scenarioGo->AddComponent<MusicColoringScenario>();
    scenario->_paintController = painter;
    scenario->_uiPaintController = panel;
    scenario->_minigameMenuButton = menu;
    scenario->_audioConfig = audio;
    panel->_coloringScenario = scenario;
    // The scenario switches these on in list order once the picture is saved.
    scenario->_finalEffects = Pigmo::UI::Effects::BuildCelebration();

    // The first-play tutorial: the hand and the frame over everything else.
    auto* focus = Components::CreateTutorialFocus(canvas);
    // Made outside the canvas, unlike the focus frame, because the hand is a world sprite.
    auto* hand = Components::CreateHelpHand();
    auto* tutorialGo = GameObject::Create("Tutorial");
    auto* tutorial = tutorialGo->AddComponent<MusicColoringTutorial>();
    tutorial->_tutorialFocusController = focus;
    tutorial->_helpHandController = hand;
    // The tutorial is linked to the same scenario, painter and panel as the game, so it must be
    // created after them.
    tutorial->_musicColoringScenario = scenario;
    tutorial->_paintController = painter;
    tutorial->_uiPaintController = panel;
    tutorial->_drawingTransform = painterGo->transform();
    auto* tutorialController = tutorialGo->AddComponent<Tutorials::Minigames::MinigameTutorialController>();
    tutorialController->minigameTutorial = tutorial;

    // Comes last because it takes the scenario object, the menu button, the camera and the
    // tutorial controller, which must exist by now.
    Rewards::InstallMinigameRewards(scene, scenarioGo, menu, camera, tutorialController);
}

void RegisterMusicColoringTemplates() {
    for (const auto& finish : kFinishPoints) {
        std::string address = std::string("Templates/MusicColoring/Finish/") + finish.level;
        // An address already registered is left as it is, so this function can be called again.
        if (TemplateRegistry::Contains(address)) continue;
        // The stored builder captures its own copy of the points and can be called for as many
        // finish objects as needed.
        std::vector<Vector2> points = finish.points;
        TemplateRegistry::Register(address,
                                   [points](Transform* parent) { return BuildFinish(parent, points); });
    }
}

void RegisterMusicColoring() {
    // Asset types come first, so that levels and sounds can be read by the time a scene is opened.
    RegisterMusicColoringAssetTypes();
    RegisterMusicColoringTemplates();
    // The lambda passes no factory, so a scene opened by address runs the plain
    // `MusicColoringScenario`.
    SceneRegistry::Register(MusicColoringSceneAddress, [](Scene& s) { BuildMusicColoringScene(s); });
    // The level collection is loaded inside the builder, when the section opens, and not during
    // registration.
    SceneRegistry::Register(MusicColoringSectionAddress, [](Scene&) {
        Sections::BuildMusicColoringSection(
            Resources::Load<Sections::MusicColoring::MusicColoringCollection>(kSectionLevels));
    });
}

}  // namespace Pigmo::Minigames::MusicColoring
