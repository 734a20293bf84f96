#pragma once
// The only window service. The current window is the one last shown through Show, until its
// hiding animation reports its end (however it was hidden) or another window is shown. The
// shared message, waiting and no-internet windows are shown directly and never become current.
// Designer fields: _windowsRoot, _messageWindow, _feedbackWindow, _loadingWindow,
// _noInternetWindow (the shared windows must be set).

#include "engine/core/Event.h"
#include "engine/scene/Transform.h"
#include "shell/controllers/windows/WindowsControllerBase.h"

namespace Pigmo::Controllers::Windows {

class WindowsController : public WindowsControllerBase {
public:
    Engine::Ref<Engine::Transform> _windowsRoot;
    Engine::Ref<UI::Windows::MessageWindow> _messageWindow;
    Engine::Ref<UI::Windows::FeedbackWindow> _feedbackWindow;
    Engine::Ref<UI::Windows::WaitingWindow> _loadingWindow;
    Engine::Ref<UI::Windows::Window> _noInternetWindow;

    ~WindowsController() override;

    void Initialize() override {}
    void Show(UI::Windows::Window* window) override;
    UI::Windows::MessageWindow* ShowMessageWindow(const UI::Windows::MessageWindowArgs& args) override;
    UI::Windows::WaitingWindow* ShowWaitingWindow() override;
    void ShowNoInternetWindow() override;
    UI::Windows::MessageWindow* GetMessageWindow() override { return _messageWindow.get(); }
    UI::Windows::FeedbackWindow* GetFeedbackWindow() override { return _feedbackWindow.get(); }

    UI::Windows::Window* currentWindow() const { return _currentWindow.get(); }

private:
    void HandleCurrentWindowHidden();
    void Unsubscribe();

    Engine::Ref<UI::Windows::Window> _currentWindow;
    Engine::EventConnection _hidingConnection;
};

}  // namespace Pigmo::Controllers::Windows
