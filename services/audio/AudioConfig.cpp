#include "services/audio/AudioConfig.h"

#include <string>

#include "engine/core/Log.h"
#include "services/audio/AudioAssets.h"

namespace Tavo::Audio {

namespace {

struct OutputEntry {
    std::shared_ptr<AudioMixerAsset> mixer;
    std::string group;
    void Read(Engine::FieldReader& r) { r("mixer", mixer)("group", group); }
};

}  // namespace

void AudioConfig::Read(Engine::FieldReader& r) {
    if (r.Has("clip")) {
        std::shared_ptr<AudioClipAsset> asset;
        r("clip", asset);
        clip = asset ? asset->clip : nullptr;
    }
    r("volume", volume)("isLoop", isLoop);
    if (r.Has("output") && !r.json()["output"].is_null()) {
        OutputEntry entry;
        r("output", entry);
        output = nullptr;
        _outputMixer = nullptr;
        if (entry.mixer && entry.mixer->mixer) {
            output = entry.mixer->mixer->FindGroup(entry.group);
            if (output)
                _outputMixer = entry.mixer->mixer;
            else
                Engine::Log::Warning("[Audio] " + r.context().address() + ": mixer '" + entry.mixer->address() +
                                     "' has no group '" + entry.group + "'; the default output is used");
        } else if (!r.json()["output"].contains("mixer")) {
            Engine::Log::Warning("[Audio] " + r.context().address() + ": output names no mixer; the default output is used");
        }
    }
}

}  // namespace Tavo::Audio
