/*
 * Assembles the playable scenes of both variants and registers them with their section scenes. The
 * shared applique builder creates the common parts and calls back for the scenario component,
 * after which the variant's button, figure and tutorial are added and wired to that scenario. The
 * tutorial copies its references from the scenario, so it can be filled in only once the common
 * parts exist. Registration just stores builders; scenes and section collections are loaded when a
 * builder runs.
 */
#include "applique/variants/VariantScenes.h"

#include "applique/painter/PaintControllerApplique.h"
#include "applique/scenes/StickerTemplates.h"
#include "applique/variants/GameTemplates.h"
#include "applique/variants/VariantTutorials.h"
#include "components/tutorial/TutorialFocusTemplate.h"
#include "engine/assets/AssetSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "shell/sections/SectionLevels.h"
#include "shell/sections/SectionScenes.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace {
using namespace Engine;
namespace B = Utils::UiBuild;

// Blocks used when the caller passes no debuggingBlock; they choose the level for a scene opened
// on its own.
constexpr const char* kNumberBlock = "minigames/AppliqueColoringNumber#AppliqueColoringNumber_1";
constexpr const char* kShapeBlock = "minigames/AppliqueColoringShape#AppliqueColoringShape_Circle";

// The arrow is a child of the disc, so it scales along when the scenario grows or shrinks the
// button. The Button component sits on the disc, the object whose active state the scenario
// switches.
Engine::UI::Button* ContinueButton(Transform* canvas) {
    auto* back = B::AddImage("ContinueButton", canvas, {600, -440}, {150, 150}, {0.35f, 0.78f, 0.4f, 1},
                             B::SpriteOf(B::Disc(150)));
    auto* arrow = B::AddImage("Arrow", back->transform(), {8, 0}, {80, 80}, Color::white(),
                              ShapeSprite("Triangle", {255, 255, 255, 255}, 96));
    // A quarter turn clockwise about z.
    arrow->transform()->set_localEulerAngles({0, 0, -90});
    return back->gameObject()->AddComponent<Engine::UI::Button>();
}

Transform* Figure(const char* skeleton) {
    auto* figure = GameObject::Create("Figure");
    // Starts at the same hidden x that the slides use; they change only x, so the height of -2.6
    // set here stays.
    figure->transform()->set_position({AppliqueColoringVariantScenario::kFigureHiddenX, -2.6f, 0});
    auto* body = GameObject::Create("Body", figure->transform());
    body->transform()->set_localPosition({2.7f, 0, 0});
    body->transform()->set_localScale({0.8f, 0.8f, 1});
    auto* s = body->AddComponent<SkeletonAnimation>();
    s->skeletonDataAsset = Resources::Load<SkeletonDataAsset>(skeleton);
    s->startingAnimation = "idle";
    // Above the closing games' sprites, which use 16 and 17.
    s->set_sortingOrder(18);
    return figure->transform();
}
}  // namespace

// Steps depend on each other: scenario first, then its extra parts, then the tutorial that points
// at them, and the bindings last.
void BuildAppliqueVariantScene(Scene& scene, AppliqueVariant variant, const char* debuggingBlock) {
    const bool number = variant == AppliqueVariant::Number;
    AppliqueSceneParts parts = BuildAppliqueSceneParts(
        debuggingBlock ? debuggingBlock : (number ? kNumberBlock : kShapeBlock),
        [number](GameObject* g) -> AppliqueColoringScenario* {
            if (number) return g->AddComponent<AppliqueColoringNumberScenario>();
            return g->AddComponent<AppliqueColoringShapeScenario>();
        });
    // Valid because both classes the callback can add derive from the variant scenario; a new
    // variant must do so too.
    auto* scenario = static_cast<AppliqueColoringVariantScenario*>(parts.scenario);
    scenario->_menuButton = parts.menu;
    scenario->_continueButton = ContinueButton(parts.canvas);
    scenario->_characterTransform = Figure(number ? "skeletons/Owl" : "skeletons/Dog");

    auto* focus = Components::CreateTutorialFocus(parts.canvas);
    auto* tutorialGo = GameObject::Create("Tutorial");
    // The two tutorial types are unrelated pointers to the conditional operator, so one branch is
    // cast to the common base to give the expression a type.
    AppliqueColoringVariantTutorial* tutorial = number ? static_cast<AppliqueColoringVariantTutorial*>(
                                                             tutorialGo->AddComponent<AppliqueColoringNumberTutorial>())
                                                       : tutorialGo->AddComponent<AppliqueColoringShapeTutorial>();
    tutorial->_tutorialFocusController = focus;
    tutorial->_helpHandController = scenario->_helpHandController.get();
    tutorial->_appliqueColoringScenario = scenario;
    tutorial->_paintController = scenario->_paintController;
    tutorial->_colorPalletteController = scenario->_colorPalletteController.get();
    // Dereferences the paint controller without a test, so the shared builder must have assigned
    // it by now.
    tutorial->_drawingTransform = scenario->_paintController->transform();
    tutorial->_palettePanelsController = scenario->_palettePanelsController.get();
    // The tab is looked up by its object name, so renaming "Tab2" leaves `_tabButton` unset
    // without any error.
    if (auto* tabs = scenario->_tabController.get())
        if (Transform* tab = tabs->transform()->Find("Tab2"))
            tutorial->_tabButton = tab->gameObject()->GetComponent<Engine::UI::RectTransform>();
    auto* dragFocus = GameObject::Create("DragFocus");
    dragFocus->transform()->set_position({2.6f, -0.2f, 0});
    tutorial->_dragFocusTarget = dragFocus->AddComponent<Components::FocusTarget>();
    tutorial->_dragFocusTarget->_size = {14, 10.4f};
    // Both tutorial fields share one focus target; moving or resizing it affects both.
    tutorial->_removeFocusTarget = tutorial->_dragFocusTarget;
    auto* controller = tutorialGo->AddComponent<Tutorials::Minigames::MinigameTutorialController>();
    controller->minigameTutorial = tutorial;
    // Comes after the controller has received its tutorial, as the bindings are given that
    // controller.
    InstallAppliqueBindings(scene, parts, controller);
}

// Asset types and game templates are registered along with the scenes, since the levels these
// scenes play name both.
void RegisterAppliqueVariants() {
    RegisterAppliqueVariantAssetTypes();
    RegisterGameTemplates();
    SceneRegistry::Register(AppliqueColoringNumberSceneAddress,
                            [](Scene& s) { BuildAppliqueVariantScene(s, AppliqueVariant::Number); });
    SceneRegistry::Register(AppliqueColoringShapeSceneAddress,
                            [](Scene& s) { BuildAppliqueVariantScene(s, AppliqueVariant::Shape); });
    // Their sections come with them; the main menu shows a section once its scene exists.
    SceneRegistry::Register(Sections::kSections[3].scene, [](Scene&) {
        Sections::BuildAppliqueColoringNumberSection(
            Resources::Load<Sections::AppliqueColoring::AppliqueColoringNumberCollection>("sections/AppliqueColoringNumber"));
    });
    SceneRegistry::Register(Sections::kSections[4].scene, [](Scene&) {
        Sections::BuildAppliqueColoringShapeSection(
            Resources::Load<Sections::AppliqueColoring::AppliqueColoringNumberCollection>("sections/AppliqueColoringShape"));
    });
}

}  // namespace Pigmo::Minigames::AppliqueColoring
