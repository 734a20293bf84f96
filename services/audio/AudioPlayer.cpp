/*
 * Runs the list of current sounds from start to recycling. Start is the only place that adds an
 * entry and Recycle the only one that removes it, returning the source to the pool and completing
 * the awaiter. Update finds ended sounds by polling their sources, and the list of paused keys
 * tells a paused sound from an ended one. Completing an awaiter or raising the event can run
 * outside code that changes the list, so the walks that recycle go by index and not by iterator.
 */
#include "services/audio/AudioPlayer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Audio {

namespace {

// A walk from the last entry to the first that survives the list changing under it: entries
// appended during the walk are above its position, removed ones pull the position down.
template <class F>
void WalkBackwards(std::vector<AudioPair>& list, F&& visit) {
    // With three entries, the visit at 2 may shrink the list to one; the next position, 1, is then
    // out of range and is pulled down to 0. An emptied list ends the walk.
    for (size_t i = list.size(); i > 0;) {
        --i;
        if (i >= list.size()) {
            if (list.empty()) return;
            i = list.size() - 1;
        }
        visit(i);
    }
}

}  // namespace

AudioPlayer::AudioPlayer(AudioPool pool, Engine::AudioMixerGroup* defaultOutput)
    : _defaultOutput(defaultOutput), _pool(std::move(pool)) {}

// Shared by all four play forms. With `info` set, the clip and output come from it and the `clip`
// and `output` arguments are ignored.
Core::Asyncs::PromiseCompletionSource<> AudioPlayer::Start(const void* key, const Engine::AudioClipPtr& clip,
                                                           Engine::AudioMixerGroup* output,
                                                           const AudioInfo* info, bool awaitable) {
    // Null when the pool cannot make a source. The entry is listed all the same, and the next
    // Update recycles it as not playing unless its key is paused, so an awaited play still
    // completes.
    Engine::AudioSource* source = _pool.GetAudioSource();
    if (source) {
        if (info)
            info->SetupAudioSource(*source, _defaultOutput);
        else
            AudioInfo::SetupAudioSource(*source, clip, output, _defaultOutput);
    }
    AudioPair pair(key, source, awaitable);
    // Pooled sources sit on inactive objects, so the object is activated before Play is called on
    // the source.
    pair.SetActive(true);
    // Kept by value: the notification's subscribers may change the list.
    Core::Asyncs::PromiseCompletionSource<> completion = pair.CompletionSource;
    // Listed before the event is raised, so a subscriber that calls Stop or IsPlaying with this
    // key finds the sound.
    _updateList.push_back(std::move(pair));
    if (source) source->Play();
    if (!PlayAudio.Empty()) {
        PlayAudioEventArgs args{key, info ? info->clip() : clip,
                                info ? info->GetOutput(_defaultOutput) : output};
        try {
            PlayAudio.Raise(args);
        } catch (...) {
            Engine::Log::ReportUnhandled(std::current_exception());
        }
    }
    return completion;
}

void AudioPlayer::Play(const void* key, const Engine::AudioClipPtr& clip, Engine::AudioMixerGroup* output) {
    (void)Start(key, clip, output, nullptr, false);
}

void AudioPlayer::Play(const void* key, const AudioInfo& audioInfo) {
    (void)Start(key, nullptr, nullptr, &audioInfo, false);
}

// The clip is taken by value because a coroutine keeps its own copy of a value parameter, while a
// reference could dangle once the caller goes on.
Core::Asyncs::Promise<> AudioPlayer::PlayAsync(const void* key, Engine::AudioClipPtr clip,
                                               Engine::AudioMixerGroup* output) {
    auto done = Start(key, clip, output, nullptr, true);
    co_await done.promise();
}

Core::Asyncs::Promise<> AudioPlayer::PlayAsync(const void* key, AudioInfo audioInfo) {
    auto done = Start(key, nullptr, nullptr, &audioInfo, true);
    co_await done.promise();
}

// The entry leaves the list before SetActive(false) resumes its awaiter, so that code sees a
// consistent list and may change it. The source goes back to the pool last, so a sound started by
// the awaiter cannot be given this one while it is being shut down.
void AudioPlayer::Recycle(size_t index) {
    AudioPair pair = std::move(_updateList[index]);
    _updateList.erase(_updateList.begin() + std::ptrdiff_t(index));
    pair.SetActive(false);
    _pool.ReturnAudioSource(pair.audioSource.get());
}

void AudioPlayer::Update() {
    WalkBackwards(_updateList, [&](size_t i) {
        const AudioPair& pair = _updateList[i];
        if (!IsPaused(pair.key()) && !pair.IsPlaying()) Recycle(i);
    });
}

// Entries stay listed here, and awaiters wait until the next Update recycles them.
void AudioPlayer::Stop(const void* key) {
    // A stopped sound must not come back with Resume, so its key loses its pause protection.
    std::erase(_pausedList, key);
    for (const AudioPair& pair : _updateList)
        if (pair.IsKey(key))
            if (Engine::AudioSource* s = pair.audioSource.get()) s->Stop();
}

// A null channel matches entries whose source has no group or is gone.
void AudioPlayer::StopChannel(const Engine::AudioMixerGroup* channel) {
    WalkBackwards(_updateList, [&](size_t i) {
        if (_updateList[i].Output() == channel) Recycle(i);
    });
}

// With entries A, B and C, a sound D that C's awaiter starts makes the list A, B, D. The walk goes
// on with B and A, and D stays listed.
void AudioPlayer::Clear() {
    WalkBackwards(_updateList, [&](size_t i) { Recycle(i); });
    _pausedList.clear();
}

void AudioPlayer::ClearCallbacks() {
    for (AudioPair& pair : _updateList) pair.ClearCallbacks();
}

void AudioPlayer::PauseAll() {
    // Rebuilt from the current entries, which drops keys whose sounds are no longer listed.
    _pausedList.clear();
    for (const AudioPair& pair : _updateList) {
        pair.Pause();
        AddPaused(pair.key());
    }
}

// Keys paused earlier stay listed: clearing them here would let the next Update recycle sounds
// that Resume is meant to bring back.
void AudioPlayer::PauseChannel(const Engine::AudioMixerGroup* channel) {
    for (const AudioPair& pair : _updateList)
        if (pair.Output() == channel) {
            pair.Pause();
            AddPaused(pair.key());
        }
}

void AudioPlayer::Resume() {
    for (const AudioPair& pair : _updateList)
        if (IsPaused(pair.key())) pair.Resume();
    _pausedList.clear();
}

// True while an entry is listed, so a paused sound counts, and so does a stopped one until it is
// recycled.
bool AudioPlayer::IsPlaying(const void* audioClip) const {
    return std::any_of(_updateList.begin(), _updateList.end(),
                       [&](const AudioPair& p) { return p.IsKey(audioClip); });
}

bool AudioPlayer::IsChannelBusy(const Engine::AudioMixerGroup* channel) const {
    return std::any_of(_updateList.begin(), _updateList.end(),
                       [&](const AudioPair& p) { return p.Output() == channel; });
}

bool AudioPlayer::IsPaused(const void* key) const {
    return std::find(_pausedList.begin(), _pausedList.end(), key) != _pausedList.end();
}

// Several sounds can share a key, which is listed once for all of them.
void AudioPlayer::AddPaused(const void* key) {
    if (!IsPaused(key)) _pausedList.push_back(key);
}

}  // namespace Tavo::Audio
