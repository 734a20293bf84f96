#pragma once
// The first-play tutorial of coloring by numbers: the hint hand and the focus frame show a tap on
// a color button, then a tap on an open region of the chosen color. A step whose target is
// missing (no button, no open region) goes on without the hand and the frame.
// Designer fields are the public `_` members; scene references are non-owning.

#include "components/help/HelpHandController.h"
#include "components/tutorial/TutorialFocusController.h"
#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "shell/tutorials/minigames/MinigameTutorialBase.h"

namespace Pigmo::Minigames::NumberColoring {

class NumberColoringScenario;
class PaintControllerNumber;
class UI_PaintController;

class NumberColoringTutorial : public Tutorials::Minigames::MinigameTutorialBase {
public:
    static constexpr float kMarkerFocusSize = 2;

    Components::TutorialFocusController* _tutorialFocusController = nullptr;
    Components::HelpHandController* _helpHandController = nullptr;
    NumberColoringScenario* _numberColoringScenario = nullptr;
    PaintControllerNumber* _paintController = nullptr;
    UI_PaintController* _uiPaintController = nullptr;

    void Initialize() override {}
    void StartTutorial() override;
    void UpdateTutorialState() override {}
    void SetTutorialArgs(Tutorials::Minigames::ITutorialArgs*) override {}

    void Fill_PaintEnd() { CompleteTutorialStep(1); }
    void Brush_PaintEnd() { CompleteTutorialStep(3); }

    bool Running() const { return _running; }
    void OnDestroy() override;

private:
    Tavo::Core::Asyncs::Promise<> Tutorial();
    void UnsubscribePaintEnd();

    bool _running = false;
    Tavo::Core::Asyncs::Promise<> _routine;
    Engine::Ref<PaintControllerNumber> _subscribedPainter;
    Engine::EventConnection _paintEnd;
};

}  // namespace Pigmo::Minigames::NumberColoring
