#pragma once
// Defaults for making new sound descriptions in designer tooling: the name, suffix, output
// group, volume and looping a new AudioConfig starts with. Nothing reads it at run time.

#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"
#include "engine/audio/AudioMixer.h"

namespace Tavo::Audio {

class AudioCreationConfig : public Engine::Asset {
public:
    std::string defaultName;
    Engine::AudioMixerGroup* output = nullptr;
    std::string postFix = " Config";
    float volume = 1;
    bool isLoop = false;
    bool ignoreFolder = false;

    void Read(Engine::FieldReader& r);

private:
    Engine::AudioMixerPtr _outputMixer;
};

}  // namespace Tavo::Audio
