#pragma once
// A loading screen on the loading controller's object, driven by its animator's bool "IsShowed".
// Its show and hide clips end with the events "ShowingFinished" and "HidingFinished", which set
// IsShowed: true from the end of the show until the end of the hide. UpdateView receives the
// load's progress every frame of a load. Designer field: `type`.

#include <string>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "shell/loading/LoadingScreenType.h"

namespace Engine {
class Animator;
}

namespace Pigmo::UI::LoadingScreens {

class LoadingScreen : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    LoadingScreenType type = LoadingScreenType::Default;

    LoadingScreen();
    LoadingScreenType Type() const { return type; }
    bool IsShowed() const { return _isShowed; }

    virtual void Initialize();
    virtual void Show();
    virtual void Hide();
    virtual void ShowingFinished() { _isShowed = true; }
    virtual void HidingFinished() { _isShowed = false; }
    virtual void UpdateView(float /*progress*/) {}
    // A load that cannot go on: the screen stays and says so, rather than leaving a blank window.
    virtual void ShowError(const std::string& /*message*/) {}

protected:
    Engine::Ref<Engine::Animator> animator;

private:
    bool _isShowed = false;
};

}  // namespace Pigmo::UI::LoadingScreens
