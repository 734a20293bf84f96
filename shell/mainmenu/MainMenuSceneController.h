#pragma once
// The main menu's controller: its cross-promotion button shows the cross-promotion window.
// Designer fields: `_zuboCrossPromoButton`, `_zuboCrossPromoWindow`.

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "shell/loading/SceneControllerBase.h"
#include "shell/ui/windows/Window.h"

namespace Pigmo::MainMenu {

class MainMenuSceneController : public Controllers::Scenes::SceneControllerBase {
public:
    Engine::Ref<Engine::UI::Button> _zuboCrossPromoButton;
    Engine::Ref<UI::Windows::Window> _zuboCrossPromoWindow;

    void Initialize() override {
        if (_zuboCrossPromoButton)
            _zuboCrossPromoButton->onClick.AddListener([this] { ZuboCrossPromoButtonClick(); });
    }
    void ZuboCrossPromoButtonClick() {
        if (_zuboCrossPromoWindow) _zuboCrossPromoWindow->Show();
    }
};

}  // namespace Pigmo::MainMenu
