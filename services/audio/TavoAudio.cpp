/*
 * Puts the scene component's play, stop and pause calls onto one lazily made AudioPlayer, with the
 * clip's address as the key. Play requests pass CanPlay first, so a null clip or a destroyed
 * component starts nothing. Calls that only affect running sounds do not create the player, since
 * without one there is nothing to act on.
 */
#include "services/audio/TavoAudio.h"

namespace Tavo::Audio {

AudioPlayer& TavoAudio::Player() {
    if (!_player) {
        // The default output and template are taken once, here; assigning other ones to the fields
        // later does not reach an existing player.
        _player = std::make_unique<AudioPlayer>(AudioPool(_prototype.get(), transform()), _defaultOutput);
        // The player lives and dies with this component, so the relay cannot outlive it.
        _player->PlayAudio.Subscribe([this](const PlayAudioEventArgs& args) { PlayAudio.Raise(args); });
    }
    return *_player;
}

// Gives awaiters of a sound that cannot play a finished promise, so they carry on instead of
// waiting for an entry that does not exist.
Core::Asyncs::Promise<> TavoAudio::Completed() {
    auto done = Core::Asyncs::Promise<>::Create();
    done.SetResult();
    return done;
}

void TavoAudio::PlayVoice(const Engine::AudioClipPtr& clip) { PlayChannel(clip, _voice); }
void TavoAudio::PlayFx(const Engine::AudioClipPtr& clip) { PlayChannel(clip, _fx); }
void TavoAudio::PlayUI(const Engine::AudioClipPtr& clip) { PlayChannel(clip, _ui); }

void TavoAudio::PlayChannel(const Engine::AudioClipPtr& clip, Engine::AudioMixerGroup* output) {
    if (CanPlay(clip)) Player().Play(clip.get(), clip, output);
}

Core::Asyncs::Promise<> TavoAudio::PlayVoiceAsync(Engine::AudioClipPtr clip) {
    if (!CanPlay(clip)) return Completed();
    return Player().PlayAsync(clip.get(), clip, _voice);
}

void TavoAudio::Play(const AudioInfo& audioInfo) {
    if (CanPlay(audioInfo.clip())) Player().Play(audioInfo.clip().get(), audioInfo);
}

Core::Asyncs::Promise<> TavoAudio::PlayAsync(const AudioInfo& audioInfo) {
    if (!CanPlay(audioInfo.clip())) return Completed();
    return Player().PlayAsync(audioInfo.clip().get(), audioInfo);
}

// Only the clip matters: its sounds stop whatever volume or output `audioInfo` carries.
void TavoAudio::Stop(const AudioInfo& audioInfo) {
    if (CanPlay(audioInfo.clip()) && _player) _player->Stop(audioInfo.clip().get());
}

bool TavoAudio::IsPlaying(const Engine::AudioClipPtr& clip) const {
    return _player && _player->IsPlaying(clip.get());
}

bool TavoAudio::IsChannelBusy(const Engine::AudioMixerGroup* output) {
    if (output == _voice && _isVoiceChannelLocked) return true;
    // After destruction an existing player is still asked, but a new one is not created.
    if (_isDestroyed) return _player && _player->IsChannelBusy(output);
    return Player().IsChannelBusy(output);
}

void TavoAudio::StopChannel(const Engine::AudioMixerGroup* channel) {
    if (!_isDestroyed && _player) _player->StopChannel(channel);
}

void TavoAudio::PauseChannel(const Engine::AudioMixerGroup* channel) {
    if (!_isDestroyed && _player) _player->PauseChannel(channel);
}

void TavoAudio::PauseAll() {
    if (!_isDestroyed && _player) _player->PauseAll();
}

void TavoAudio::Resume() {
    if (!_isDestroyed && _player) _player->Resume();
}

void TavoAudio::Clear() {
    if (_isDestroyed) return;
    if (_player) _player->Clear();
    // Released after the player is cleared, so a lock taken by a routine resumed during the clear
    // is dropped as well.
    _isVoiceChannelLocked = false;
}

void TavoAudio::Update() {
    if (!_isDestroyed) Player().Update();
}

void TavoAudio::OnDestroy() {
    // Marked first: routines resumed by the clear below must not start sounds on sources that
    // are being destroyed with this object.
    _isDestroyed = true;
    if (_player) {
        // Detached before the clear, so terminating an awaited play from here on no longer reaches
        // its source. Clear then completes the awaited plays, so their routines do not hang.
        _player->ClearCallbacks();
        _player->Clear();
    }
}

}  // namespace Tavo::Audio
