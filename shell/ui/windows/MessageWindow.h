#pragma once
// A few lines of text and a close button. UpdateView writes line i into label i (labels without a
// line keep their text) and takes the arguments' close callback, which runs after the close
// button has started the hide.
// Designer fields: _messageLabels, _closeButton.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "shell/ui/windows/Window.h"

namespace Pigmo::UI::Windows {

struct MessageWindowArgs {
    std::vector<std::string> messageString;
    std::function<void()> OnWindowClose;
};

class MessageWindow : public Window {
public:
    std::vector<Engine::Ref<Engine::UI::Text>> _messageLabels;
    Engine::Ref<Engine::UI::Button> _closeButton;

    void Awake() override;
    void UpdateView(const MessageWindowArgs& args);
    void CloseButtonClick();

    std::function<void()> OnWindowClose;
};

}  // namespace Pigmo::UI::Windows
