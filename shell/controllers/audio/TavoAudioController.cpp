/*
 * Plays sounds along two separate routes. Play, Stop and Clear pass through Audio() to the
 * TavoAudio child, while PlayAsync and StopAsync drive the controller's own audio source and share
 * `_state` and `_currentAudioConfig`. Build makes the object tree, OnCreate finds the two players
 * in it, and Initialize applies the saved sound setting through EnableSounds. OnCreate has to run
 * before any playback, since both routes depend on the references it fills.
 */
#include "shell/controllers/audio/TavoAudioController.h"

#include "core/asyncs/Planner.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/scene/GameObject.h"
#include "services/audio/AudioAssets.h"
#include "services/audio/AudioInfo.h"
#include "services/audio/TavoAudioExtensions.h"
#include "shell/saves/SavesControllerBase.h"

namespace Pigmo::Controllers::Audio {

// Builds the tree from the top down: the controller's object with its source, the TavoAudio object
// below it, and the template source below that. If the mixer does not load, each group and
// snapshot lookup gives null instead of failing, and the tree is still built in full.
TavoAudioController* TavoAudioController::Build(Engine::Transform* parent, const std::string& mixerPath) {
    auto mixerAsset = Engine::Resources::Load<Tavo::Audio::AudioMixerAsset>(mixerPath);
    Engine::AudioMixerPtr mixer = mixerAsset ? mixerAsset->mixer : nullptr;
    auto group = [&](const char* name) { return mixer ? mixer->FindGroup(name) : nullptr; };
    auto snapshot = [&](const char* name) { return mixer ? mixer->FindSnapshot(name) : nullptr; };

    auto* go = Engine::GameObject::Create("TavoAudioController", parent);
    go->AddComponent<Engine::AudioSource>()->playOnAwake = false;
    auto* audioObject = Engine::GameObject::Create("TavoAudio", go->transform());
    auto* prototype = Engine::GameObject::Create("AudioSource", audioObject->transform());
    prototype->AddComponent<Engine::AudioSource>()->playOnAwake = false;
    // The template stays inactive and is only handed to the TavoAudio as `_prototype`.
    prototype->SetActive(false);
    auto* audio = audioObject->AddComponent<Tavo::Audio::TavoAudio>();
    audio->_voice = group("Voice");
    audio->_fx = group("FX");
    audio->_ui = group("UI");
    audio->_defaultOutput = group("FX");
    audio->_prototype = prototype->GetComponent<Engine::AudioSource>();
    audio->mixer = mixer;

    // The controller is added last, when its source and the TavoAudio child are already in place
    // for OnCreate to find. Its snapshots are set only after AddComponent returns, so Initialize
    // has to come later than these lines, or EnableSounds finds no snapshot.
    auto* controller = go->AddComponent<TavoAudioController>();
    controller->mixer = mixer;
    controller->_defaultOutput = group("FX");
    controller->_defaultSnapshot = snapshot("Default");
    controller->_mutedSnapshot = snapshot("Muted");
    return controller;
}

void TavoAudioController::Inject(Engine::DiContainer& container) {
    _savesController = container.TryResolve<Saves::SavesControllerBase>();
}

void TavoAudioController::OnCreate() {
    _asyncAudioSource = GetComponent<Engine::AudioSource>();
    _tavoAudio = GetComponentInChildren<Tavo::Audio::TavoAudio>(true);
}

void TavoAudioController::Initialize() {
    auto* saves = _savesController.get();
    auto settings = saves ? saves->GetSettingsData() : nullptr;
    EnableSounds(settings ? settings->enableSounds : true);
}

// The reference is read anew at each call, while the flag is never reset, so later failures stay
// out of the log.
Tavo::Audio::TavoAudio* TavoAudioController::Audio() {
    Tavo::Audio::TavoAudio* audio = _tavoAudio.get();
    if (!audio && !_reportedMissingAudio) {
        _reportedMissingAudio = true;
        Engine::Log::Error("[TavoAudioController] no TavoAudio below the controller; sounds are silent",
                           this);
    }
    return audio;
}

void TavoAudioController::Play(const AudioConfigPtr& config) {
    if (auto* audio = Audio()) Tavo::Audio::TavoAudioExtensions::Play(*audio, config);
}

void TavoAudioController::Stop(const AudioConfigPtr& config) {
    if (auto* audio = Audio()) Tavo::Audio::TavoAudioExtensions::Stop(*audio, config);
}

void TavoAudioController::Clear() {
    if (auto* audio = Audio()) audio->Clear();
}

// Sets up the source, ends the previous run, then starts the new one and keeps its state for
// StopAsync. A null config leaves the source's settings untouched and passes on a null clip. The
// volume is read back from the source, so it is the one the setup has just left there.
std::shared_ptr<Tavo::Core::Asyncs::AsyncState> TavoAudioController::PlayAsync(const AudioConfigPtr& config) {
    _currentAudioConfig = config;
    Engine::AudioSource* source = _asyncAudioSource.get();
    if (source && config) Tavo::Audio::AudioInfo(*config).SetupAudioSource(*source, _defaultOutput);
    // The exchange empties `_state` before Terminate runs, so code that reacts to the end and
    // calls StopAsync finds nothing to end twice.
    if (auto previous = std::exchange(_state, nullptr)) previous->Terminate();
    if (!source) {
        Engine::Log::Error("[TavoAudioController] no audio source on the controller; PlayAsync plays nothing",
                           this);
        _state = Tavo::Core::Asyncs::AsyncState::Empty();
        return _state;
    }
    _state = Tavo::Core::Asyncs::AudioExtensions::PlayOneShotAsync(source, config ? source->clip() : nullptr,
                                                                   source->volume());
    return _state;
}

void TavoAudioController::StopAsync() {
    if (auto state = std::exchange(_state, nullptr)) state->Terminate();
}

// Compares the pointers, not the contents. After PlayAsync(a) and then PlayAsync(b), StopAsync(a)
// does nothing and b plays on. The config is kept after a stop, so the check of `_state` is what
// tells whether a run is still held.
void TavoAudioController::StopAsync(const AudioConfigPtr& config) {
    if (config == _currentAudioConfig && _state) StopAsync();
}

// Only the mix changes here: no source is stopped, and `_state` is left alone.
void TavoAudioController::EnableSounds(bool enabled) {
    Engine::AudioMixerSnapshot* snapshot = enabled ? _defaultSnapshot : _mutedSnapshot;
    if (!snapshot) {
        Engine::Log::Error(std::string("[TavoAudioController] no ") + (enabled ? "default" : "muted") +
                               " snapshot; the mix is unchanged",
                           this);
        return;
    }
    snapshot->TransitionTo(0);
}

}  // namespace Pigmo::Controllers::Audio
