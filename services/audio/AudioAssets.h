#pragma once
// The asset kinds behind sound descriptions: WAV files as clips, and mixers as configuration
// assets {"type": "AudioMixer", "groups": [{"name": "Master"}, {"name": "Voice", "parent":
// "Master", "volume": 1}, ...], "snapshots": [{"name": "Muted", "volumes": [{"group": "Master",
// "volume": 0}]}]} (the first group is the master; a group without a parent hangs below it; a
// snapshot moves only the groups it names). A sound description names its output as {"mixer": {"ref": ...},
// "group": "Voice"}. Loads of one address share one object, so clips and groups compare by identity.
// RegisterAudioAssetTypes() must run before such assets load (the game host and the
// test fixtures call it); static libraries drop self-registering objects nobody references.

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace Tavo::Audio {

class AudioClipAsset : public Engine::Asset {
public:
    Engine::AudioClipPtr clip;
};

class AudioMixerAsset : public Engine::Asset {
public:
    Engine::AudioMixerPtr mixer = std::make_shared<Engine::AudioMixer>();
    void Read(Engine::FieldReader& r);
};

// Reads an output group {"mixer": {"ref": ...}, "group": "FX"} at `field`; a missing mixer or group
// is logged and leaves no group (the default output). `keepAlive` holds the group's mixer.
void ReadOutputGroup(Engine::FieldReader& r, const char* field, Engine::AudioMixerGroup*& group,
                     Engine::AudioMixerPtr& keepAlive);

// ".wav" files, and the "AudioMixer", "AudioConfig" and "AudioCreationConfig" configuration types.
void RegisterAudioAssetTypes();

}  // namespace Tavo::Audio
