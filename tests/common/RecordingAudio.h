#pragma once
// An audio controller for tests: records what it is asked to play and plays nothing.

#include <map>
#include <string>
#include <vector>

#include "core/asyncs/AsyncState.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace TestSupport {

class RecordingAudioController : public Pigmo::Controllers::Audio::AudioControllerBase {
public:
    // A name a test gives a sound; a sound not named here is recorded by its own name.
    std::map<const Tavo::Audio::AudioConfig*, std::string> names;
    std::vector<std::string> played;
    // The waitable channel: what PlayAsync started and "stop" for each StopAsync.
    std::vector<std::string> waitable;
    void Play(const Pigmo::Controllers::Audio::AudioConfigPtr& config) override {
        auto named = names.find(config.get());
        played.push_back(named != names.end() ? named->second : config ? config->name() : "<none>");
    }
    std::shared_ptr<Tavo::Core::Asyncs::AsyncState> PlayAsync(
        const Pigmo::Controllers::Audio::AudioConfigPtr& config) override {
        Play(config);
        waitable.push_back(played.back());
        return Tavo::Core::Asyncs::AsyncState::Empty();
    }
    void Stop(const Pigmo::Controllers::Audio::AudioConfigPtr&) override {}
    void StopAsync() override { waitable.push_back("stop"); }
    void StopAsync(const Pigmo::Controllers::Audio::AudioConfigPtr&) override {}
    void Clear() override {}
    void EnableSounds(bool) override {}
};

}  // namespace TestSupport
