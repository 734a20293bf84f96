/*
 * A single coroutine, Tutorial(), carries the hand and the focus through the steps, suspending on
 * WaitStep() until the current one is completed. Steps 2 and 3 are completed here by events,
 * through subscriptions kept in _subscriptions only while they are needed. A null controller or
 * target skips its own hint or focus, but the step is still waited for.
 */
#include "applique/variants/VariantTutorials.h"

#include <cmath>
#include <numbers>
#include <random>

#include "applique/painter/PaintControllerApplique.h"
#include "engine/core/Random.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace Asyncs = Tavo::Core::Asyncs;
using Tavo::Game::LearnWrite::Subscription;

namespace {
// The midpoint of two opposite corners is the centre, whatever the rect's pivot. A null rect gives
// the zero vector.
Engine::Vector3 CentreOf(Engine::UI::RectTransform* rt) {
    if (!rt) return {};
    Engine::Vector3 k[4];
    rt->GetWorldCorners(k);
    return (k[0] + k[2]) * 0.5f;
}

Engine::Vector3 RandomInCircle(float radius) {
    float a = Engine::Random::Range(0.0f, 2 * float(std::numbers::pi));
    // The square root spreads points evenly by area: with radius 2.5 a draw of 0.25 gives r =
    // 1.25, so a quarter of the points fall in the inner half, which has a quarter of the area.
    float r = radius * std::sqrt(Engine::Random::Range(0.0f, 1.0f));
    return {r * std::cos(a), r * std::sin(a), 0};
}
}  // namespace

// The promise is kept so that OnDestroy can end a tutorial still waiting on a step.
void AppliqueColoringVariantTutorial::StartTutorial() { _routine = Tutorial(); }

void AppliqueColoringVariantTutorial::StartPaintHint() {
    auto* hand = _helpHandController;
    if (!hand) return;
    // Without a scenario the drag still starts, over whatever positions the hand already has.
    if (_appliqueColoringScenario) hand->SetPositions(_appliqueColoringScenario->GetTutorialPath());
    hand->StartDragPath(false);
}

void AppliqueColoringVariantTutorial::StopPaintHint() {
    if (_helpHandController) _helpHandController->StopDragPath(false);
}

void AppliqueColoringShapeTutorial::StartPaintHint() {
    if (_helpHandController) _helpHandController->StartRandomTap(false);
}

void AppliqueColoringShapeTutorial::StopPaintHint() {
    if (_helpHandController) _helpHandController->StopRandomTap(false);
}

Asyncs::Promise<> AppliqueColoringVariantTutorial::Tutorial() {
    auto* hand = _helpHandController;
    auto* focus = _tutorialFocusController;
    co_await WaitStep();  // 0: the coloring begins

    // 1: a color.
    Engine::UI::RectTransform* color = _colorPalletteController ? _colorPalletteController->GetTutorialColorButton() : nullptr;
    if (hand && color) {
        hand->SetPosition1(CentreOf(color));
        hand->StartTap(false);
    }
    if (focus && color) co_await focus->Focus(color);
    co_await WaitStep();
    if (hand) hand->StopTap(false);

    // 2: a stroke on the picture.
    if (_paintController) {
        auto s = std::make_shared<Subscription<>>();
        // Subscribed before the focus is awaited, so a stroke that ends while the focus is still
        // moving already reaches Brush_PaintEnd.
        s->Set(_paintController, _paintController->OnPaintEnd, [this] { Brush_PaintEnd(); });
        _subscriptions.push_back(s);
    }
    if (hand) {
        hand->SetPosition1(_drawingTransform ? _drawingTransform->position() : Engine::Vector3{});
        hand->SetPosition2(kPosition2);
    }
    StartPaintHint();
    if (focus && _drawingTransform) co_await focus->Focus(_drawingTransform, {kDrawingFocus, kDrawingFocus});
    co_await WaitStep();
    StopPaintHint();
    // Dropped before the next step, so later strokes no longer try to complete step 2.
    _subscriptions.clear();

    // 3: sticker tab 2, counted once its palette is in.
    if (hand && _tabButton) {
        hand->SetPosition1(CentreOf(_tabButton));
        hand->StartTap(false);
    }
    if (focus && _tabButton) co_await focus->Focus(_tabButton->transform(), kTabFocus);
    if (_palettePanelsController) {
        auto s = std::make_shared<Subscription<int>>();
        // PaletteTabChanged ignores every index but kTab, so opening another tab leaves the
        // tutorial waiting here.
        s->Set(_palettePanelsController, _palettePanelsController->onTabChanged, [this](int i) { PaletteTabChanged(i); });
        _subscriptions.push_back(s);
    }
    co_await WaitStep();
    _subscriptions.clear();
    if (hand) hand->StopTap(false);

    // 4: a sticker onto the picture.
    if (hand) {
        if (_palettePanelsController) hand->SetPosition1(_palettePanelsController->GetTutorialPosition(kTab));
        hand->SetPosition2(RandomInCircle(kStickerRadius));
        hand->StartDrag(false);
    }
    if (focus && _dragFocusTarget) co_await focus->Focus(_dragFocusTarget);
    co_await WaitStep();
    if (hand) hand->StopDrag(false);

    if (focus) co_await focus->UnFocus();
    if (_appliqueColoringScenario) _appliqueColoringScenario->FinishTutorial();
}

void AppliqueColoringVariantTutorial::OnDestroy() {
    // The suspended coroutine uses this object's members when it resumes, so it must not outlive
    // it. The first test covers a tutorial that was never started.
    if (_routine && !_routine.IsCompleted()) _routine.Terminate();
    _subscriptions.clear();
}

}  // namespace Pigmo::Minigames::AppliqueColoring
