#pragma once
// The designer's description of one sound: a clip, its volume, the mixer group it plays on
// (none: the player's default output) and whether it loops. Read from a configuration asset
// {"type": "AudioConfig", "clip": {"ref": "audio/Tap.wav"}, "volume": 1, "output": {"mixer":
// {"ref": "audio/GameMixer"}, "group": "FX"}, "isLoop": false}; see AudioAssets.h. Players never
// play the asset itself but a fresh AudioInfo copied from it at each play.

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace Tavo::Audio {

class AudioConfig : public Engine::Asset {
public:
    Engine::AudioClipPtr clip;
    float volume = 1;
    // Owned by its mixer; code that sets it keeps the mixer alive (loaded assets do).
    Engine::AudioMixerGroup* output = nullptr;
    bool isLoop = false;

    void Read(Engine::FieldReader& r);

private:
    Engine::AudioMixerPtr _outputMixer;
};

}  // namespace Tavo::Audio
