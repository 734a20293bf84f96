/*
 * Builds the section menus in code: two level button templates, and one scene frame shared by the
 * six sections. Each section's builder calls BuildSection with its controller type, title term,
 * tutorial and tint. BuildSection makes the frame, then adds a tutorial and the controller, and
 * hands the controller the scroll view, the rows and the hint hand. Child names in the buttons
 * serve as lookup paths for the section controllers, so both sides must change together.
 * RegisterSectionScenes registers the templates and the scene that use all this.
 */
#include "shell/sections/SectionScenes.h"

#include "components/help/HelpHandController.h"
#include "components/help/HelpHandTemplate.h"
#include "engine/assets/AssetSystem.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "shell/sections/AlphaMaskedKernel.h"
#include "shell/sections/SectionSceneControllers.h"
#include "shell/tutorials/TutorialBase.h"
#include "shell/ui/buttons/SceneButtonExtension.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/Spinner.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Sections {

namespace {
using namespace Engine;
using namespace Pigmo::Utils::UiBuild;
namespace Palette = Pigmo::UI::Windows::Palette;

// The inner parts derive from this size: Back is 336 by 296, Mask 320 by 280 and the preview a 280
// square.
constexpr Vector2 kButtonSize{360, 320};

// Button, then Root/Back/Mask/Image (the preview) and Root/Back/Loading (the spinner); the
// connectors LinkLeft and LinkRight sit beside the button.
GameObject* BuildLevelButton(Transform* parent) {
    auto* frame = AddImage("LevelButton", parent, {0, 0}, kButtonSize, Color(1, 1, 1, 1),
                           SpriteOf(RoundedRect(int(kButtonSize.x), int(kButtonSize.y), 48)));
    auto* button = frame->gameObject()->AddComponent<Engine::UI::Button>();
    button->targetGraphic = frame;
    auto* root = AddStretched("Root", frame->transform());
    // Taking 24 off each dimension leaves a border 12 wide, and the corner radius shrinks by the
    // same 12, from 48 to 36, so the two outlines run parallel.
    auto* back =
        AddImage("Back", root, {0, 0}, {kButtonSize.x - 24, kButtonSize.y - 24}, Color(1, 0.97f, 0.9f, 1),
                 SpriteOf(RoundedRect(int(kButtonSize.x) - 24, int(kButtonSize.y) - 24, 36)));
    // The inner images take no raycasts, which leaves pointer hits to the frame, the button's
    // target graphic.
    back->raycastTarget = false;
    auto* mask = AddRect("Mask", back->transform(), {0, 0}, {kButtonSize.x - 40, kButtonSize.y - 40});
    mask->gameObject()->AddComponent<Engine::UI::RectMask2D>();
    auto* preview = AddRect("Image", mask, {0, 0}, {kButtonSize.y - 40, kButtonSize.y - 40})
                        ->gameObject()
                        ->AddComponent<Engine::UI::RawImage>();
    // Alpha 0 hides the preview while it has no picture; otherwise the empty RawImage would show
    // as a plain white square.
    preview->set_color(Color(1, 1, 1, 0));
    preview->raycastTarget = false;
    auto* loading = AddImage("Loading", back->transform(), {0, 0}, {110, 110}, Palette::kButton,
                             SpriteOf(Arc(110, 18, 300)));
    loading->raycastTarget = false;
    loading->gameObject()->AddComponent<Pigmo::Utils::Spinner>();
    for (auto* side : {"LinkLeft", "LinkRight"}) {
        // Character 4 is the first after "Link", so 'L' means the left side. x is -190 or 190, and
        // a link 40 wide there reaches 30 past the button's edge; with the rows' spacing of 60,
        // the links of two neighbours meet in the middle of the gap.
        float x = side[4] == 'L' ? -kButtonSize.x / 2 - 10 : kButtonSize.x / 2 + 10;
        auto* link = AddImage(side, frame->transform(), {x, 0}, {40, 24}, Palette::kFrameEdge,
                              SpriteOf(RoundedRect(40, 24, 12)));
        link->raycastTarget = false;
        link->gameObject()->SetActive(false);  // only the applique-with-numbers section shows them
    }
    return frame->gameObject();
}

// The animated section's button: the same, with the character's UI skeleton (shown once its
// preview is set) and a still placeholder until then.
GameObject* BuildAnimatedLevelButton(Transform* parent) {
    auto* button = BuildLevelButton(parent);
    // Relies on the names given in BuildLevelButton. The Static and Skeleton children added under
    // this mask are what kStaticPath and kSkeletonPath point to.
    auto* mask = button->transform()->Find("Root/Back/Mask");
    auto* still =
        AddImage("Static", mask, {0, -10}, {200, 200}, Color(0.9f, 0.86f, 0.8f, 1), SpriteOf(Disc(200)));
    still->raycastTarget = false;
    auto* skeleton = AddRect("Skeleton", mask, {0, -125}, {kButtonSize.x - 40, kButtonSize.y - 40});
    auto* graphic = skeleton->gameObject()->AddComponent<Engine::UI::SkeletonGraphic>();
    graphic->meshScale = 80;
    // SetSkeleton activates this and hides Static once it has a character to show.
    skeleton->gameObject()->SetActive(false);
    return button;
}

// What BuildSectionFrame hands to BuildSection. The pointers do not own anything; rows holds Row1
// first, and BuildSection keeps that order.
struct SectionLayout {
    Engine::UI::ScrollRect* scroll;
    std::vector<Engine::UI::RectTransform*> rows;
    Pigmo::Minigames::Components::HelpHandController* hand;
};

// Background, title, back button, the scrolling two-row strip and the hint hand.
SectionLayout BuildSectionFrame(const std::string& titleTerm, Color tint) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(tint);

