/*
 * Works out group volumes along the parent chain and fades them toward a snapshot's values. Group
 * names in a snapshot are looked up only when a transition begins; the mixer then holds one fade
 * per name found and moves them by one shared clock. A timed transition is handed to the audio
 * system, whose Step drives it to its end.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace Engine {

void AudioMixerGroup::set_volume(float v) { _volume = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }

// A group at 0.5 under a parent at 0.5 and a master at 1 gives 0.25.
float AudioMixerGroup::EffectiveVolume() const {
    float v = 1;
    for (const AudioMixerGroup* g = this; g; g = g->_parent) v *= g->_volume;
    return v;
}

AudioMixer::AudioMixer(std::string name) : _name(std::move(name)) {}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    auto g = std::make_unique<AudioMixerGroup>();
    g->_name = name;
    g->_mixer = this;
    // With no parent given, the first group finds no master yet, so its parent stays null and ends
    // the walk in EffectiveVolume.
    g->_parent = parent ? parent : master();
    _groups.push_back(std::move(g));
    return _groups.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (auto& g : _groups)
        if (g->_name == name) return g.get();
    return nullptr;
}

AudioMixerSnapshot* AudioMixer::AddSnapshot(const std::string& name) {
    auto s = std::make_unique<AudioMixerSnapshot>();
    s->_name = name;
    s->_mixer = this;
    _snapshots.push_back(std::move(s));
    return _snapshots.back().get();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) const {
    for (auto& s : _snapshots)
        if (s->_name == name) return s.get();
    return nullptr;
}

void AudioMixerSnapshot::SetVolume(const std::string& group, float volume) {
    for (auto& [g, v] : _volumes)
        if (g == group) {
            v = volume;
            return;
        }
    _volumes.emplace_back(group, volume);
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
    AudioMixer& m = *_mixer;
    // Replaces a running transition. New fades start from the present volumes, so a timed one
    // begins without a jump.
    m._transition.clear();
    for (auto& [name, v] : _volumes) {
        AudioMixerGroup* g = m.FindGroup(name);
        if (!g) {
            Log::Warning("[Audio] snapshot '" + _name + "' names the missing group '" + name + "'");
            continue;
        }
        m._transition.push_back({g, g->volume(), v});
    }
    m._transitionTime = 0;
    m._transitionLength = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    // A zero length makes Step take t as 1, which sets the targets and empties the list at once.
    if (m._transitionLength == 0)
        m.Step(0);
    else
        AudioSystem::Current().Track(m.shared_from_this());
}

void AudioMixer::Step(float dt) {
    if (_transition.empty()) return;
    _transitionTime += std::isfinite(dt) && dt > 0 ? dt : 0.0f;
    float t = _transitionLength > 0 ? Mathf::Clamp01(_transitionTime / _transitionLength) : 1.0f;
    // Fading from 1 to 0.2 over 2 s, after 0.5 s t is 0.25 and the volume 0.8.
    for (auto& f : _transition) f.group->set_volume(f.from + (f.to - f.from) * t);
    if (t >= 1) _transition.clear();
}

}  // namespace Engine
