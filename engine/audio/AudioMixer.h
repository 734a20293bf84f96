#pragma once
// A mixer asset: named groups in a tree (each with a linear volume 0..1; a voice is scaled by
// its group and every group above it) and snapshots (a volume per group) reached through a
// timed transition. The audio system advances transitions once a frame by unscaled time.

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return _name; }
    AudioMixerGroup* parent() const { return _parent; }
    AudioMixer* audioMixer() const { return _mixer; }
    float volume() const { return _volume; }
    void set_volume(float v);
    // This group's volume times its parents'.
    float EffectiveVolume() const;

private:
    friend class AudioMixer;
    std::string _name;
    AudioMixerGroup* _parent = nullptr;
    AudioMixer* _mixer = nullptr;
    float _volume = 1;
};

class AudioMixerSnapshot {
public:
    const std::string& name() const { return _name; }
    // Moves every group named in the snapshot to its volume over `seconds` (0: at once).
    void TransitionTo(float seconds);
    void SetVolume(const std::string& group, float volume);

private:
    friend class AudioMixer;
    std::string _name;
    AudioMixer* _mixer = nullptr;
    std::vector<std::pair<std::string, float>> _volumes;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    explicit AudioMixer(std::string name = "Mixer");
    const std::string& name() const { return _name; }

    // The first group is the master; later ones name their parent (null: the master).
    AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* FindGroup(const std::string& name) const;
    AudioMixerGroup* master() const { return _groups.empty() ? nullptr : _groups.front().get(); }
    AudioMixerSnapshot* AddSnapshot(const std::string& name);
    AudioMixerSnapshot* FindSnapshot(const std::string& name) const;

    // Advances a running snapshot transition.
    void Step(float unscaledDt);
    bool InTransition() const { return !_transition.empty(); }

private:
    friend class AudioMixerSnapshot;
    struct Fade {
        AudioMixerGroup* group;
        float from, to;
    };
    std::string _name;
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> _snapshots;
    std::vector<Fade> _transition;
    float _transitionTime = 0, _transitionLength = 0;
};
using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace Engine
