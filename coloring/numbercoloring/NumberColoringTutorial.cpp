/*
 * Runs the two-step tutorial as one coroutine: point at a target, wait for the step to complete,
 * clear the completion source, then go on. The second step completes through the painter's
 * paint-end event, which is subscribed only for that step. At the end the scenario is told, and
 * teardown stops a coroutine that is still waiting.
 */
#include "coloring/numbercoloring/NumberColoringTutorial.h"

#include "coloring/numbercoloring/NumberColoringScenario.h"
#include "coloring/numbercoloring/PaintControllerNumber.h"
#include "coloring/numbercoloring/UI_PaintController.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::NumberColoring {

namespace Asyncs = Tavo::Core::Asyncs;

void NumberColoringTutorial::StartTutorial() { _routine = Tutorial(); }

Asyncs::Promise<> NumberColoringTutorial::Tutorial() {
    _running = true;
    auto* hand = _helpHandController;
    auto* focus = _tutorialFocusController;

    // 0: a color button (any one completes the step).
    Engine::UI::RectTransform* color = _uiPaintController ? _uiPaintController->GetTutorialColor() : nullptr;
    if (hand && color) {
        Engine::Vector3 k[4];
        color->GetWorldCorners(k);
        // The middle of two opposite corners is the button's center: (2, 1) and (6, 3) give (4,
        // 2).
        hand->SetPosition1((k[0] + k[2]) * 0.5f);
        hand->StartTap(false);
    }
    if (focus && color) co_await focus->Focus(color);
    co_await WaitStep();
    // A fresh source for the next step; a completed one would no longer make it wait.
    _tutorialStepCompletionSource = {};
    if (hand) hand->StopTap(false);

    // 1: a tap on an open region of the chosen color.
    if (_paintController) {
        _subscribedPainter = _paintController;
        _paintEnd = _paintController->OnPaintEnd.Subscribe([this] { Fill_PaintEnd(); });
    }
    Engine::Transform* marker = _paintController ? _paintController->GetTutorialNumberTransform() : nullptr;
    if (hand && marker) {
        hand->SetPosition1(marker->position());
        hand->StartTap(false);
    }
    if (focus && marker) co_await focus->Focus(marker, {kMarkerFocusSize, kMarkerFocusSize});
    co_await WaitStep();
    _tutorialStepCompletionSource = {};
    if (hand) hand->StopTap(false);
    UnsubscribePaintEnd();
    if (focus) co_await focus->UnFocus();

    if (_numberColoringScenario) _numberColoringScenario->FinishTutorial();
    _running = false;
}

void NumberColoringTutorial::UnsubscribePaintEnd() {
    // The painter may be destroyed before the tutorial, so it is reached through the Ref. Calling
    // this twice is harmless, since the first call clears both fields.
    if (auto* painter = _subscribedPainter.get()) painter->OnPaintEnd.Unsubscribe(_paintEnd);
    _subscribedPainter = nullptr;
    _paintEnd = {};
}

void NumberColoringTutorial::OnDestroy() {
    // The coroutine uses this object's members and must not resume once it is gone.
    if (_routine && !_routine.IsCompleted()) _routine.Terminate();
    UnsubscribePaintEnd();
}

}  // namespace Pigmo::Minigames::NumberColoring
