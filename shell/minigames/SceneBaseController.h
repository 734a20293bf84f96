#pragma once
// Scene-designer helpers with no caller in the game's code: a scene part that can be set up and
// run, and a white fade for scene transitions.

#include "core/asyncs/Promise.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace Pigmo::Minigames {

class SceneBaseController : public Engine::Component {
public:
    bool _overlay = false;
    bool Overlay() const { return _overlay; }

    template <class... A>
    void Initialize(A&&...) {}
    template <class... A>
    void Setup(A&&...) {}
    virtual Tavo::Core::Asyncs::Promise<> RunAsync(bool tutorial);
    void SetActive(bool value);
};

// Fades its sprite renderer and UI image to or from white. Designer field: `_initialState`.
class SceneTransitionController : public Engine::Component {
public:
    bool _initialState = false;

    void Initialize();
    Tavo::Core::Asyncs::Promise<> FadeToWhite(float duration);
    Tavo::Core::Asyncs::Promise<> FadeFromWhite(float duration);

    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    Engine::Ref<Engine::UI::Image> _image;
};

}  // namespace Pigmo::Minigames
