#pragma once
// What an animation's sound events need of the game's sounds. The components library sits below
// the shell, so it owns these two contracts; the shell's sound service and its sound collections
// implement them.

#include <memory>

#include "services/audio/AudioConfig.h"

namespace Pigmo::Minigames::Components {

// A set of sounds an event may pick one from.
class ISoundCollection {
public:
    virtual ~ISoundCollection() = default;
    // One of the sounds at random; none when the set is empty.
    virtual std::shared_ptr<Tavo::Audio::AudioConfig> RandomAudioConfig() const = 0;
};

// Plays a described sound once.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void Play(const std::shared_ptr<const Tavo::Audio::AudioConfig>& config) = 0;
};

}  // namespace Pigmo::Minigames::Components
