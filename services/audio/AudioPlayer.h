#pragma once
// Plays any number of sounds at once, each on a pooled source, with one listed entry per sound in
// start order. Keys name the sounds that Stop and IsPlaying act on, by identity (TavoAudio uses
// the clip). Once a frame Update recycles the entries whose source has stopped and whose key is
// not paused: the source goes back to the pool and an awaited play completes, resuming its
// routines inside the call. Walks run from the last entry to the first and tolerate routines
// that add or remove entries while they run. Channel operations compare the group set on each
// entry's source. Main thread only; a warm player allocates nothing per frame or per Play.

#include <memory>
#include <vector>

#include "core/asyncs/Promise.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Event.h"
#include "services/audio/AudioInfo.h"
#include "services/audio/AudioPair.h"
#include "services/audio/AudioPool.h"

namespace Tavo::Audio {

struct PlayAudioEventArgs {
    const void* Key = nullptr;
    Engine::AudioClipPtr Clip;
    Engine::AudioMixerGroup* Output = nullptr;
};

class AudioPlayer {
public:
    using PlayAudioDelegate = Engine::Event<const PlayAudioEventArgs&>;

    AudioPlayer(AudioPool pool, Engine::AudioMixerGroup* defaultOutput);

    // Raised after each start; a subscriber's exception is logged and the play stands.
    PlayAudioDelegate PlayAudio;

    void Play(const void* key, const Engine::AudioClipPtr& clip, Engine::AudioMixerGroup* output);
    void Play(const void* key, const AudioInfo& audioInfo);
    // Complete when the sound's entry is recycled (it has ended, or was stopped, cleared or its
    // channel stopped). The sound has started when these return.
    Core::Asyncs::Promise<> PlayAsync(const void* key, Engine::AudioClipPtr clip,
                                      Engine::AudioMixerGroup* output);
    Core::Asyncs::Promise<> PlayAsync(const void* key, AudioInfo audioInfo);

    // Stops the key's sources; their entries are recycled at the next Update.
    void Stop(const void* key);
    // Recycles every entry on the channel at once, paused or not.
    void StopChannel(const Engine::AudioMixerGroup* channel);
    // Recycles every entry at once and forgets the paused keys.
    void Clear();
    // Terminating an awaited play no longer stops its source.
    void ClearCallbacks();
    void PauseAll();
    // Pauses the channel's sources and protects their keys; keys paused before lose their
    // protection, so their silent sounds are recycled at the next Update.
    void PauseChannel(const Engine::AudioMixerGroup* channel);
    // Starts every paused key's sources again and forgets the paused keys.
    void Resume();

    bool IsPlaying(const void* audioClip) const;
    bool IsChannelBusy(const Engine::AudioMixerGroup* channel) const;
    void Update();

    const std::vector<AudioPair>& entries() const { return _updateList; }
    const AudioPool& pool() const { return _pool; }

private:
    // Steps 1 to 7 of a play: source, set-up, entry, activation, listing, start, notification.
    // Answers the entry's completion source (empty for a fire-and-forget play).
    Core::Asyncs::PromiseCompletionSource<> Start(const void* key, const Engine::AudioClipPtr& clip,
                                                  Engine::AudioMixerGroup* output, const AudioInfo* info,
                                                  bool awaitable);
    void Recycle(size_t index);
    bool IsPaused(const void* key) const;
    void AddPaused(const void* key);

    Engine::AudioMixerGroup* _defaultOutput;
    std::vector<AudioPair> _updateList;
    std::vector<const void*> _pausedList;
    AudioPool _pool;
};

}  // namespace Tavo::Audio
