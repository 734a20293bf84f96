#pragma once
// The window advertising a sibling app. Its close button pops in only after its timer; its
// download button hides the window and asks the parental gate: a right answer opens the store
// page (on the two mobile platforms only), a wrong answer or closing the gate brings the window
// back. Designer fields: `_downloadButton`, `_closeButton`, `_androidUrl`, `_iosUrl`.

#include <string>

#include "components/timer/SimpleTimer.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "shell/ui/windows/Window.h"

namespace Pigmo::Controllers::Parental {
class ParentalControllerBase;
}

namespace Pigmo::MainMenu {

class CrossPromoWindow : public UI::Windows::Window {
public:
    static constexpr float kCloseButtonPopSeconds = 0.5f;

    Engine::Ref<Engine::UI::Button> _downloadButton;
    Engine::Ref<Engine::UI::Button> _closeButton;
    std::string _androidUrl;
    std::string _iosUrl;

    void Inject(Engine::DiContainer& c) override;
    void Awake() override;
    void OnShowed(bool instant) override;
    void ShowCloseButton();
    void DownloadButtonClick();
    void OpenURL();
    void ParentWindowClosed();

private:
    Engine::Ref<Minigames::Components::SimpleTimer> _closeButtonTimer;
    Controllers::Parental::ParentalControllerBase* _parentalController = nullptr;
};

}  // namespace Pigmo::MainMenu
