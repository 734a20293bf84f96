#include "services/audio/AudioAssets.h"

#include <string>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "services/audio/AudioConfig.h"

namespace Tavo::Audio {

namespace {

struct GroupEntry {
    std::string name;
    std::string parent;
    float volume = 1;
    void Read(Engine::FieldReader& r) { r("name", name)("parent", parent)("volume", volume); }
};

}  // namespace

void AudioMixerAsset::Read(Engine::FieldReader& r) {
    const std::string& address = r.context().address();
    mixer = std::make_shared<Engine::AudioMixer>(address.substr(address.rfind('/') + 1));
    std::vector<GroupEntry> groups;
    r("groups", groups);
    for (const auto& g : groups) {
        if (g.name.empty() || mixer->FindGroup(g.name)) {
            Engine::Log::Warning("[Audio] " + address + ": group name '" + g.name + "' is empty or repeated; skipped");
            continue;
        }
        Engine::AudioMixerGroup* parent = nullptr;
        if (!g.parent.empty()) {
            parent = mixer->FindGroup(g.parent);
            if (!parent)
                Engine::Log::Warning("[Audio] " + address + ": group '" + g.name + "' names an unknown parent '" +
                                     g.parent + "'; it hangs below the master");
        }
        mixer->AddGroup(g.name, parent)->set_volume(g.volume);
    }
}

void RegisterAudioAssetTypes() {
    Engine::AssetSystem::RegisterFileKind(".wav", [](const Engine::AssetFile& file) -> std::shared_ptr<Engine::Asset> {
        auto asset = std::make_shared<AudioClipAsset>();
        asset->clip = Engine::AudioClip::FromWav(file.bytes, file.name);
        return asset;
    });
    Engine::ConfigRegistry::Register<AudioMixerAsset>("AudioMixer");
    Engine::ConfigRegistry::Register<AudioConfig>("AudioConfig");
}

}  // namespace Tavo::Audio
