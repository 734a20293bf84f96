#pragma once
// The first-play tutorial of music coloring: the hint hand and the focus frame show a tap on a
// color, then a stroke on the picture. Steps are completed through CompleteTutorialStep (the
// panel, via the tutorial controller, and this tutorial's own stroke handler); anything out of
// order is ignored.
// Designer fields are the public `_` members; scene references are non-owning.

#include "coloring/musiccoloring/PaintControllerMusic.h"
#include "components/help/HelpHandController.h"
#include "components/tutorial/TutorialFocusController.h"
#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseCompletionSource.h"
#include "engine/ui/RectTransform.h"
#include "shell/tutorials/minigames/MinigameTutorialBase.h"

namespace Pigmo::Minigames::MusicColoring {

class MusicColoringScenario;
class UI_PaintController;

class MusicColoringTutorial : public Tutorials::Minigames::MinigameTutorialBase {
public:
    static constexpr float kFocusWidth = 20, kFocusHeight = 14;
    static constexpr float kRandomTapWidth = 18, kRandomTapHeight = 12;

    Components::TutorialFocusController* _tutorialFocusController = nullptr;
    Components::HelpHandController* _helpHandController = nullptr;
    MusicColoringScenario* _musicColoringScenario = nullptr;
    PaintControllerMusic* _paintController = nullptr;
    UI_PaintController* _uiPaintController = nullptr;
    Engine::Transform* _drawingTransform = nullptr;

    void Initialize() override {}
    void StartTutorial() override;
    void UpdateTutorialState() override {}
    void SetTutorialArgs(Tutorials::Minigames::ITutorialArgs*) override {}

    void Fill_PaintEnd() { CompleteTutorialStep(1); }
    void Brush_PaintEnd() { CompleteTutorialStep(3); }

    void OnDestroy() override;

private:
    Tavo::Core::Asyncs::Promise<> TutorialRoutine();
    void UnsubscribePaintEnd();

    Tavo::Core::Asyncs::Promise<> _routine;
    Engine::Ref<PaintControllerMusic> _subscribedPainter;
    Engine::EventConnection _paintEnd;
};

}  // namespace Pigmo::Minigames::MusicColoring
