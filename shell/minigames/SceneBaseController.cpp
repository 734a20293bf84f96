/*
 * Supplies the default bodies of a runnable scene part and a white fade built on colour tweens.
 * Initialize looks up the sprite renderer and UI image on the same object, and both fades work on
 * whichever of them was found. It has to run first, since without those references a fade ends at
 * once and changes nothing.
 */
#include "shell/minigames/SceneBaseController.h"

#include "core/asyncs/TweenPromiseExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::Minigames {

using Tavo::Core::Asyncs::Promise;
using Tavo::Core::Asyncs::TweenPromiseExtension;

Promise<> SceneBaseController::RunAsync(bool) { co_return; }

void SceneBaseController::SetActive(bool value) { gameObject()->SetActive(value); }

void SceneTransitionController::Initialize() {
    _spriteRenderer = gameObject()->GetComponent<Engine::SpriteRenderer>();
    _image = gameObject()->GetComponent<Engine::UI::Image>();
    if (_spriteRenderer) _spriteRenderer->set_enabled(_initialState);
    if (_image) _image->set_enabled(_initialState);
}

// Each tween is awaited before the next begins, so an object with both components fades them one
// after the other: a duration of 0.5 takes about 1 second in all. Both stay enabled and opaque
// white at the end.
Promise<> SceneTransitionController::FadeToWhite(float duration) {
    if (_spriteRenderer) {
        _spriteRenderer->set_enabled(true);
        _spriteRenderer->set_color(Engine::Color(1, 1, 1, 0));
        co_await TweenPromiseExtension::ToPromise(
            Engine::Tweens::ToColor(_spriteRenderer.get(), Engine::Color(1, 1, 1, 1), duration));
    }
    if (_image) {
        _image->set_enabled(true);
        _image->set_color(Engine::Color(1, 1, 1, 0));
        co_await TweenPromiseExtension::ToPromise(
            Engine::Tweens::ToColor(_image.get(), Engine::Color(1, 1, 1, 1), duration));
    }
}

Promise<> SceneTransitionController::FadeFromWhite(float duration) {
    if (_spriteRenderer) {
        _spriteRenderer->set_enabled(true);
        _spriteRenderer->set_color(Engine::Color(1, 1, 1, 1));
        Engine::Ref<Engine::SpriteRenderer> sprite = _spriteRenderer;
        auto tween = Engine::Tweens::ToColor(_spriteRenderer.get(), Engine::Color(1, 1, 1, 0), duration);
        // The handler captures its own reference instead of this controller, and checks it because
        // the renderer may be destroyed before the tween completes. Disabling it stops a fully
        // transparent sprite from being drawn.
        tween->AddOnComplete([sprite] {
            if (sprite) sprite->set_enabled(false);
        });
        co_await TweenPromiseExtension::ToPromise(tween);
    }
    if (_image) {
        _image->set_enabled(true);
        _image->set_color(Engine::Color(1, 1, 1, 1));
        Engine::Ref<Engine::UI::Image> image = _image;
        auto tween = Engine::Tweens::ToColor(_image.get(), Engine::Color(1, 1, 1, 0), duration);
        tween->AddOnComplete([image] {
            if (image) image->set_enabled(false);
        });
        co_await TweenPromiseExtension::ToPromise(tween);
    }
}

}  // namespace Pigmo::Minigames
