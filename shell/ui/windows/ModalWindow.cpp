/*
 * Shows a question and passes the chosen answer to its opener.
 */
#include "shell/ui/windows/ModalWindow.h"

namespace Pigmo::UI::Windows {

// Sets only the text; the answer callbacks stay as last assigned.
void ModalWindow::UpdateView(const ModalWindowArgs& args) {
    if (_label) _label->set_text(args.content);
}

void ModalWindow::SelectFirstAnswer() {
    if (OnFirstButtonClicked) OnFirstButtonClicked();
    Hide();
}

void ModalWindow::SelectSecondAnswer() {
    if (OnSecondButtonClicked) OnSecondButtonClicked();
    Hide();
}

}  // namespace Pigmo::UI::Windows
