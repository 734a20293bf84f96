/*
 * Tracks the current window through one subscription to the end of its hiding. Show moves that
 * subscription from the old window to the new one, and the handler drops both the subscription and
 * the window.
 */
#include "shell/controllers/windows/WindowsController.h"

namespace Pigmo::Controllers::Windows {

using UI::Windows::Window;

WindowsController::~WindowsController() { Unsubscribe(); }

void WindowsController::Unsubscribe() {
    if (_currentWindow && _hidingConnection) _currentWindow->OnHidingFinished.Unsubscribe(_hidingConnection);
    _hidingConnection = {};
}

// The old window is unsubscribed before it is hidden, so the end of its hiding cannot clear the
// window that replaces it. Null just closes the current one.
void WindowsController::Show(Window* window) {
    if (_currentWindow) {
        Unsubscribe();
        if (_currentWindow->IsShowed()) _currentWindow->OnHided(false);
    }
    _currentWindow = window;
    if (!window) return;
    if (!window->IsShowed()) window->OnShowed(false);
    _hidingConnection = window->OnHidingFinished.Subscribe([this] { HandleCurrentWindowHidden(); });
}

void WindowsController::HandleCurrentWindowHidden() {
    // Must come before the reset, since Unsubscribe reaches the event through `_currentWindow`.
    Unsubscribe();
    _currentWindow = nullptr;
}

UI::Windows::MessageWindow* WindowsController::ShowMessageWindow(const UI::Windows::MessageWindowArgs& args) {
    auto* window = _messageWindow.get();
    if (!window) return nullptr;
    // The content is set first, so the window appears with the new arguments.
    window->UpdateView(args);
    window->Show();
    return window;
}

UI::Windows::WaitingWindow* WindowsController::ShowWaitingWindow() {
    auto* window = _loadingWindow.get();
    if (window) window->Show();
    return window;
}

void WindowsController::ShowNoInternetWindow() {
    if (_noInternetWindow) _noInternetWindow->Show();
}

}  // namespace Pigmo::Controllers::Windows
