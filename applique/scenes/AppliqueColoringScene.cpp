/*
 * Builds the applique scene in code and hands its objects to the scenario. BuildAppliqueSceneParts
 * makes the camera, painter, sticker surface, palettes, tab bar and buttons before the scenario,
 * because the scenario is given pointers to them. Color palette, sticker palettes and tabs are
 * matched by index alone, with colors at 0. A variant can call the same builder, add its own parts
 * and then install the bindings, while the plain scene does both at once. Registration stores a
 * callback, so no scene object is built until the registry runs it.
 */
#include "applique/scenes/AppliqueColoringScene.h"

#include <string>

#include "applique/painter/PaintControllerApplique.h"
#include "applique/scenes/CharacterTemplates.h"
#include "applique/scenes/StickerTemplates.h"
#include "applique/variants/VariantScenes.h"
#include "coloring/painter/PainterRig.h"
#include "coloring/tools/PaintToolSet.h"
#include "components/help/HelpHandTemplate.h"
#include "engine/app/App.h"
#include "engine/assets/AssetSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "rewards/RewardWindowTemplate.h"
#include "rewards/RewardsController.h"
#include "shell/ui/effects/Celebration.h"
#include "shell/minigames/MinigameButtons.h"
#include "shell/minigames/MinigameManager.h"
#include "shell/ui/buttons/ProgressButtonTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace {
using namespace Engine;
namespace B = Utils::UiBuild;

constexpr const char* kDefaultBlock = "minigames/AppliqueColoring#AppliqueColoring_A";
constexpr const char* kAudioConfig = "applique/AppliqueColoringAudio";
constexpr const char* kTools = "applique/AppliqueTools";
const Color kInk{0.16f, 0.14f, 0.2f, 1};
const Color kPanelBack{1, 1, 1, 0.9f};

// The face name is captured as a pointer, so it must outlive the template; both uses below pass
// string literals. The root image has alpha 0 and draws nothing itself. The 84-unit selector lies
// behind the 66-unit face, which leaves a rim of (84 - 66) / 2 = 9 units around it.
Template Swatch(const char* address, const char* face) {
    return {address, [face](Transform* parent) {
                auto* rt = B::AddRect("Swatch", parent, {0, 0}, {84, 84});
                rt->gameObject()->AddComponent<Engine::UI::Image>()->set_color({1, 1, 1, 0});
                rt->gameObject()->AddComponent<Engine::UI::Button>();
                B::AddImage("Selector", rt->transform(), {0, 0}, {84, 84}, kInk,
                            B::SpriteOf(B::RoundedRect(84, 84, 20)));
                B::AddImage(face, rt->transform(), {0, 0}, {66, 66}, Color::white(),
                            B::SpriteOf(B::RoundedRect(66, 66, 16)));
                return rt->gameObject();
            }};
}

// Lays the swatches out in two columns from the top, in creation order.
class SwatchGrid : public Component {
public:
    // Runs each frame, so swatches created or removed later fall into place without being
    // announced here. A child without a RectTransform is skipped and takes no slot.
    void LateUpdate() override {
        int i = 0;
        for (Transform* child : transform()->children()) {
            auto* rt = child->gameObject()->GetComponent<Engine::UI::RectTransform>();
            if (!rt) continue;
            // The pitch of 92 is a swatch of 84 plus a gap of 8. Child 5 gets column 5 % 2 = 1, x
            // 46, and row 5 / 2 = 2, y 366 - 184 = 182. The first row's top edge is 366 + 42 =
            // 408, just inside half the grid's height of 820.
            rt->set_anchoredPosition({i % 2 == 0 ? -46.0f : 46.0f, 366.0f - 92.0f * float(i / 2)});
            ++i;
        }
    }
};

// Both anchors sit on one point, so the rectangle keeps its own size, and its x is counted from
// the parent's left edge to its own left edge whatever the canvas width.
Engine::UI::RectTransform* LeftAnchored(Engine::UI::RectTransform* rt) {
    rt->set_anchorMin({0, 0.5f});
    rt->set_anchorMax({0, 0.5f});
    rt->set_pivot({0, 0.5f});
    return rt;
}
}  // namespace