    // Drawn by the camera, so the hint hand (a world sprite) can point at a button.
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
    canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    Transform* root = canvas->transform();
    Pigmo::UI::Windows::AddLocalizedLabel("Title", root, {0, 430}, {1200, 140}, titleTerm, 90, Palette::kInk);
    auto* back = Pigmo::UI::Windows::AddIconButton("Back", root, {-820, 430}, {200, 140}, Palette::kFrameEdge,
                                                   "Back");
    back->gameObject()->AddComponent<Pigmo::UI::Buttons::SceneButtonExtension>()->_sceneReference =
        AssetRef("Scenes/MainMenu");

    auto* viewport = AddRect("Scroll", root, {0, -40}, {1920, 780});
    // Invisible, but it gives the viewport a graphic to hit, so a drag can also start in the gaps
    // between buttons.
    viewport->gameObject()->AddComponent<Engine::UI::Image>()->set_color(Color(1, 1, 1, 0));
    viewport->gameObject()->AddComponent<Engine::UI::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<Engine::UI::ScrollRect>();
    scroll->vertical = false;
    auto* content = GameObject::Create("Content", viewport)->AddComponent<Engine::UI::RectTransform>();
    // Anchor and pivot sit at the left middle, so the strip grows to the right as the fitter
    // widens it. The height is fixed at 740: two rows of 320, the spacing of 40, and padding of 30
    // at top and bottom.
    content->Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {1920, 740});
    auto* column = content->gameObject()->AddComponent<Engine::UI::VerticalLayoutGroup>();
    column->spacing = 40;
    column->padding = {80, 80, 30, 30};
    auto* fit = content->gameObject()->AddComponent<Engine::UI::ContentSizeFitter>();
    fit->horizontalFit = Engine::UI::FitMode::PreferredSize;
    scroll->content = content;
    SectionLayout layout{scroll, {}, nullptr};
    // Two rows match the containers 0 and 1 that LevelsOfList alternates between. A row starts
    // with width 0 and its fitter widens it to hold its buttons, while its height stays at the
    // button's.
    for (int r = 0; r < 2; ++r) {
        auto* row = GameObject::Create("Row" + std::to_string(r + 1), content)
                        ->AddComponent<Engine::UI::RectTransform>();
        row->set_sizeDelta({0, kButtonSize.y});
        row->gameObject()->AddComponent<Engine::UI::HorizontalLayoutGroup>()->spacing = 60;
        auto* rowFit = row->gameObject()->AddComponent<Engine::UI::ContentSizeFitter>();
        rowFit->horizontalFit = Engine::UI::FitMode::PreferredSize;
        layout.rows.push_back(row);
    }
    layout.hand = Pigmo::Minigames::Components::CreateHelpHand();
    return layout;
}

