/*
 * Ties one music config to the component's enable and disable hooks, with Play and Stop also open
 * to outside callers. The services are looked up in Inject and checked again at each call, so a
 * call made while the audio controller is gone does nothing. The loading subscription is taken in
 * Start and given back in OnDestroy, and it holds `this`, so it must not outlive the component.
 */
#include "shell/controllers/audio/MusicPlayer.h"

#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "shell/controllers/audio/AudioControllerBase.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/saves/SavesControllerBase.h"

namespace Pigmo::Controllers::Audio {

void MusicPlayer::Inject(Engine::DiContainer& container) {
    _savesController = container.TryResolve<Saves::SavesControllerBase>();
    _audioController = container.TryResolve<AudioControllerBase>();
    _loadingController = container.TryResolve<Loading::LoadingControllerBase>();
}

// A missing saves controller or settings record counts as sounds on; only a record with
// enableSounds false keeps Play quiet.
bool MusicPlayer::SoundsEnabled() const {
    auto* saves = _savesController.get();
    auto settings = saves ? saves->GetSettingsData() : nullptr;
    return !settings || settings->enableSounds;
}

void MusicPlayer::Play() {
    if (!_music || !SoundsEnabled()) return;
    if (auto* audio = _audioController.get()) audio->Play(_music);
}

// Unlike Play, this does not ask for the sound setting, so music can still be stopped after the
// switch has gone off.
void MusicPlayer::Stop() {
    if (!_music) return;
    if (auto* audio = _audioController.get()) audio->Stop(_music);
}

void MusicPlayer::SetActive(bool flag) { gameObject()->SetActive(flag); }

void MusicPlayer::OnEnable() { Play(); }
void MusicPlayer::OnDisable() { Stop(); }

void MusicPlayer::Start() {
    if (auto* loading = _loadingController.get())
        _loadingStarted = loading->OnSceneLoadingStarted.Subscribe([this] { OnSceneLoadingStarted(); });
}

void MusicPlayer::OnDestroy() {
    // The loading controller lives for the run, but at the app's end it may go first.
    if (auto* loading = _loadingController.get()) loading->OnSceneLoadingStarted.Unsubscribe(_loadingStarted);
    _loadingStarted = {};
}

void MusicPlayer::OnSceneLoadingStarted() {
    if (SoundsEnabled()) Stop();
}

}  // namespace Pigmo::Controllers::Audio
