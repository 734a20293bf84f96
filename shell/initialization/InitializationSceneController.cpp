/*
 * Runs the introduction as one coroutine that waits on slide tweens and on button taps. Initialize
 * puts the objects in their starting state and launches Scenario; ContinueButtonClick completes
 * the promise Scenario is waiting on. A saved flag decides whether the pages are shown, and both
 * branches call LoadScene.
 */
#include "shell/initialization/InitializationSceneController.h"

#include "core/asyncs/PromiseExtension.h"
#include "core/asyncs/PromiseRoutine.h"
#include "core/asyncs/TweenPromiseExtension.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/saves/SavesControllerBase.h"

namespace Pigmo::Initialization::Controllers {

using Tavo::Core::Asyncs::Promise;
using Tavo::Core::Asyncs::PromiseCompletionSource;

void InitializationSceneController::Inject(Engine::DiContainer& c) {
    // Resolve rather than TryResolve, because Scenario and LoadScene use these controllers without
    // null checks.
    _loadingController = &c.Resolve<Pigmo::Controllers::Loading::LoadingControllerBase>();
    _savesController = &c.Resolve<Pigmo::Controllers::Saves::SavesControllerBase>();
}

void InitializationSceneController::Initialize() {
    if (_splashScreenObject) _splashScreenObject->SetActive(true);
    if (_backgroundObject) _backgroundObject->SetActive(false);
    if (_continueButton) _continueButton->gameObject()->SetActive(false);
    for (size_t i = 0; i < _pageRectTransforms.size(); ++i) {
        auto& page = _pageRectTransforms[i];
        if (!page) continue;
        page->gameObject()->SetActive(false);
        // The first page waits in place, the others one page width (1920) to the right, ready to
        // slide in.
        page->set_anchoredPosition({i == 0 ? 0.0f : kPageWidth, 0});
    }
    if (_continueButton) _continueButton->onClick.AddListener([this] { ContinueButtonClick(); });
    Tavo::Core::Asyncs::PromiseExtension::Promise(
        gameObject(), Tavo::Core::Asyncs::RoutineOf<&InitializationSceneController::Scenario>(this));
}

Promise<> InitializationSceneController::Scenario() {
    // offerShown marks that the introduction was completed. With it set, the splash stays up as
    // Initialize left it while the load starts.
    if (_savesController->GetMainData()->offerShown) {
        LoadScene();
        co_return;
    }
    if (!_pageRectTransforms.empty() && _pageRectTransforms[0])
        _pageRectTransforms[0]->gameObject()->SetActive(true);
    if (_splashScreenObject) _splashScreenObject->SetActive(false);
    if (_backgroundObject) _backgroundObject->SetActive(true);
    Engine::Ref<Engine::UI::RectTransform> previous;
    for (auto& page : _pageRectTransforms) {
        if (!page) continue;
        // Both moves start at time 0, so page two goes from 1920 to 0 while page one goes from 0
        // to -1920. The first page has no predecessor and is already at 0.
        auto sequence = Engine::Tweens::NewSequence();
        if (previous) {
            page->gameObject()->SetActive(true);
            sequence->Insert(0, Engine::Tweens::AnchorPos(previous.get(), {-kPageWidth, 0}, kSlideSeconds));
            // A copy is captured because previous is replaced later in the loop.
            Engine::Ref<Engine::UI::RectTransform> leaving = previous;
            sequence->AddOnComplete([leaving] {
                if (leaving) leaving->gameObject()->SetActive(false);
            });
        }
        sequence->Insert(0, Engine::Tweens::AnchorPos(page.get(), {0, 0}, kSlideSeconds));
        co_await Tavo::Core::Asyncs::TweenPromiseExtension::ToPromise(sequence);

        if (_continueButton) _continueButton->gameObject()->SetActive(true);
        _continueCompletionSource = PromiseCompletionSource<>::Create();
        co_await _continueCompletionSource.promise();
        // Emptying the source makes further taps do nothing until the next page creates a new one,
        // and turns waitingForContinue false.
        _continueCompletionSource = {};
        if (_continueButton) _continueButton->gameObject()->SetActive(false);
        previous = page;
    }
    _savesController->GetMainData()->offerShown = true;
    _savesController->SaveMainData();
    LoadScene();
    if (previous) previous->gameObject()->SetActive(false);
    if (_continueButton) _continueButton->gameObject()->SetActive(false);
}

void InitializationSceneController::ContinueButtonClick() {
    if (_continueCompletionSource) _continueCompletionSource.SetResult();
}

void InitializationSceneController::LoadScene() {
    if (_useDefaultScreenType)
        _loadingController->LoadScene(_sceneReference);
    else
        _loadingController->LoadScene(_sceneReference, _screenType);
}

}  // namespace Pigmo::Initialization::Controllers
