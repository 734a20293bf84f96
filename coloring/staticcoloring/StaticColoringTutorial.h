#pragma once
// The first-play tutorial of free coloring: the hint hand and the focus frame show, one step at a
// time, a tap on a color, a stroke on the picture, a tap on the brush's tool button and a rub on
// the picture. Steps are completed through CompleteTutorialStep (the panel, via the tutorial
// controller, and this tutorial's own stroke handlers); anything out of order is ignored.
// Designer fields are the public `_` members; scene references are non-owning.

#include "coloring/staticcoloring/PaintControllerStatic.h"
#include "components/help/HelpHandController.h"
#include "components/tutorial/TutorialFocusController.h"
#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/ui/RectTransform.h"
#include "shell/tutorials/minigames/MinigameTutorialBase.h"

namespace Pigmo::Minigames::StaticColoring {

class StaticColoringScenario;
class UI_PaintController;

class StaticColoringTutorial : public Tutorials::Minigames::MinigameTutorialBase {
public:
    static constexpr float kFocusWidth = 20, kFocusHeight = 14;
    static constexpr float kRandomTapWidth = 18, kRandomTapHeight = 12;
    static constexpr float kRubHalf = 3;

    Components::TutorialFocusController* _tutorialFocusController = nullptr;
    Components::HelpHandController* _helpHandController = nullptr;
    StaticColoringScenario* _staticColoringScenario = nullptr;
    PaintControllerStatic* _paintController = nullptr;
    UI_PaintController* _uiPaintController = nullptr;
    Engine::Transform* _drawingTransform = nullptr;
    Engine::UI::RectTransform* _tabButton1 = nullptr;
    Engine::UI::RectTransform* _tabButton2 = nullptr;

    void Initialize() override {}
    void StartTutorial() override;
    void UpdateTutorialState() override {}
    void SetTutorialArgs(Tutorials::Minigames::ITutorialArgs*) override {}

    void Fill_PaintEnd() { CompleteTutorialStep(1); }
    void Brush_PaintEnd() { CompleteTutorialStep(3); }

    void OnDestroy() override;

private:
    Tavo::Core::Asyncs::Promise<> TutorialRoutine();
    Engine::Vector3 Centre() const;
    void SubscribePaintEnd(void (StaticColoringTutorial::*handler)());
    void UnsubscribePaintEnd();

    Tavo::Core::Asyncs::Promise<> _routine;
    Engine::Ref<PaintControllerStatic> _subscribedPainter;
    Engine::EventConnection _paintEnd;
};

}  // namespace Pigmo::Minigames::StaticColoring
