/*
 * Turns skeleton events into sounds. Awake subscribes to the animation state of whichever skeleton
 * components the object has, and each event's string value goes to AnimationEvent, which looks up
 * an entry, lets it choose its sound and hands that to the injected player.
 */
#include "components/skeleton/SoundAnimationEventController.h"

#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace Pigmo::Minigames::Components {

std::shared_ptr<const Tavo::Audio::AudioConfig> SoundAnimationEventController::SoundEvent::Sound() const {
    if (_sound) return _sound;
    return _soundCollection ? _soundCollection->RandomAudioConfig() : nullptr;
}

void SoundAnimationEventController::Inject(Engine::DiContainer& container) {
    _audioController = container.TryResolve<ISoundPlayer>();
}

void SoundAnimationEventController::Awake() {
    Engine::Ref<SoundAnimationEventController> self = this;
    auto listen = [self](Engine::AnimationState* state) {
        if (!state) return;
        // The lambda keeps a Ref and tests it before use, so an event arriving after the
        // controller is gone does nothing.
        state->event.Subscribe([self](Engine::TrackEntry&, const Engine::SkeletonEvent& e) {
            if (self) self->AnimationEvent(e.stringValue);
        });
    };
    if (auto* s = GetComponent<Engine::SkeletonAnimation>()) {
        // Initialised before state() is read, as a null state would leave this skeleton without a
        // listener.
        s->Initialize(false);
        listen(s->state());
    }
    if (auto* g = GetComponent<Engine::UI::SkeletonGraphic>()) {
        g->Initialize(false);
        listen(g->state());
    }
}

void SoundAnimationEventController::AnimationEvent(const std::string& name) {
    for (const SoundEvent& entry : _soundEvents) {
        if (entry.eventName != name) continue;
        auto sound = entry.Sound();
        // The search ends at the first matching name even when it yields no sound; later entries
        // with the same name are not tried.
        if (!sound) return;
        // Checked after the sound, so the warning appears only for an event that had something to
        // play.
        if (!_audioController) {
            if (!_warnedSilent)
                Engine::Log::Warning("[SoundAnimationEventController] " + gameObject()->name() +
                                         ": no sound service; animation sounds stay silent",
                                     this);
            _warnedSilent = true;
            return;
        }
        _audioController->Play(sound);
        return;
    }
}

}  // namespace Pigmo::Minigames::Components
