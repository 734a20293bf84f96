#pragma once
// Base of every dialog. A window does not animate itself: its animator controller (content) holds
// the show and hide animations; the window only drives the animator bool "Visible", jumps to the
// states "Showed" and "Hided" for an instant show or hide, plays its showing sound, and relays
// the animation events "HandleShowingFinishing" and "HandleHidingFinishing" as OnShowingFinished
// and OnHidingFinished.
// The animator, canvas group and visual root (the first child) are looked up when the object is
// created. A window without an animator is a configuration error: it is logged once and Show and
// Hide do nothing, so a caller never dereferences a missing animator.
// Designer field: showingAudioConfig (optional).

#include <memory>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "services/audio/AudioConfig.h"

namespace Pigmo::Controllers::Audio {
class AudioControllerBase;
}

namespace Pigmo::UI::Windows {

class Window : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    Window();

    std::shared_ptr<const Tavo::Audio::AudioConfig> showingAudioConfig;
    Engine::Event<> OnShowingFinished;
    Engine::Event<> OnHidingFinished;

    void Inject(Engine::DiContainer& container) override;
    void Awake() override;
    void Start() override {}

    // The animator's "Visible": true from the start of a show until the start of a hide.
    bool IsShowed() const;
    void Show(bool instant = false);
    void Hide(bool instant = false);

    virtual void OnShowed(bool instant);
    virtual void OnHided(bool instant);
    virtual void HandleShowingFinishing();
    virtual void HandleHidingFinishing();

    void SetInteraction(bool interactable);

    Engine::Animator* animator() const { return _animator.get(); }
    Engine::UI::CanvasGroup* canvasGroup() const { return _canvasGroup.get(); }
    Engine::GameObject* root() const { return _root.get(); }

protected:
    int visibleId;
    int showedId;
    int hidedId;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::GameObject> _root;
    Controllers::Audio::AudioControllerBase* _audioController = nullptr;

private:
    // False, with one log line per window, when there is no animator to drive.
    bool HasAnimator();
    bool _reportedMissingAnimator = false;
};

}  // namespace Pigmo::UI::Windows
