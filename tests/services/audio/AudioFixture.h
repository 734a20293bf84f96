/*
 * The constructor replaces the current AudioSystem's backend with one that records its calls, so
 * derived tests can compare playback as text. Their clips and configs are built in memory, without
 * asset files.
 */
#pragma once
// An app with the null audio backend, and helpers that make clips and read the backend's calls.

#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "services/audio/AudioConfig.h"
#include "tests/common/TestApp.h"

namespace AudioTests {

class AudioFixture : public TestSupport::AppTest {
protected:
    AudioFixture() {
        auto b = std::make_unique<Engine::NullAudioBackend>();
        // The plain pointer is taken before ownership moves to the audio system. It stays valid as
        // long as this backend remains installed.
        backend = b.get();
        Engine::AudioSystem::Current().SetBackend(std::move(b));
    }
    static Engine::AudioClipPtr Clip(const char* name, float seconds) {
        return Engine::AudioClip::Tone(name, 440, seconds, 0.5f, 8000);
    }
    static std::shared_ptr<Tavo::Audio::AudioConfig> Config(Engine::AudioClipPtr clip, float volume = 1,
                                                            bool isLoop = false,
                                                            Engine::AudioMixerGroup* output = nullptr) {
        auto c = std::make_shared<Tavo::Audio::AudioConfig>();
        c->clip = std::move(clip);
        c->volume = volume;
        c->isLoop = isLoop;
        c->output = output;
        return c;
    }
    // The backend calls since the last Calls().
    std::string Calls() {
        std::string s;
        // Entries are joined with commas, as in "start 1 tap 1,stop 1". The list is emptied
        // afterwards, so a second call with nothing new in between gives an empty text.
        for (auto& c : backend->calls) s += (s.empty() ? "" : ",") + c;
        backend->calls.clear();
        return s;
    }

    Engine::NullAudioBackend* backend;
};

}  // namespace AudioTests
