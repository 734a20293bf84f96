#pragma once
// A question with two answer buttons. The buttons are bound to SelectFirstAnswer and
// SelectSecondAnswer; each runs the opener's callback, then hides the window.
// Designer field: _label.

#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "shell/ui/windows/Window.h"

namespace Pigmo::UI::Windows {

struct ModalWindowArgs {
    std::string content;
};

class ModalWindow : public Window {
public:
    Engine::Ref<Engine::UI::Text> _label;

    std::function<void()> OnFirstButtonClicked;
    std::function<void()> OnSecondButtonClicked;

    void UpdateView(const ModalWindowArgs& args);
    void SelectFirstAnswer();
    void SelectSecondAnswer();
};

}  // namespace Pigmo::UI::Windows
