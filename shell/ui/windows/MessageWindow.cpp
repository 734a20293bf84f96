/*
 * Shows lines of text and reports its closing to whoever filled it.
 */
#include "shell/ui/windows/MessageWindow.h"

namespace Pigmo::UI::Windows {

void MessageWindow::Awake() {
    Window::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { CloseButtonClick(); });
}

void MessageWindow::UpdateView(const MessageWindowArgs& args) {
    for (size_t i = 0; i < _messageLabels.size(); ++i)
        if (i < args.messageString.size() && _messageLabels[i])
            _messageLabels[i]->set_text(args.messageString[i]);
    // Replaced on each update, so arguments without a callback also clear the one from the
    // previous message.
    OnWindowClose = args.OnWindowClose;
}

void MessageWindow::CloseButtonClick() {
    Hide();
    if (OnWindowClose) OnWindowClose();
}

}  // namespace Pigmo::UI::Windows
