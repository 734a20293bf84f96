#pragma once
// Which tutorials are completed (their ids in the main record) and which one runs now; at most
// one runs at a time, app-wide. An application controller, bound as TutorialsControllerBase.
// The engine's creation of the component runs Initialize, its first frame InitializeLate.

#include <string>

#include "engine/scene/Component.h"
#include "shell/controllers/IController.h"
#include "shell/tutorials/TutorialConfig.h"

namespace Pigmo::Controllers::Tutorials {

class TutorialsControllerBase : public Engine::Component, public IController {
public:
    void Initialize() override {}
    virtual void InitializeLate() {}
    virtual void StartTutorial(const Configs::Tutorials::TutorialConfigPtr& config) = 0;
    virtual void FinishTutorial() = 0;
    virtual bool IsTutorialCompleted(const Configs::Tutorials::TutorialConfigPtr& config) = 0;
    virtual bool IsTutorialStarted() = 0;
    virtual void SetTutorialCompleted(const std::string& id) = 0;

    void Awake() override { Initialize(); }
    void Start() override { InitializeLate(); }
};

}  // namespace Pigmo::Controllers::Tutorials
