#pragma once
// Guards grown-up actions with the gate window on the platforms in _platforms; elsewhere the
// correct-answer callback runs at once. An answer runs its callback before the gate starts to
// hide, then forgets all three; the close callback runs when the gate's hiding ends without an
// answer. A new Show while one is pending replaces the pending callbacks.
// Designer fields: _platforms, _window.

#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/Platform.h"
#include "shell/controllers/parental/ParentalControllerBase.h"
#include "shell/ui/windows/parental/ParentalWindow.h"

namespace Pigmo::Controllers::Parental {

class ParentalController : public ParentalControllerBase {
public:
    std::vector<Engine::RuntimePlatform> _platforms;
    Engine::Ref<UI::Windows::Parental::ParentalWindow> _window;

    ~ParentalController() override;

    void Initialize() override;
    void Show(Callback onCorrectAnswer, Callback onWrongAnswer, Callback onClose) override;

    bool HasPendingCallbacks() const { return _onCorrectAnswer || _onWrongAnswer || _onClose; }

private:
    void HandleCorrectAnswer();
    void HandleWrongAnswer();
    void HandleClosing();
    void Forget();
    void Disconnect();

    Callback _onCorrectAnswer, _onWrongAnswer, _onClose;
    Engine::EventConnection _correctConnection, _wrongConnection, _closingConnection;
};

}  // namespace Pigmo::Controllers::Parental
