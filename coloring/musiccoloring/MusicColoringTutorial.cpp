/*
 * Runs both tutorial steps in one coroutine that suspends in WaitStep until the matching
 * CompleteTutorialStep call arrives. The color panel completes the first step; the second is
 * completed from the painter's OnPaintEnd event, to which the routine is subscribed just while
 * that step runs. The promise is kept in _routine so that destroying the component can stop the
 * routine partway.
 */
#include "coloring/musiccoloring/MusicColoringTutorial.h"

#include "coloring/musiccoloring/MusicColoringScenario.h"
#include "coloring/musiccoloring/UI_PaintController.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::MusicColoring {

namespace Asyncs = Tavo::Core::Asyncs;

namespace {
// Averages two opposite corners, so the result is the middle of the rectangle wherever its pivot
// lies: corners (0, 0) and (4, 2) give (2, 1). A null rectangle gives the zero vector.
Engine::Vector3 CentreOf(Engine::UI::RectTransform* rt) {
    if (!rt) return {};
    Engine::Vector3 k[4];
    rt->GetWorldCorners(k);
    return (k[0] + k[2]) * 0.5f;
}
}  // namespace

void MusicColoringTutorial::StartTutorial() { _routine = TutorialRoutine(); }

Asyncs::Promise<> MusicColoringTutorial::TutorialRoutine() {
    auto* hand = _helpHandController;
    auto* focus = _tutorialFocusController;
    // 0: tap a color. With no button to point at, the hand and the frame sit it out.
    Engine::UI::RectTransform* color = _uiPaintController ? _uiPaintController->GetTutorialColor() : nullptr;
    if (hand && color) {
        hand->SetPosition1(CentreOf(color));
        hand->StartTap(false);
    }
    if (focus && color) co_await focus->Focus(color);
    co_await WaitStep();
    if (hand) hand->StopTap(false);

    // 1: a stroke anywhere on the picture.
    if (_paintController) {
        _subscribedPainter = _paintController;
        // Subscribing after the first step has ended keeps strokes made during that step from
        // reaching Fill_PaintEnd.
        _paintEnd = _paintController->OnPaintEnd.Subscribe([this] { Fill_PaintEnd(); });
    }
    const Engine::Vector3 centre = _drawingTransform ? _drawingTransform->position() : Engine::Vector3{};
    if (hand) {
        hand->SetPosition1(centre);
        hand->SetPosition2({kRandomTapWidth, kRandomTapHeight, 0});
        hand->StartRandomTap(false);
    }
    if (focus && _drawingTransform) co_await focus->Focus(_drawingTransform, {kFocusWidth, kFocusHeight});
    co_await WaitStep();
    if (hand) hand->StopRandomTap(false);
    UnsubscribePaintEnd();

    if (focus) co_await focus->UnFocus();
    if (_musicColoringScenario) _musicColoringScenario->FinishTutorial();
}

// Called at the end of the second step and again from OnDestroy; the cleared reference makes the
// repeated call do nothing.
void MusicColoringTutorial::UnsubscribePaintEnd() {
    if (auto* painter = _subscribedPainter.get()) painter->OnPaintEnd.Unsubscribe(_paintEnd);
    _subscribedPainter = nullptr;
    _paintEnd = {};
}

void MusicColoringTutorial::OnDestroy() {
    if (_routine && !_routine.IsCompleted()) _routine.Terminate();
    UnsubscribePaintEnd();
}

}  // namespace Pigmo::Minigames::MusicColoring
