/*
 * Turns the gate window's three events into at most one callback for each Show. The three stored
 * callbacks are the shared state: a handler copies its own, clears them all, then runs the copy.
 * Initialize must have connected the window before Show, or its answers reach no handler.
 */
#include "shell/controllers/parental/ParentalController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Pigmo::Controllers::Parental {

ParentalController::~ParentalController() { Disconnect(); }

// The handlers hold `this`, so they are taken off the window before the controller goes. If the
// window went first, only the connections are reset.
void ParentalController::Disconnect() {
    if (auto* w = _window.get()) {
        w->OnCorrectAnswered.Unsubscribe(_correctConnection);
        w->OnWrongAnswered.Unsubscribe(_wrongConnection);
        w->OnHidingFinished.Unsubscribe(_closingConnection);
    }
    _correctConnection = _wrongConnection = _closingConnection = {};
}

// Disconnecting first lets this run again without an answer being handled twice.
void ParentalController::Initialize() {
    Disconnect();
    auto* w = _window.get();
    if (!w) {
        Engine::Log::Error("[ParentalController] no gate window is set; guarded actions are refused", this);
        return;
    }
    _correctConnection = w->OnCorrectAnswered.Subscribe([this] { HandleCorrectAnswer(); });
    _wrongConnection = w->OnWrongAnswered.Subscribe([this] { HandleWrongAnswer(); });
    _closingConnection = w->OnHidingFinished.Subscribe([this] { HandleClosing(); });
}

void ParentalController::Show(Callback onCorrectAnswer, Callback onWrongAnswer, Callback onClose) {
    Forget();
    _onCorrectAnswer = std::move(onCorrectAnswer);
    _onWrongAnswer = std::move(onWrongAnswer);
    _onClose = std::move(onClose);
    auto platform = Engine::Platform::CurrentPlatform();
    // A platform that is not listed counts as a correct answer at once and the window is not
    // touched; with an empty list that holds for every platform.
    if (std::find(_platforms.begin(), _platforms.end(), platform) == _platforms.end()) {
        HandleCorrectAnswer();
        return;
    }
    if (_window && !_window->IsShowed()) _window->Show();
}

// The copy is needed because Forget empties the member. Forget also comes before Hide, so the
// HandleClosing that follows the hiding finds no close callback of this Show.
void ParentalController::HandleCorrectAnswer() {
    auto callback = _onCorrectAnswer;
    Forget();
    if (callback) callback();
    if (_window && _window->IsShowed()) _window->Hide();
}

void ParentalController::HandleWrongAnswer() {
    auto callback = _onWrongAnswer;
    Forget();
    if (callback) callback();
    if (_window && _window->IsShowed()) _window->Hide();
}

void ParentalController::HandleClosing() {
    auto callback = _onClose;
    Forget();
    if (callback) callback();
}

void ParentalController::Forget() { _onCorrectAnswer = _onWrongAnswer = _onClose = nullptr; }

}  // namespace Pigmo::Controllers::Parental