// Collection is deduced from the argument and must fit the controller's _collection. A null
// collection still builds the scene, as the controllers' Levels then return an empty list. The
// returned pointer is for further setup; the controller lives on the Section object.
template <class Controller, class Collection>
Controller* BuildSection(const std::string& titleTerm, std::shared_ptr<Collection> collection,
                         const std::string& tutorialId, Color tint) {
    auto layout = BuildSectionFrame(titleTerm, tint);
    auto* go = GameObject::Create("Section");
    auto* tutorial = go->AddComponent<Pigmo::Tutorials::Tutorial>();
    // While that config type is not registered, the tutorial component is still added but gets no
    // config.
    if (ConfigRegistry::Contains("TutorialConfig")) {
        auto config = std::make_shared<Pigmo::Configs::Tutorials::TutorialConfig>();
        config->_id = tutorialId;
        tutorial->tutorialConfig = config;
    }
    auto* controller = go->AddComponent<Controller>();
    // These fields are set after AddComponent has returned, so the controller cannot rely on them
    // while it is being added.
    controller->_collection = std::move(collection);
    controller->_helpHandController = layout.hand;
    controller->_scrollRect = layout.scroll;
    for (auto* row : layout.rows) controller->_buttonRoots.emplace_back(row);
    return controller;
}
}  // namespace

// One index picks both the title and the tutorial, so kSections and kSectionTutorialIds must keep
// the same order; this holds for the builders below too.
void BuildStaticColoringSection(std::shared_ptr<StaticColoring::StaticColoringCollection> collection) {
    BuildSection<StaticColoring::StaticColoringSectionSceneController>(
        kSections[0].term, std::move(collection), kSectionTutorialIds[0], Color(1, 0.88f, 0.86f, 1));
}

void BuildNumberColoringSection(std::shared_ptr<NumberColoring::NumberColoringCollection> collection) {
    BuildSection<NumberColoring::NumberColoringSectionSceneController>(
        kSections[1].term, std::move(collection), kSectionTutorialIds[1], Color(1, 0.93f, 0.8f, 1));
}

void BuildMusicColoringSection(std::shared_ptr<MusicColoring::MusicColoringCollection> collection) {
    BuildSection<MusicColoring::MusicColoringSectionSceneController>(
        kSections[2].term, std::move(collection), kSectionTutorialIds[2], Color(0.9f, 0.87f, 1, 1));
}

void BuildAppliqueColoringNumberSection(
    std::shared_ptr<AppliqueColoring::AppliqueColoringNumberCollection> collection) {
    BuildSection<AppliqueColoring::AppliqueColoringNumberSectionSceneController>(
        kSections[3].term, std::move(collection), kSectionTutorialIds[3], Color(0.86f, 0.95f, 0.86f, 1));
}

void BuildAppliqueColoringShapeSection(
    std::shared_ptr<AppliqueColoring::AppliqueColoringNumberCollection> collection) {
    BuildSection<AppliqueColoring::AppliqueColoringShapeSectionSceneController>(
        kSections[4].term, std::move(collection), kSectionTutorialIds[4], Color(0.85f, 0.93f, 1, 1));
}

void BuildAnimatedColoringSection(std::shared_ptr<AnimatedColoring::AnimatedColoringCollection> collection) {
    auto* controller = BuildSection<AnimatedColoring::AnimatedColoringSectionSceneController>(
        kSections[5].term, std::move(collection), kSectionTutorialIds[5], Color(0.86f, 0.95f, 0.88f, 1));
    // This template has the Skeleton and Static children that SetSkeleton looks for. The material
    // serves as a pattern: SetSkeleton textures copies of it, never this one.
    controller->_buttonTemplate = kAnimatedLevelButtonTemplate;
    controller->_alternativeMaterial = Engine::Material::Create(std::string(AlphaMaskedKernel::Name));
}

void RegisterSectionScenes() {
    RegisterSectionAssetTypes();
    AlphaMaskedKernel::Register();
    // A template already registered under the name is kept, so a repeated call does not replace
    // it.
    if (!TemplateRegistry::Contains(kLevelButtonTemplate))
        TemplateRegistry::Register(kLevelButtonTemplate, BuildLevelButton);
    if (!TemplateRegistry::Contains(kAnimatedLevelButtonTemplate))
        TemplateRegistry::Register(kAnimatedLevelButtonTemplate, BuildAnimatedLevelButton);
    Pigmo::Minigames::Components::RegisterHelpHandTemplate();
    // Sections whose minigame has not come yet get their scene with their minigame.
    SceneRegistry::Register(kSections[0].scene, [](Scene&) {
        // Runs when the scene is built, so registering the scene does not load the collection.
        BuildStaticColoringSection(
            Resources::Load<StaticColoring::StaticColoringCollection>("sections/StaticColoring"));
    });
}

}  // namespace Pigmo::Sections
