#pragma once
// Base of the scene tutorials (section menus, the rewards scene): starts once unless its config is
// completed, counts its state updates and finishes through the tutorials controller.
// Designer field: tutorialConfig. Tutorial is the kind that does nothing of its own when started.

#include <cstdint>

#include "engine/scene/Component.h"
#include "shell/controllers/tutorials/TutorialsControllerBase.h"
#include "shell/tutorials/TutorialConfig.h"

namespace Pigmo::Tutorials {

class TutorialBase : public Engine::Component {
public:
    Configs::Tutorials::TutorialConfigPtr tutorialConfig;

    void Inject(Engine::DiContainer& container) override;

    virtual void Initialize() {}
    virtual void OnStartTutorial() = 0;
    virtual void OnUpdateTutorialState() {}
    virtual void OnFinishTutorial() {}

    void StartTutorial();
    bool IsTutorialCompleted();
    void UpdateTutorialState();
    void FinishTutorial();

    bool Running() const { return _running; }
    int32_t stateIndex() const { return _stateIndex; }

protected:
    int32_t _stateIndex = 0;
    bool _running = false;
    Controllers::Tutorials::TutorialsControllerBase* tutorialsController = nullptr;
};

class Tutorial : public TutorialBase {
public:
    void OnStartTutorial() override {}
};

}  // namespace Pigmo::Tutorials
