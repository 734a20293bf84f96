/*
 * Leads the player through four steps in one coroutine: pick a color, make a stroke, pick the
 * brush, rub with it. Each step places the hand, awaits the focus frame, waits for the step to be
 * done and then stops the hand's gesture. The two painting steps also listen to the painter's
 * paint-end event, with one subscription held at a time. Missing designer references skip their
 * part of a step, but the waiting itself is not skipped.
 */
#include "coloring/staticcoloring/StaticColoringTutorial.h"

#include "coloring/staticcoloring/PaintControllerStatic.h"
#include "coloring/staticcoloring/StaticColoringScenario.h"
#include "coloring/staticcoloring/UI_PaintController.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::StaticColoring {

namespace Asyncs = Tavo::Core::Asyncs;

namespace {
Engine::Vector3 CentreOf(Engine::UI::RectTransform* rt) {
    if (!rt) return {};
    Engine::Vector3 k[4];
    rt->GetWorldCorners(k);
    // Corners 0 and 2 are diagonal opposites, so their mean is the center wherever the pivot lies:
    // (1, 1) and (3, 5) give (2, 3).
    return (k[0] + k[2]) * 0.5f;
}
}  // namespace

void StaticColoringTutorial::StartTutorial() { _routine = TutorialRoutine(); }

Engine::Vector3 StaticColoringTutorial::Centre() const {
    return _drawingTransform ? _drawingTransform->position() : Engine::Vector3{};
}

Asyncs::Promise<> StaticColoringTutorial::TutorialRoutine() {
    auto* hand = _helpHandController;
    auto* focus = _tutorialFocusController;
    const Engine::Vector3 centre = Centre();
    // 0: tap a color. With no color button to point at, the hand and the frame sit it out.
    Engine::UI::RectTransform* color = _uiPaintController ? _uiPaintController->GetTutorialColor() : nullptr;
    if (hand && color) {
        hand->SetPosition1(CentreOf(color));
        hand->StartTap(false);
    }
    if (focus && color) co_await focus->Focus(color);
    co_await WaitStep();
    if (hand) hand->StopTap(false);

    // 1: a stroke anywhere on the picture.
    SubscribePaintEnd(&StaticColoringTutorial::Fill_PaintEnd);
    if (hand) {
        hand->SetPosition1(centre);
        // For the random tap the second position carries the width and height of the area, not a
        // point; the rub in step 3 passes two end points instead.
        hand->SetPosition2({kRandomTapWidth, kRandomTapHeight, 0});
        hand->StartRandomTap(false);
    }
    // The paint-end handler is already subscribed, so a stroke that ends during this wait still
    // reaches it.
    if (focus && _drawingTransform) co_await focus->Focus(_drawingTransform, {kFocusWidth, kFocusHeight});
    co_await WaitStep();
    if (hand) hand->StopRandomTap(false);
    UnsubscribePaintEnd();

    // 2: the brush's tool button.
    if (hand && _tabButton1) {
        hand->SetPosition1(CentreOf(_tabButton1));
        hand->StartTap(false);
    }
    if (focus && _tabButton1) co_await focus->Focus(_tabButton1);
    co_await WaitStep();
    if (hand) hand->StopTap(false);

    // 3: a rub on the picture with the brush.
    SubscribePaintEnd(&StaticColoringTutorial::Brush_PaintEnd);
    if (hand) {
        // The rub runs along a diagonal through the center, kRubHalf to either side on both axes.
        hand->SetPosition1(centre - Engine::Vector3{kRubHalf, kRubHalf, 0});
        hand->SetPosition2(centre + Engine::Vector3{kRubHalf, kRubHalf, 0});
        hand->StartRub(false);
    }
    if (focus && _drawingTransform) co_await focus->Focus(_drawingTransform, {kFocusWidth, kFocusHeight});
    co_await WaitStep();
    if (hand) hand->StopRub(false);
    UnsubscribePaintEnd();

    if (focus) co_await focus->UnFocus();
    if (_staticColoringScenario) _staticColoringScenario->FinishTutorial();
}

void StaticColoringTutorial::SubscribePaintEnd(void (StaticColoringTutorial::*handler)()) {
    // There is room for one connection, so an earlier one is dropped before it would be
    // overwritten and lost.
    UnsubscribePaintEnd();
    if (!_paintController) return;
    _subscribedPainter = _paintController;
    _paintEnd = _paintController->OnPaintEnd.Subscribe([this, handler] { (this->*handler)(); });
}

void StaticColoringTutorial::UnsubscribePaintEnd() {
    // Uses the painter that was subscribed to, even if the field has changed since. Clearing both
    // members makes a repeated call do nothing.
    if (auto* painter = _subscribedPainter.get()) painter->OnPaintEnd.Unsubscribe(_paintEnd);
    _subscribedPainter = nullptr;
    _paintEnd = {};
}

void StaticColoringTutorial::OnDestroy() {
    if (_routine && !_routine.IsCompleted()) _routine.Terminate();
    // A routine terminated midway never reaches its own unsubscribe, and the handler captures
    // `this`, so it is removed here.
    UnsubscribePaintEnd();
}

}  // namespace Pigmo::Minigames::StaticColoring
