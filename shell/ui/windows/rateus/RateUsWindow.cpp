/*
 * Offers to rate the app at every so many calls and acts on the answer. TryToShow counts calls in
 * the main save record; a positive answer opens the platform's URL and marks the record complete,
 * a negative one leads to the feedback window. Those answers and a plain close each report to
 * analytics and go through CloseStep, which hides the window and saves. The injected controllers
 * are tested before use, so a missing one only skips its step.
 */
#include "shell/ui/windows/rateus/RateUsWindow.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlOpener.h"
#include "shell/controllers/AnalyticsController.h"
#include "shell/controllers/windows/WindowsControllerBase.h"
#include "shell/saves/SavesControllerBase.h"
#include "shell/ui/windows/feedback/FeedbackWindow.h"

namespace Pigmo::UI::Windows::RateUs {

void RateUsWindow::Inject(Engine::DiContainer& container) {
    Window::Inject(container);
    _analyticsController = container.TryResolve<Controllers::Analytics::AnalyticsController>();
    _savesController = container.TryResolve<Controllers::Saves::SavesControllerBase>();
    _windowsController = container.TryResolve<Controllers::Windows::WindowsControllerBase>();
}

void RateUsWindow::Awake() {
    Window::Awake();
    // Needs Inject to have run. Without a controller the feedback window stays unset, and a
    // negative answer then ends with closing this one.
    if (auto* windows = _windowsController.get()) _feedbackWindow = windows->GetFeedbackWindow();
}

void RateUsWindow::OnDestroy() {
    // The handler captures this, so it must come off before the window goes, or the feedback
    // window would call into a destroyed object.
    if (auto* feedback = _feedbackWindow.get()) feedback->OnCloseWindow.Unsubscribe(_feedbackClosed);
}

FeedbackWindow* RateUsWindow::feedbackWindow() const { return _feedbackWindow.get(); }

void RateUsWindow::TryToShow() {
    auto* saves = _savesController.get();
    auto main = saves ? saves->GetMainData() : nullptr;
    if (!main) {
        Engine::Log::Error("[RateUsWindow] no main record; the offer is skipped", this);
        return;
    }
    if (main->rateUsComplete) return;
    // Counted before the test: with a rate of 3 the window shows at counts 3, 6 and 9. Testing the
    // rate for 0 first also keeps the modulo from dividing by zero.
    ++main->rateUsWindowShowings;
    // A rate of 0 (or below) never shows the window.
    if (_showRate <= 0 || main->rateUsWindowShowings % _showRate != 0) return;
    if (auto* windows = _windowsController.get()) windows->Show(this);
}

void RateUsWindow::PositiveButtonClick() {
    if (auto* analytics = _analyticsController.get()) analytics->RateUs(1);
    // Every platform other than iPhone gets the Android URL.
    bool iPhone = Engine::Platform::CurrentPlatform() == Engine::RuntimePlatform::IPhonePlayer;
    Engine::Platform::OpenURL(iPhone ? _iOSUrl : _androidUrl);
    // Set before CloseStep, so the save there includes it and later calls of TryToShow return
    // early.
    if (auto* saves = _savesController.get())
        if (auto main = saves->GetMainData()) main->rateUsComplete = true;
    CloseStep();
}

void RateUsWindow::NegativeButtonClick() {
    if (auto* analytics = _analyticsController.get()) analytics->RateUs(-1);
    CloseStep();
    auto* feedback = _feedbackWindow.get();
    if (!feedback) return;
    // A handler that only takes itself off again: the feedback window's close leads nowhere here.
    feedback->OnCloseWindow.Unsubscribe(_feedbackClosed);
    // The old subscription was removed just above, so repeated refusals leave one handler at most.
    // The token is kept in a member because both the handler and OnDestroy need it to unsubscribe.
    _feedbackClosed = feedback->OnCloseWindow.Subscribe([this] {
        if (auto* f = _feedbackWindow.get()) f->OnCloseWindow.Unsubscribe(_feedbackClosed);
        _feedbackClosed = {};
    });
    if (!feedback->IsShowed()) feedback->Show();
}

void RateUsWindow::Close() {
    if (auto* analytics = _analyticsController.get()) analytics->RateUs(0);
    CloseStep();
}

void RateUsWindow::CloseStep() {
    // Only the hide depends on the window being shown; the record is saved either way.
    if (IsShowed()) Hide();
    if (auto* saves = _savesController.get()) saves->SaveMainData();
}

void RateUsWindow::OnCancelFirstAnswer() { CloseCancelConfirmation(); }

// The second answer brings the offer back, while the first only drops the confirmation.
void RateUsWindow::OnCancelSecondAnswer() {
    if (auto* windows = _windowsController.get()) windows->Show(this);
    CloseCancelConfirmation();
}

// The callbacks are cleared before Hide, so the modal can no longer call back here. Dropping the
// reference makes a second call harmless.
void RateUsWindow::CloseCancelConfirmation() {
    if (auto* modal = _modalWindow.get()) {
        modal->OnFirstButtonClicked = nullptr;
        modal->OnSecondButtonClicked = nullptr;
        modal->Hide();
    }
    _modalWindow = nullptr;
}

// Translated at each call, so the text follows the language current at that moment.
std::string RateUsWindow::CancelText() const {
    return Engine::Localization::LocalizationManager::Current().Translate(_cancelString);
}

}  // namespace Pigmo::UI::Windows::RateUs
