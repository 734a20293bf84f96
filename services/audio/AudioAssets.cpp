/*
 * Turns configuration JSON and WAV bytes into the audio assets that the rest of the service plays.
 * The small entry structs only hold parsed JSON; the mixer itself is built from them in one pass,
 * groups first and snapshots after. Bad entries are logged and skipped or given a fallback, so one
 * wrong name does not fail the whole load. Output references from sound descriptions are resolved
 * here to a raw group pointer plus a shared pointer that keeps its mixer alive.
 */
#include "services/audio/AudioAssets.h"

#include <string>
#include <vector>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "services/audio/AudioConfig.h"
#include "services/audio/AudioCreationConfig.h"

namespace Tavo::Audio {

namespace {

struct GroupEntry {
    std::string name;
    std::string parent;
    float volume = 1;
    void Read(Engine::FieldReader& r) { r("name", name)("parent", parent)("volume", volume); }
};

struct SnapshotVolume {
    std::string group;
    float volume = 1;
    void Read(Engine::FieldReader& r) { r("group", group)("volume", volume); }
};

struct SnapshotEntry {
    std::string name;
    std::vector<SnapshotVolume> volumes;
    void Read(Engine::FieldReader& r) { r("name", name)("volumes", volumes); }
};

struct OutputEntry {
    std::shared_ptr<AudioMixerAsset> mixer;
    std::string group;
    void Read(Engine::FieldReader& r) { r("mixer", mixer)("group", group); }
};

}  // namespace

// An absent or null field returns early and leaves `group` and `keepAlive` as the caller had them.
// A present field clears both first, so a failed lookup ends at the default output rather than at
// an earlier group.
void ReadOutputGroup(Engine::FieldReader& r, const char* field, Engine::AudioMixerGroup*& group,
                     Engine::AudioMixerPtr& keepAlive) {
    if (!r.Has(field) || r.json()[field].is_null()) return;
    OutputEntry entry;
    r(field, entry);
    group = nullptr;
    keepAlive = nullptr;
    if (entry.mixer && entry.mixer->mixer) {
        group = entry.mixer->mixer->FindGroup(entry.group);
        // The group is a raw pointer into its mixer, so the mixer is held only when there is a
        // group to protect.
        if (group)
            keepAlive = entry.mixer->mixer;
        else
            Engine::Log::Warning("[Audio] " + r.context().address() + ": mixer '" + entry.mixer->address() +
                                 "' has no group '" + entry.group + "'; the default output is used");
    } else if (!r.json()[field].contains("mixer")) {
        Engine::Log::Warning("[Audio] " + r.context().address() + ": " + field +
                             " names no mixer; the default output is used");
    }
}

void AudioMixerAsset::Read(Engine::FieldReader& r) {
    const std::string& address = r.context().address();
    // The mixer is named after the last part of its address: "audio/GameMixer" has its slash at 5
    // and gives "GameMixer". Without a slash, rfind returns npos, npos + 1 wraps to 0 and the
    // whole address is the name.
    mixer = std::make_shared<Engine::AudioMixer>(address.substr(address.rfind('/') + 1));
    std::vector<GroupEntry> groups;
    r("groups", groups);
    for (const auto& g : groups) {
        // Groups are looked up by name later, so a repeated name keeps the first entry and drops
        // the second.
        if (g.name.empty() || mixer->FindGroup(g.name)) {
            Engine::Log::Warning("[Audio] " + address + ": group name '" + g.name +
                                 "' is empty or repeated; skipped");
            continue;
        }
        Engine::AudioMixerGroup* parent = nullptr;
        if (!g.parent.empty()) {
            // Only groups added so far can be found, so a parent must be listed before its
            // children. A group with an unknown parent is still added, with a null parent.
            parent = mixer->FindGroup(g.parent);
            if (!parent)
                Engine::Log::Warning("[Audio] " + address + ": group '" + g.name +
                                     "' names an unknown parent '" + g.parent +
                                     "'; it hangs below the master");
        }
        mixer->AddGroup(g.name, parent)->set_volume(g.volume);
    }
    // Snapshots come after the groups because each volume is checked against the finished group
    // list.
    std::vector<SnapshotEntry> snapshots;
    r("snapshots", snapshots);
    for (const auto& s : snapshots) {
        if (s.name.empty() || mixer->FindSnapshot(s.name)) {
            Engine::Log::Warning("[Audio] " + address + ": snapshot name '" + s.name +
                                 "' is empty or repeated; skipped");
            continue;
        }
        auto* snapshot = mixer->AddSnapshot(s.name);
        for (const auto& v : s.volumes) {
            // An unknown group drops only this volume; the snapshot keeps its others.
            if (!mixer->FindGroup(v.group)) {
                Engine::Log::Warning("[Audio] " + address + ": snapshot '" + s.name +
                                     "' names the unknown group '" + v.group + "'; skipped");
                continue;
            }
            snapshot->SetVolume(v.group, v.volume);
        }
    }
}

void RegisterAudioAssetTypes() {
    Engine::AssetSystem::RegisterFileKind(
        ".wav", [](const Engine::AssetFile& file) -> std::shared_ptr<Engine::Asset> {
            auto asset = std::make_shared<AudioClipAsset>();
            asset->clip = Engine::AudioClip::FromWav(file.bytes, file.name);
            return asset;
        });
    Engine::ConfigRegistry::Register<AudioMixerAsset>("AudioMixer");
    Engine::ConfigRegistry::Register<AudioConfig>("AudioConfig");
    Engine::ConfigRegistry::Register<AudioCreationConfig>("AudioCreationConfig");
}

}  // namespace Tavo::Audio
