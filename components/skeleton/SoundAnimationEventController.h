#pragma once
// Plays a configured sound whenever an animation of its object fires a skeleton event whose
// string value (as set in the skeleton data, not the event's name) equals an entry's eventName,
// exactly. The first matching entry counts; its fixed `_sound` wins over a random pick from its
// `_soundCollection`; no match, an empty collection or neither is silence. It listens to the
// scene skeleton and the UI skeleton of its object, whichever it has. The sound goes through the
// game's sound service, injected; without one it stays silent and says so once.
// Designer field: `_soundEvents`.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "components/skeleton/AnimationSounds.h"

namespace Pigmo::Minigames::Components {

class SoundAnimationEventController : public Engine::Component {
public:
    struct SoundEvent {
        std::string eventName;
        std::shared_ptr<const ISoundCollection> _soundCollection;
        std::shared_ptr<const Tavo::Audio::AudioConfig> _sound;
        // The fixed sound, else a random one of the collection, else none.
        std::shared_ptr<const Tavo::Audio::AudioConfig> Sound() const;
    };

    std::vector<SoundEvent> _soundEvents;

    // Plays the sound for the event name `name`.
    void AnimationEvent(const std::string& name);

    void Inject(Engine::DiContainer& container) override;
    void Awake() override;

private:
    ISoundPlayer* _audioController = nullptr;
    bool _warnedSilent = false;
};

}  // namespace Pigmo::Minigames::Components
