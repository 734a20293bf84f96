/*
 * Assembles the shared windows in code and hands them to the controllers that show them. Each
 * builder creates a window tree through BuildWindow, fills its frame and returns the window; the
 * two controller builders then store the results and assign the show sound. The windows are
 * children of their controller's stretched rect.
 */
#include "shell/ui/windows/SharedWindows.h"

#include "engine/assets/AssetSystem.h"
#include "engine/assets/ConfigReader.h"
#include "shell/ui/windows/MessageWindow.h"
#include "shell/ui/windows/WaitingWindow.h"
#include "shell/ui/windows/WindowTemplate.h"
#include "shell/ui/windows/feedback/FeedbackWindowTemplate.h"
#include "shell/ui/windows/parental/ParentalWindowTemplate.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::UI::Windows {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;

// Checks that the "AudioConfig" type is registered before loading. A null result is allowed:
// Window::OnShowed then shows the window without a sound.
std::shared_ptr<const Tavo::Audio::AudioConfig> WindowShowSound() {
    if (!ConfigRegistry::Contains("AudioConfig")) return nullptr;
    return Resources::Load<Tavo::Audio::AudioConfig>("audio/WindowShow");
}

namespace {
MessageWindow* BuildMessageWindow(Transform* parent) {
    WindowTemplateParts parts;
    auto* window = BuildWindow<MessageWindow>("MessageWindow", parent, {1200, 640}, &parts);
    // Lines sit at y 190, 80 and -30; with a height of 100 that leaves a gap of 10 between them.
    for (int i = 0; i < 3; ++i)
        window->_messageLabels.emplace_back(AddLabel("Line" + std::to_string(i + 1), parts.frame,
                                                     {0, 190 - 110.0f * i}, {1040, 100}, "", 54,
                                                     Palette::kInk));
    // Has to be set before MessageWindow::Awake runs, because that is where the click listener is
    // added.
    window->_closeButton = AddTextButton("Ok", parts.frame, {0, -210}, {320, 130}, Palette::kAccept, "", 60);
    // Root is still inactive here, so the search passes true to take in inactive children.
    LocalizeLabel(window->_closeButton->gameObject()->GetComponentInChildren<Engine::UI::Text>(true),
                  "Common/Ok");
    return window;
}

WaitingWindow* BuildWaitingWindow(Transform* parent) {
    WindowTemplateParts parts;
    auto* window = BuildWindow<WaitingWindow>("WaitingWindow", parent, {420, 420}, &parts);
    // The spinner takes no taps itself, and this tree has no button: the window stays until some
    // code calls Hide.
    AddImage("Spinner", parts.frame, {0, 0}, {240, 240}, Palette::kButton, SpriteOf(Arc(240, 34, 300)))
        ->raycastTarget = false;
    return window;
}

Window* BuildNoInternetWindow(Transform* parent) {
    WindowTemplateParts parts;
    auto* window = BuildWindow<Window>("NoInternetWindow", parent, {1200, 600}, &parts);
    AddLocalizedLabel("Message", parts.frame, {0, 90}, {1040, 260}, "NoInternet/Message", 60, Palette::kInk);
    auto* ok = AddTextButton("Ok", parts.frame, {0, -190}, {320, 130}, Palette::kAccept, "", 60);
    LocalizeLabel(ok->gameObject()->GetComponentInChildren<Engine::UI::Text>(true), "Common/Ok");
    // A plain Window has no close handling of its own, so the button is wired here.
    ok->onClick.AddListener([window] { window->Hide(); });
    return window;
}
}  // namespace

Controllers::Windows::WindowsController* BuildWindowsController(Transform* appRoot) {
    auto* rect = AddStretched("WindowsController", appRoot);
    auto* controller = rect->gameObject()->AddComponent<Controllers::Windows::WindowsController>();
    controller->_windowsRoot = rect;
    auto sound = WindowShowSound();
    controller->_messageWindow = BuildMessageWindow(rect);
    controller->_loadingWindow = BuildWaitingWindow(rect);
    controller->_noInternetWindow = BuildNoInternetWindow(rect);
    controller->_feedbackWindow = BuildFeedbackWindow(rect);
    // The casts give the three window types one common pointer type for the list. The feedback
    // window is not in it and gets no sound from this loop.
    for (Window* w :
         {static_cast<Window*>(controller->_messageWindow.get()),
          static_cast<Window*>(controller->_loadingWindow.get()), controller->_noInternetWindow.get()})
        w->showingAudioConfig = sound;
    return controller;
}

Controllers::Parental::ParentalController* BuildParentalController(Transform* appRoot) {
    auto* rect = AddStretched("ParentalController", appRoot);
    auto* controller = rect->gameObject()->AddComponent<Controllers::Parental::ParentalController>();
    controller->_platforms = {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer,
                              RuntimePlatform::LinuxPlayer};
    controller->_window = Parental::BuildParentalWindow(rect);
    controller->_window->showingAudioConfig = WindowShowSound();
    return controller;
}

}  // namespace Pigmo::UI::Windows
