#pragma once
// The game's sound player as a scene component: three named channels (voice, effects, interface)
// and a default output for sounds that name none, over one AudioPlayer whose sources are copies of
// the template source, kept below this object. Every sound is keyed by its clip, so stopping a
// clip stops each of its instances whatever channel it plays on. The voice lock marks the voice
// channel busy while a caller holds it, sound or not; Clear releases it.
// Designer fields (`_voice`, `_fx`, `_ui`, `_defaultOutput`, `_prototype`) are public; `mixer`
// keeps the groups alive. Missing groups fall back to the default output, then to the main output.
// The player is made on first use (a play, a busy question or the first frame) and updated every
// frame; once the component is destroyed every operation does nothing and awaitable plays are
// complete at once.

#include <memory>

#include "core/asyncs/Promise.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "services/audio/AudioPlayer.h"
#include "services/audio/ITavoAudio.h"

namespace Tavo::Audio {

class TavoAudio : public Engine::Component, public ITavoAudio {
public:
    using PlayAudioDelegate = Engine::Event<const PlayAudioEventArgs&>;

    Engine::AudioMixerGroup* _voice = nullptr;
    Engine::AudioMixerGroup* _fx = nullptr;
    Engine::AudioMixerGroup* _ui = nullptr;
    Engine::AudioMixerGroup* _defaultOutput = nullptr;
    Engine::Ref<Engine::AudioSource> _prototype;
    Engine::AudioMixerPtr mixer;

    // Relayed from the player: each sound that starts.
    PlayAudioDelegate PlayAudio;

    AudioPlayer& Player();

    void PlayVoice(const Engine::AudioClipPtr& clip);
    void PlayFx(const Engine::AudioClipPtr& clip);
    void PlayUI(const Engine::AudioClipPtr& clip);
    void PlayChannel(const Engine::AudioClipPtr& clip, Engine::AudioMixerGroup* output);
    Core::Asyncs::Promise<> PlayVoiceAsync(Engine::AudioClipPtr clip);

    void Play(const AudioInfo& audioInfo) override;
    Core::Asyncs::Promise<> PlayAsync(const AudioInfo& audioInfo) override;
    void Stop(const AudioInfo& audioInfo) override;

    bool IsPlaying(const Engine::AudioClipPtr& clip) const;
    bool IsChannelBusy(const Engine::AudioMixerGroup* output);
    bool IsVoiceChannelBusy() { return IsChannelBusy(_voice); }
    void SetVoiceChannelLocked(bool value) { _isVoiceChannelLocked = value; }

    void StopChannel(const Engine::AudioMixerGroup* channel);
    void StopVoiceChannel() { StopChannel(_voice); }
    void PauseChannel(const Engine::AudioMixerGroup* channel);
    void PauseAll();
    void Resume();
    void Clear();

    bool isDestroyed() const { return _isDestroyed; }

    void Update() override;
    void OnDestroy() override;

private:
    bool CanPlay(const Engine::AudioClipPtr& clip) const { return !_isDestroyed && clip; }
    static Core::Asyncs::Promise<> Completed();

    std::unique_ptr<AudioPlayer> _player;
    bool _isDestroyed = false;
    bool _isVoiceChannelLocked = false;
};

}  // namespace Tavo::Audio
