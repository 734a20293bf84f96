/*
 * Runs the advert window from its showing to the store page. OnShowed hides the close button and
 * starts the timer, whose end calls ShowCloseButton. A download click hides the window and hands
 * three callbacks to the parental gate: the first opens the store, the other two show the window
 * again.
 */
#include "shell/mainmenu/CrossPromoWindow.h"

#include "engine/di/DiContainer.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "shell/controllers/parental/ParentalControllerBase.h"

namespace Pigmo::MainMenu {

void CrossPromoWindow::Inject(Engine::DiContainer& c) {
    Window::Inject(c);
    // The gate is optional here: without it the pointer is null, and a download click only hides
    // the window.
    _parentalController = c.TryResolve<Controllers::Parental::ParentalControllerBase>();
}

void CrossPromoWindow::Awake() {
    Window::Awake();
    if (_downloadButton) _downloadButton->onClick.AddListener([this] { DownloadButtonClick(); });
    _closeButtonTimer = gameObject()->GetComponent<Minigames::Components::SimpleTimer>();
    if (_closeButtonTimer) _closeButtonTimer->TimeOutCallback.Subscribe([this] { ShowCloseButton(); });
}

void CrossPromoWindow::OnShowed(bool instant) {
    Window::OnShowed(instant);
    if (_closeButtonTimer) _closeButtonTimer->StartTimer();
    // Hidden at each showing, so a button revealed last time does not skip the wait.
    if (_closeButton) _closeButton->gameObject()->SetActive(false);
}

void CrossPromoWindow::ShowCloseButton() {
    if (!_closeButton) return;
    _closeButton->gameObject()->SetActive(true);
    // The pop needs a start at zero; the tween then grows it to full size in half a second.
    _closeButton->transform()->set_localScale({0, 0, 0});
    Engine::Tweens::Scale(_closeButton->transform(), 1.0f, kCloseButtonPopSeconds);
}

void CrossPromoWindow::DownloadButtonClick() {
    Hide();
    if (!_parentalController) return;
    _parentalController->Show([this] { OpenURL(); }, [this] { ParentWindowClosed(); },
                              [this] { ParentWindowClosed(); });
}

void CrossPromoWindow::OpenURL() {
    switch (Engine::Platform::CurrentPlatform()) {
        case Engine::RuntimePlatform::IPhonePlayer:
            Engine::Platform::OpenURL(_iosUrl);
            break;
        case Engine::RuntimePlatform::Android:
            Engine::Platform::OpenURL(_androidUrl);
            break;
        default:
            break;  // no store page elsewhere
    }
}

void CrossPromoWindow::ParentWindowClosed() { Show(); }

}  // namespace Pigmo::MainMenu
