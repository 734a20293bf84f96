/*
 * Keeps one running tutorial in memory and the finished ones as ids in the main record.
 * StartTutorial sets the running one, FinishTutorial records and saves it, and the lookups go
 * through MainData, which may give null.
 */
#include "shell/controllers/tutorials/TutorialsController.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"

namespace Pigmo::Controllers::Tutorials {

// Each subscription holds `this`, so all of them are returned, however often Initialize ran. The
// app may already be gone.
TutorialsController::~TutorialsController() {
    if (auto* app = Engine::App::TryCurrent())
        for (auto c : _unloadConnections) app->sceneUnloaded.Unsubscribe(c);
}

void TutorialsController::Inject(Engine::DiContainer& container) {
    _savesController = container.TryResolve<Saves::SavesControllerBase>();
}

void TutorialsController::Initialize() {
    if (auto* app = Engine::App::TryCurrent())
        _unloadConnections.push_back(
            app->sceneUnloaded.Subscribe([this](Engine::Scene&) { HandleSceneUnloading(); }));
}

std::shared_ptr<Configs::Saves::Main::MainData> TutorialsController::MainData() const {
    if (!_savesController) {
        Engine::Log::Error("[TutorialsController] no saves controller; tutorials are not recorded", this);
        return nullptr;
    }
    return _savesController->GetMainData();
}

// A null or completed config leaves the tutorial that is already running in place.
void TutorialsController::StartTutorial(const Configs::Tutorials::TutorialConfigPtr& config) {
    if (!IsTutorialCompleted(config)) _currentTutorial = config;
}

void TutorialsController::FinishTutorial() {
    if (!IsTutorialStarted()) return;
    // The id is read from the running tutorial and must be in the record before the save, so the
    // pointer is cleared last.
    SetTutorialCompleted(_currentTutorial->ID());
    if (_savesController) _savesController->SaveMainData();
    _currentTutorial = nullptr;
}

// Null counts as completed, which makes StartTutorial ignore it. Without a main record the answer
// is false, so a tutorial can still run, unrecorded.
bool TutorialsController::IsTutorialCompleted(const Configs::Tutorials::TutorialConfigPtr& config) {
    if (!config) return true;
    auto data = MainData();
    if (!data) return false;
    auto& done = data->completedTutorials;
    return std::find(done.begin(), done.end(), config->ID()) != done.end();
}

// Changes the record in memory only; saving is left to the caller.
void TutorialsController::SetTutorialCompleted(const std::string& id) {
    if (auto data = MainData()) data->completedTutorials.push_back(id);
}

}  // namespace Pigmo::Controllers::Tutorials
