/*
 * Builds the debugging scene in code: a camera, a canvas with a title and a back button, the
 * controller, one button for each of its operations, and the rate-us window. The controller is
 * created before the buttons because their click handlers hold a reference to it, and its designer
 * fields are filled here by hand. RegisterDebugScene puts the builder in the scene registry under
 * the scene's name.
 */
#include "shell/debugging/DebugScene.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "shell/debugging/DebugSceneController.h"
#include "shell/sections/SectionScenes.h"
#include "shell/ui/buttons/SceneButtonExtension.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/ui/windows/rateus/RateUsWindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Debugging {

namespace {
using namespace Engine;
using namespace Pigmo::Utils::UiBuild;
namespace Win = Pigmo::UI::Windows;
using Controller = Pigmo::Sections::StaticColoring::DebugSceneController;

}  // namespace

void BuildDebugScene(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.3f, 0.33f, 0.4f, 1));

    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::UI::RectTransform>();
    canvasObject->AddComponent<Engine::UI::Canvas>();
    Transform* root = canvasObject->transform();
    AddLabel("Title", root, {0, 420}, {1200, 130}, "Debug", 96, Color::white());
    auto* back = Win::AddIconButton("Back", root, {-820, 430}, {200, 140}, Win::Palette::kFrameEdge, "Back");
    back->gameObject()->AddComponent<Pigmo::UI::Buttons::SceneButtonExtension>()->_sceneReference =
        AssetRef("Scenes/MainMenu");

    auto* controller = GameObject::Create("DebugScene")->AddComponent<Controller>();
    // Makes one config for each section tutorial id, with only the id filled in, which is what
    // CompleteTutorials reads.
    for (const char* id : Pigmo::Sections::kSectionTutorialIds) {
        auto config = std::make_shared<Pigmo::Configs::Tutorials::TutorialConfig>();
        config->_id = id;
        controller->_tutorialConfigs.push_back(std::move(config));
    }
    // The click handlers keep this reference instead of the raw pointer, so a click after the
    // controller is gone does nothing.
    Ref<Controller> self(controller);
    // Each row gives the object name, the button text and the controller method to call. A further
    // button needs just a row here and a public method without arguments that returns void.
    struct Entry {
        const char* name;
        const char* text;
        void (Controller::*operation)();
    } entries[] = {
        {"RemoveSaves", "Remove saves", &Controller::RemoveSaves},
        {"UnlockAll", "Unlock all collectibles", &Controller::UnlockAllCollectibles},
        {"CompleteTutorials", "Complete tutorials", &Controller::CompleteTutorials},
        {"ResetTutorials", "Reset tutorials", &Controller::ResetTutorials},
        {"ShowRateUs", "Show rate-us", &Controller::ShowRateUsWindow},
    };
    // The buttons run down the canvas at y = 250, 100, -50, -200 and -350. They are 120 high and
    // 150 apart, which leaves a gap of 30 between them.
    float y = 250;
    for (auto& e : entries) {
        auto* button =
            Win::AddTextButton(e.name, root, {0, y}, {900, 120}, Win::Palette::kButton, e.text, 56);
        // Copied out of the row because `entries` is a local array that is gone by the time a
        // button is clicked; capturing `e` by reference would dangle.
        auto operation = e.operation;
        button->onClick.AddListener([self, operation] {
            if (auto* c = self.get()) (c->*operation)();
        });
        y -= 150;
    }
    controller->_rateUsWindow = Pigmo::UI::Windows::RateUs::BuildRateUsWindow(root);
}

// Has to run before the scene is loaded by this name.
void RegisterDebugScene() { SceneRegistry::Register(kDebugScene, BuildDebugScene); }

}  // namespace Pigmo::Debugging
