#pragma once
// The window service: shows one current window at a time (showing one through it hides the
// current one first), shows the shared message, waiting and no-internet windows, and hands out
// the shared message and feedback windows. An application controller, bound as
// WindowsControllerBase.

#include "engine/scene/Component.h"
#include "shell/controllers/IController.h"
#include "shell/ui/windows/MessageWindow.h"
#include "shell/ui/windows/WaitingWindow.h"
#include "shell/ui/windows/Window.h"

namespace Pigmo::UI::Windows {
class FeedbackWindow;
}

namespace Pigmo::Controllers::Windows {

class WindowsControllerBase : public Engine::Component, public IController {
public:
    void Initialize() override = 0;
    virtual void Show(UI::Windows::Window* window) = 0;
    virtual UI::Windows::MessageWindow* ShowMessageWindow(const UI::Windows::MessageWindowArgs& args) = 0;
    virtual UI::Windows::WaitingWindow* ShowWaitingWindow() = 0;
    virtual void ShowNoInternetWindow() = 0;
    virtual UI::Windows::MessageWindow* GetMessageWindow() = 0;
    virtual UI::Windows::FeedbackWindow* GetFeedbackWindow() = 0;
};

}  // namespace Pigmo::Controllers::Windows
