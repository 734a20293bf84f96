#pragma once
// Asks for a store rating on every `_showRate`-th offer (0: never) until the grown-up has rated
// once. "Rate" opens the store page for the platform, "Not now" opens the shared feedback window,
// the close button only closes; each answer is reported ("RateUs" 1, -1, 0) and the main record
// saved. The offer count lives in MainData and is saved with it.
// Designer fields: `_showRate`, `_androidUrl`, `_iOSUrl`, `_cancelString` (a localization term),
// `_modalWindow` (the unused cancel confirmation). The shared feedback window comes from the
// windows controller when the object is created.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "shell/ui/windows/ModalWindow.h"
#include "shell/ui/windows/Window.h"

namespace Pigmo::Controllers::Analytics {
class AnalyticsController;
}
namespace Pigmo::Controllers::Saves {
class SavesControllerBase;
}
namespace Pigmo::Controllers::Windows {
class WindowsControllerBase;
}

namespace Pigmo::UI::Windows {
class FeedbackWindow;
}

namespace Pigmo::UI::Windows::RateUs {

class RateUsWindow : public Window {
public:
    int _showRate = 2;
    std::string _androidUrl;
    std::string _iOSUrl;
    std::string _cancelString;
    Engine::Ref<ModalWindow> _modalWindow;

    void Inject(Engine::DiContainer& container) override;
    void Awake() override;
    void OnDestroy() override;

    void TryToShow();
    void PositiveButtonClick();
    void NegativeButtonClick();
    void Close();

    FeedbackWindow* feedbackWindow() const;

private:
    void CloseStep();
    // The cancel confirmation: kept as the window's behaviour, though nothing opens it.
    void OnCancelFirstAnswer();
    void OnCancelSecondAnswer();
    void CloseCancelConfirmation();
    std::string CancelText() const;

    Engine::Ref<FeedbackWindow> _feedbackWindow;
    Engine::Ref<Controllers::Analytics::AnalyticsController> _analyticsController;
    Engine::Ref<Controllers::Saves::SavesControllerBase> _savesController;
    Engine::Ref<Controllers::Windows::WindowsControllerBase> _windowsController;
    Engine::EventConnection _feedbackClosed;
};

}  // namespace Pigmo::UI::Windows::RateUs
