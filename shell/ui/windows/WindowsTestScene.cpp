/*
 * Builds a menu-like scene wholly in code and registers the builder under the scene's name. The
 * camera, canvas and backdrop come first, then the tiles, gear and progress button, then the two
 * controllers and the question window. The click handlers that link them are attached last,
 * because they capture pointers to the objects made before. Those pointers are raw, so the
 * captured objects must live as long as the buttons can be tapped.
 */
#include "shell/ui/windows/WindowsTestScene.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "shell/ui/buttons/ProgressButtonTemplate.h"
#include "shell/ui/windows/ModalWindow.h"
#include "shell/ui/windows/SharedWindows.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::UI::Windows {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;

namespace {
// The scene parameter stays unnamed because nothing here goes through it: objects come from
// GameObject::Create and are joined by parenting under root.
void BuildWindowsTest(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.55f, 0.82f, 1, 1));

    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::UI::RectTransform>();
    canvasObject->AddComponent<Engine::UI::Canvas>();
    Transform* root = canvasObject->transform();

    AddImage("Grass", root, {0, -430}, {1920, 220}, Color(0.5f, 0.82f, 0.4f, 1));
    // Decoration only: with raycastTarget off the sun takes no taps.
    AddImage("Sun", root, {-760, 360}, {220, 220}, Color(1, 0.85f, 0.25f, 1), SpriteOf(Disc(220)))
        ->raycastTarget = false;
    const char* sections[] = {"Menu/Sections/FreeColoring", "Menu/Sections/NumberColoring",
                              "Menu/Sections/MusicColoring"};
    const Color colors[] = {{1, 0.55f, 0.55f, 1}, {0.6f, 0.5f, 0.95f, 1}, {1, 0.7f, 0.3f, 1}};
    Engine::UI::Button* tiles[3];
    for (int i = 0; i < 3; ++i) {
        // The tiles stand 560 apart, so x is -560, 0 and 560 for i = 0, 1 and 2, while the names
        // count from 1. The label starts empty, as LocalizeLabel then ties it to its term.
        tiles[i] = AddTextButton("Section" + std::to_string(i + 1), root, {-560.0f + 560 * i, 20}, {460, 360},
                                 colors[i], "", 52);
        LocalizeLabel(tiles[i]->gameObject()->GetComponentInChildren<Engine::UI::Text>(true), sections[i]);
    }
    auto* gear = AddTextButton("Gear", root, {820, 410}, {150, 150}, Color(0.45f, 0.5f, 0.6f, 1), "⚙", 90);

    // The third tile fills the progress button a third at a time; full, it lights up. Built
    // before the windows, so they draw over it and take its taps while shown.
    auto* progress = Buttons::BuildProgressButton(root, {790, -380});

    auto* windows = BuildWindowsController(root);
    auto* parental = BuildParentalController(root);

    WindowTemplateParts parts;
    // BuildWindow fills parts; the question and both answers hang under parts.frame rather than
    // under the window itself.
    auto* modal = BuildWindow<ModalWindow>("ModalWindow", windows->transform(), {1200, 620}, &parts);
    modal->_label = AddLabel("Question", parts.frame, {0, 110}, {1040, 200}, "", 64, Palette::kInk);
    auto* yes = AddTextButton("Yes", parts.frame, {-220, -170}, {320, 130}, Palette::kAccept, "", 60);
    LocalizeLabel(yes->gameObject()->GetComponentInChildren<Engine::UI::Text>(true), "Common/Yes");
    auto* no = AddTextButton("No", parts.frame, {220, -170}, {320, 130}, Palette::kClose, "", 60);
    LocalizeLabel(no->gameObject()->GetComponentInChildren<Engine::UI::Text>(true), "Common/No");
    yes->onClick.AddListener([modal] { modal->SelectFirstAnswer(); });
    no->onClick.AddListener([modal] { modal->SelectSecondAnswer(); });
    modal->showingAudioConfig = WindowShowSound();

    tiles[0]->onClick.AddListener([windows] {
        windows->ShowMessageWindow({{"Well done!", "Your picture is saved.", "Tap OK to go on."}, nullptr});
    });
    tiles[1]->onClick.AddListener([windows, modal] {
        // The question is set before Show, so the window opens with its text in place.
        modal->UpdateView({"Start a new picture?"});
        windows->Show(modal);
    });
    gear->onClick.AddListener([windows, parental] {
        // The first callback runs after a right answer; the other two are null, so the scene adds
        // no reaction of its own there.
        parental->Show(
            [windows] {
                windows->ShowMessageWindow({{"", "Hello, grown-up!", ""}, nullptr});
            },
            nullptr, nullptr);
    });
    tiles[2]->onClick.AddListener([progress] {
        // Starting from 0, three taps give about 0.333, 0.667 and 1. Float thirds need not add up
        // to exactly 1, hence the 0.999 threshold for lighting the button.
        progress->SetProgress(progress->GetProgress() + 1.0f / 3);
        if (progress->GetProgress() >= 0.999f) progress->EnableButton();
    });
    progress->onClick.AddListener([progress] { progress->ResetProgress(); });

    // The scene's own controllers: the windows controller needs no initialisation.
    parental->Initialize();
}
}  // namespace

// The builder sits in an unnamed namespace, so other files reach it through this registration and
// not by calling it.
void RegisterWindowsTestScene() { SceneRegistry::Register(kWindowsTestScene, BuildWindowsTest); }

}  // namespace Pigmo::UI::Windows
