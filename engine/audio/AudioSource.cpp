/*
 * Plays one main clip and layered one-shots as voices on the system's backend, while keeping its
 * own play positions in engine time. StartVoice makes both kinds, and Step moves them on, ends
 * them and resends changed volumes. The backend is reached through a handle to the audio system
 * that may go null first, so the methods that use it test it.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace Engine {

AudioSource::AudioSource() {
    AudioSystem& s = AudioSystem::Current();
    _system = &s;
    s.Register(this);
}

AudioSource::~AudioSource() {
    if (AudioSystem* s = _system.get()) {
        // Voices must be stopped while the system is still there to pass the call on.
        Stop();
        s->Unregister(this);
    }
}

void AudioSource::set_volume(float v) {
    _volume = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
    Relevel();
}

void AudioSource::set_loop(bool loop) {
    _loop = loop;
    if (_main) _main->loop = loop;
}

void AudioSource::set_outputAudioMixerGroup(AudioMixerGroup* group) {
    _group = group;
    // The group is a raw pointer owned by its mixer, so the shared handle must be held as long as
    // the group is used.
    _mixer = group && group->audioMixer() ? group->audioMixer()->shared_from_this() : nullptr;
    Relevel();
}

// The scale has no upper limit, so the result can pass 1: volume 1, scale 3 and no group give 3.
float AudioSource::VolumeOf(const Voice& v) const {
    return _volume * v.scale * (_group ? _group->EffectiveVolume() : 1.0f);
}

std::optional<AudioSource::Voice> AudioSource::StartVoice(const AudioClipPtr& clip, float scale, bool loop) {
    AudioSystem* sys = _system.get();
    if (!sys || !clip) return std::nullopt;
    Voice v;
    v.id = sys->NextVoiceId();
    // The voice has its own clip handle, so set_clip during playback changes only the next Play.
    v.clip = clip;
    v.scale = std::isfinite(scale) ? std::max(0.0f, scale) : 0.0f;
    v.loop = loop;
    v.sentVolume = VolumeOf(v);
    // A refused start yields no voice, so the source never counts it as playing.
    if (!sys->backend().Start(v.id, clip, v.sentVolume, loop, 0)) {
        Log::Warning("[Audio] " + name() + ": clip '" + clip->name() + "' could not be played", this);
        return std::nullopt;
    }
    return v;
}

void AudioSource::Play() {
    AudioSystem* sys = _system.get();
    if (!sys) return;
    if (_paused) {
        UnPause();
        // If only one-shots were paused there is no main voice to resume, and the clip starts
        // below.
        if (_main) return;
    }
    if (_main) sys->backend().Stop(_main->id);
    _main.reset();
    if (!_clip) return;
    _main = StartVoice(_clip, 1, _loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("[Audio] " + name() + ": PlayOneShot was given no clip", this);
        return;
    }
    if (auto v = StartVoice(clip, volumeScale, false)) {
        _oneShots.push_back(std::move(*v));
        // A one-shot added to a paused source waits with the others for UnPause.
        if (_paused) _system->backend().Pause(_oneShots.back().id);
    }
}

void AudioSource::Pause() {
    AudioSystem* sys = _system.get();
    if (!sys || _paused) return;
    _paused = true;
    if (_main) sys->backend().Pause(_main->id);
    for (auto& v : _oneShots) sys->backend().Pause(v.id);
}

void AudioSource::UnPause() {
    AudioSystem* sys = _system.get();
    if (!sys || !_paused) return;
    _paused = false;
    if (_main) sys->backend().Resume(_main->id);
    for (auto& v : _oneShots) sys->backend().Resume(v.id);
}

void AudioSource::Stop() {
    AudioSystem* sys = _system.get();
    // Cleared before the system test, so the pause ends even when the system is gone.
    _paused = false;
    if (!sys) return;
    if (_main) sys->backend().Stop(_main->id);
    for (auto& v : _oneShots) sys->backend().Stop(v.id);
    _main.reset();
    _oneShots.clear();
}

void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Relevel() {
    AudioSystem* sys = _system.get();
    if (!sys) return;
    auto level = [&](Voice& v) {
        float vol = VolumeOf(v);
        // Step calls this every frame while voices play, so the backend hears only real changes.
        if (vol != v.sentVolume) {
            v.sentVolume = vol;
            sys->backend().SetVolume(v.id, vol);
        }
    };
    if (_main) level(*_main);
    for (auto& v : _oneShots) level(v);
}

void AudioSource::Step(float dt) {
    if (_paused || (!_main && _oneShots.empty())) return;
    AudioSystem* sys = _system.get();
    if (!sys) return;
    // True when the voice has played to its end.
    auto advance = [&](Voice& v) {
        float len = v.clip->length();
        v.position += dt;
        if (v.position < len) return false;
        if (v.loop && len > 0) {
            // The remainder keeps the overshoot: a 2 s loop moved to 2.2 s goes on at 0.2 s. An
            // empty clip fails the length test above and ends even when looped.
            v.position = std::fmod(v.position, len);
            return false;
        }
        sys->backend().Stop(v.id);
        return true;
    };
    if (_main && advance(*_main)) _main.reset();
    std::erase_if(_oneShots, advance);
    Relevel();  // mixer groups may have moved
}

}  // namespace Engine