// A null debuggingBlock falls back to kDefaultBlock, and an empty makeScenario to the plain
// scenario. A given factory must put its component on the object it receives and return it
// non-null, since the result is filled in at once.
AppliqueSceneParts BuildAppliqueSceneParts(const char* debuggingBlock, const ScenarioFactory& makeScenario) {
    Engine::UI::EventSystem::Of(App::Current());
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.93f, 0.96f, 0.9f, 1));

    auto audio = Resources::Load<AppliqueColoringAudioConfig>(kAudioConfig);

    // The picture: the painter with the paper under it and the drop area over it.
    auto* painterGo = GameObject::Create("Painter");
    auto* painter = painterGo->AddComponent<PaintControllerApplique>();
    Coloring::PainterRigOptions o;
    o.paintSize = {kPictureSize, kPictureSize};
    o.textureSize = {1024, 1024};
    o.previewTextureSize = {512, 512};
    Coloring::RigPainter(painter, camera, o);
    painter->_storeTextureSize = {1024, 1024};
    painter->_previewSize = {kPictureSize, kPictureSize};
    painter->_toolOptions = Coloring::LoadToolSet(kTools);
    painter->_audioConfig = audio;
    auto* loop = GameObject::Create("BrushSound", painterGo->transform());
    painter->_loopingAudioSource = loop->AddComponent<Tavo::Audio::TavoAudioSource>();
    auto* paper = GameObject::Create("Paper", painterGo->transform());
    paper->transform()->set_localPosition({0, 0, 1});
    auto* paperQuad = paper->AddComponent<SpriteRenderer>();
    // One pixel at 1 / kPictureSize pixels per unit is kPictureSize units wide, so a single white
    // pixel covers the whole picture. Order -10 keeps it under the painting.
    paperQuad->set_sprite(Sprite::Create(Texture::FromPixels(1, 1, {Color32{255, 255, 255, 255}}), 1 / kPictureSize));
    paperQuad->set_sortingOrder(-10);
    auto* dropGo = GameObject::Create("DropArea", painterGo->transform());
    dropGo->set_layer(kDecorLayer);
    dropGo->AddComponent<BoxCollider2D>()->set_size({kPictureSize, kPictureSize});
    dropGo->AddComponent<DecorDropController>();

    auto* decorRoot = GameObject::Create("Decor");
    decorRoot->transform()->set_position(AppliqueColoringScenario::kWritePosition);
    // The painter gets this transform in two places and the scenario gets it later as
    // _decorItemsRoot, so all of them work on the same stickers.
    painter->_decorRootTransform = decorRoot->transform();
    painter->_additionalToTextureRenderers.push_back(decorRoot->transform());
    auto* content = GameObject::Create("Content");

    auto* surfaceGo = GameObject::Create("StickerSurface");
    surfaceGo->transform()->set_position({0, 0, -1});
    // The camera shows 2 * 5.4 = 10.8 units in height, so a surface 24 units high reaches well
    // past the top and bottom of the screen. z -1 puts it on the camera's side of the picture.
    surfaceGo->AddComponent<BoxCollider2D>()->set_size({40, 24});
    auto* surface = surfaceGo->AddComponent<Components::Collider2D_DragAndCloneDrop>();
    // The mask is bit 9, value 512, the layer given to DropArea above. The two must change
    // together, or the ray no longer finds the picture.
    surface->_raycastMask = 1u << kDecorLayer;

    // The sticker palettes slide in from the right, one per sticker tab.
    auto* palettesRoot = GameObject::Create("Palettes");
    palettesRoot->transform()->set_position({6.9f, -0.2f, 0});
    std::vector<PaletteController*> stickerPalettes;
    for (const auto& set : StickerPaletteSets()) {
        auto* palette = BuildStickerPalette(set, palettesRoot->transform());
        stickerPalettes.push_back(palette);
    }

    auto* canvasGo = GameObject::Create("Canvas");
    auto* uiCanvas = canvasGo->AddComponent<Engine::UI::Canvas>();
    uiCanvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    uiCanvas->worldCamera = camera;
    uiCanvas->set_sortingOrder(100);
    Transform* canvas = canvasGo->transform();

    // The color palette: two columns of swatches.
    auto* colorPanel = B::AddImage("ColorPalette", canvas, {0, 60}, {230, 860}, kPanelBack,
                                   B::SpriteOf(B::RoundedRect(230, 400, 48)));
    auto* colors = colorPanel->gameObject()->AddComponent<ColorPalletteController>();
    colors->_tabButtonXOpen = 760;
    colors->_tabButtonXClosed = 1240;
    colors->_audioConfig = audio;
    colors->_paintController = painter;
    // SwatchGrid moves each child that has a RectTransform, so the buttons get a root of their own
    // instead of sharing the panel's.
    auto* grid = B::AddRect("Buttons", colorPanel->transform(), {0, 0}, {190, 820});
    grid->gameObject()->AddComponent<SwatchGrid>();
    colors->_buttonRoot = grid->transform();
    colors->_colorButtonTemplate = Swatch("Templates/Applique/ColorButton", "Color");
    colors->_patternButtonTemplate = Swatch("Templates/Applique/PatternButton", "Pattern");

    auto* panels = GameObject::Create("PalettePanels", canvas)->AddComponent<PalettePanelsController>();
    // The order sets the indices: colors are 0 and sticker palette i becomes i + 1. The tabs below
    // count the same way.
    panels->_paletteControllers.emplace_back(colors);
    for (auto* p : stickerPalettes) panels->_paletteControllers.emplace_back(p);

    // The tab bar: one tab per palette.
    auto* bar = LeftAnchored(B::AddRect("TabBar", canvas, {-384, 0}, {170, 3 * 190.0f}));
    auto* tabs = bar->gameObject()->AddComponent<TabController>();
    tabs->_audioConfig = audio;
    tabs->_tabButtonClosed = B::SpriteOf(B::RoundedRect(150, 170, 40));
    tabs->_tabButtonOpen = B::SpriteOf(B::RoundedRect(170, 170, 40));
    const Color tabColors[3] = {{1, 0.78f, 0.45f, 1}, {0.6f, 0.8f, 1, 1}, {0.7f, 0.92f, 0.6f, 1}};
    // Tab i stands for panel i, hence StickerIcon(i - 1) after the first. Two sticker palettes
    // give three tabs at y 190, 0 and -190. The bound of 3 keeps i inside tabColors and the bar's
    // height of three slots.
    for (int i = 0; i < int(stickerPalettes.size()) + 1 && i < 3; ++i) {
        auto* tab = B::AddImage("Tab" + std::to_string(i), bar->transform(), {0, 190.0f - 190.0f * float(i)}, {160, 170},
                                tabColors[i], tabs->_tabButtonClosed);
        tab->gameObject()->AddComponent<Engine::UI::Button>();
        auto* icon = B::AddImage("Icon", tab->transform(), {10, 0}, {80, 80}, Color::white(),
                                 i == 0 ? B::SpriteOf(B::Disc(80)) : StickerIcon(i - 1));
        (void)icon;
    }

    auto* progress = UI::Buttons::BuildProgressButton(canvas, {820, -440}, 170);
    progress->_progressSteps = {{0.3f, 0}, {0.7f, 0}};

    auto* menuGo = B::AddImage("MenuButton", canvas, {-860, 460}, {110, 110}, {0.3f, 0.62f, 0.95f, 1},
                               B::SpriteOf(B::Disc(110)))
                       ->gameObject();
    B::AddIcon("Icon", menuGo->transform(), {0, 0}, {80, 80}, "Back");
    auto* menu = menuGo->AddComponent<MinigameMenuButton>();
    menuGo->AddComponent<Engine::UI::Button>()->onClick.AddListener([menu] { menu->LoadMenu(); });

    auto* hand = Components::CreateHelpHand();

    auto* scenarioGo = GameObject::Create("AppliqueColoringScenario");
    auto* manager = scenarioGo->AddComponent<MinigameManager>();
    manager->_debuggingBlockConfig = AssetRef(debuggingBlock ? debuggingBlock : kDefaultBlock);
    AppliqueColoringScenario* scenario =
        makeScenario ? makeScenario(scenarioGo) : scenarioGo->AddComponent<AppliqueColoringScenario>();
    scenario->_contentRootTransform = content->transform();
    scenario->_helpHandController = hand;
    scenario->_paintController = painter;
    scenario->_audioConfig = audio;
    scenario->_progressButton = progress;
    scenario->_dragAndCloneDrop = surface;
    scenario->_tabController = tabs;
    scenario->_palettePanelsController = panels;
    scenario->_palettesRoot = palettesRoot->transform();
    scenario->_decorItemsRoot = decorRoot->transform();
    scenario->_colorPalletteController = colors;
    scenario->_useProgress = true;
    scenario->_maxProgress = 10;
    for (GameObject* burst : Pigmo::UI::Effects::BuildCelebration()) scenario->_finalEffects.emplace_back(burst);

    return {scenario, camera, canvas, scenarioGo, menu};
}

// Needs the finished parts, so it comes after the builder. The plain scene passes a null tutorial.
void InstallAppliqueBindings(Scene& scene, const AppliqueSceneParts& parts,
                             Tutorials::Minigames::MinigameTutorialController* tutorial) {
    Rewards::InstallMinigameRewards(scene, parts.scenarioObject, parts.menu, parts.camera, tutorial);
}

void BuildAppliqueColoringScene(Scene& scene, const char* debuggingBlock, const ScenarioFactory& makeScenario) {
    InstallAppliqueBindings(scene, BuildAppliqueSceneParts(debuggingBlock, makeScenario), nullptr);
}

// The character templates are listed from the content folder during this call, so the content path
// has to be valid by then.
void RegisterAppliqueColoring() {
    RegisterAppliqueColoringAssetTypes();
    RegisterCharacterTemplates();
    RegisterStickerTemplates();
    SceneRegistry::Register(AppliqueColoringSceneAddress, [](Scene& s) { BuildAppliqueColoringScene(s); });
    RegisterAppliqueVariants();
}

}  // namespace Pigmo::Minigames::AppliqueColoring
