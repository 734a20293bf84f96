#pragma once
// Records completed tutorials in the main record (saved at each finish) and keeps the one running
// now. Any scene unload forgets the running tutorial without recording it, so a tutorial left
// unfinished runs again next time. A finish appends the id without looking for an earlier entry.

#include <vector>

#include "engine/core/Event.h"
#include "shell/controllers/tutorials/TutorialsControllerBase.h"
#include "shell/saves/SavesControllerBase.h"

namespace Pigmo::Controllers::Tutorials {

class TutorialsController : public TutorialsControllerBase {
public:
    ~TutorialsController() override;

    void Inject(Engine::DiContainer& container) override;
    // Subscribes to scene unloads; the installer runs it a second time, which subscribes again
    // (the handler only clears the running tutorial).
    void Initialize() override;
    void StartTutorial(const Configs::Tutorials::TutorialConfigPtr& config) override;
    void FinishTutorial() override;
    bool IsTutorialCompleted(const Configs::Tutorials::TutorialConfigPtr& config) override;
    bool IsTutorialStarted() override { return _currentTutorial != nullptr; }
    void SetTutorialCompleted(const std::string& id) override;

    const Configs::Tutorials::TutorialConfigPtr& currentTutorial() const { return _currentTutorial; }

private:
    std::shared_ptr<Configs::Saves::Main::MainData> MainData() const;
    void HandleSceneUnloading() { _currentTutorial = nullptr; }

    Configs::Tutorials::TutorialConfigPtr _currentTutorial;
    Saves::SavesControllerBase* _savesController = nullptr;
    std::vector<Engine::EventConnection> _unloadConnections;
};

}  // namespace Pigmo::Controllers::Tutorials
