/*
 * Runs the tutorial as one coroutine, which for each step places the hand and the focus frame,
 * awaits the step and stops the hand. StartTutorial keeps the coroutine in _routine so that
 * OnDestroy can end it early. Scene references may be null: the matching hint is left out, but all
 * three steps are still awaited.
 */
#include "animated/tutorial/AnimatedColoringTutorial.h"

#include "animated/scenario/AnimatedColoringScenario.h"
#include "animated/ui/UI_PaintController.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::AnimatedColoring {

namespace Asyncs = Tavo::Core::Asyncs;

namespace {
// Corners 0 and 2 are diagonal, so their mean is the centre: (1, 1) and (3, 5) give (2, 3).
Engine::Vector3 CentreOf(Engine::UI::RectTransform* rt) {
    if (!rt) return {};
    Engine::Vector3 k[4];
    rt->GetWorldCorners(k);
    return (k[0] + k[2]) * 0.5f;
}
}  // namespace

void AnimatedColoringTutorial::StartTutorial() { _routine = Tutorial(); }

Asyncs::Promise<> AnimatedColoringTutorial::Tutorial() {
    auto* hand = _helpHandController;
    auto* focus = _tutorialFocusController;
    // 0: choose a swatch.
    Engine::UI::RectTransform* swatch = _uiPaintController ? _uiPaintController->GetTutorialColor() : nullptr;
    if (hand && swatch) {
        hand->SetPosition1(CentreOf(swatch));
        hand->StartTap(false);
    }
    if (focus && swatch) co_await focus->Focus(swatch);
    co_await WaitStep();
    if (hand) hand->StopTap(false);

    // 1: a stroke on the character.
    if (_paintController) {
        _subscribedPainter = _paintController;
        // Subscribed only now, so strokes made during the swatch step do not report step 1.
        _paintEnd = _paintController->OnPaintEnd.Subscribe([this] { Fill_PaintEnd(); });
    }
    if (hand) {
        hand->SetPosition1(_drawingTransform ? _drawingTransform->position() : Engine::Vector3{});
        hand->SetPosition2({kRandomTapWidth, kRandomTapHeight, 0});
        hand->StartRandomTap(false);
    }
    if (focus && _drawingTransform) co_await focus->Focus(_drawingTransform, {kFocusWidth, kFocusHeight});
    co_await WaitStep();
    if (hand) hand->StopRandomTap(false);
    // The reference is read again because the painter may have gone during the wait.
    if (auto* p = _subscribedPainter.get()) p->OnPaintEnd.Unsubscribe(_paintEnd);
    // Cleared so that OnDestroy does not unsubscribe a second time.
    _subscribedPainter = nullptr;

    // 2: the forward arrow; the scenario completes it.
    if (hand && _forwardButton) {
        hand->SetPosition1(CentreOf(_forwardButton));
        hand->StartTap(false);
    }
    if (focus && _forwardButton)
        co_await focus->Focus(_forwardButton->transform(), {kArrowFocusWidth, kArrowFocusHeight});
    co_await WaitStep();
    if (hand) hand->StopTap(false);
    if (focus) co_await focus->UnFocus();
    if (_animatedColoringScenario) _animatedColoringScenario->FinishTutorial();
}

void AnimatedColoringTutorial::OnDestroy() {
    // A coroutine left waiting could otherwise resume on a destroyed tutorial.
    if (_routine && !_routine.IsCompleted()) _routine.Terminate();
    if (auto* p = _subscribedPainter.get()) p->OnPaintEnd.Unsubscribe(_paintEnd);
}

}  // namespace Pigmo::Minigames::AnimatedColoring
