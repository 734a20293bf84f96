#pragma once
// Plays animations on a skeleton, one entry at a time per track; higher tracks apply over lower
// ones. SetAnimation replaces what a track plays at once (no cross-fade); AddAnimation queues an
// entry after the track's last one: it starts `delay` seconds after the previous entry's start or,
// with a delay of 0 or less, when that entry reaches the end of its current loop (the end of its
// animation when not looping) plus the delay. ClearTracks stops everything and keeps the pose.
//
// Notifications are raised during Update, on the caller's (main) thread, in time order: start
// when an entry begins, event for each keyed event crossed, complete at the end of every loop
// (once for a non-looping entry), end when an entry is replaced or cleared. Handlers may set,
// queue and clear animations; an entry reference stays valid while its track holds it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/skeleton/SkeletonData.h"

namespace Engine {

class Skeleton;

class TrackEntry {
public:
    const Animation& animation() const { return *_animation; }
    int trackIndex() const { return _track; }
    bool loop = false;
    float timeScale = 1;
    float delay = 0;
    float mixDuration = 0;  // switching is always instant here

    float trackTime() const { return _trackTime; }
    void set_trackTime(float t);
    // The animation time the pose is taken at (wrapped when looping).
    float AnimationTime() const;
    bool IsComplete() const { return _completed; }

private:
    friend class AnimationState;
    const Animation* _animation = nullptr;
    int _track = 0;
    float _trackTime = 0;
    float _lastTime = -1;  // last animation time events were raised up to; -1 before the start
    float _startAt = 0;    // track time of the previous entry at which this one starts
    bool _completed = false;
    bool _active = false;  // playing on its track; false once ended or replaced
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // Null (with one warning) when the skeleton has no animation of that name.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* SetAnimation(int track, const Animation& animation, bool loop);
    TrackEntry* AddAnimation(int track, const Animation& animation, bool loop, float delay);
    void ClearTracks();
    void ClearTrack(int track);
    TrackEntry* GetCurrent(int track) const;
    size_t trackCount() const { return _tracks.size(); }

    float timeScale = 1;

    void Update(float dt);
    void Apply(Skeleton& skeleton);

    Event<TrackEntry&> start;
    Event<TrackEntry&> end;
    Event<TrackEntry&> complete;
    Event<TrackEntry&, const SkeletonEvent&> event;

    // Who is warned about unknown names ("[Skeleton] <name>: ...").
    std::string logName;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
        // Bones and slots the last replaced entry keyed go back to setup before the next apply.
        const Animation* reset = nullptr;
    };
    const Animation* Find(const std::string& name) const;
    Track& TrackAt(int track);
    void UpdateTrack(Track& t, float dt);
    // Raises the events and completions of `e` between two track times; false when a handler
    // ended the entry.
    bool Advance(TrackEntry& e, float from, float to);
    void Begin(Track& t, std::shared_ptr<TrackEntry> entry);
    static float StartAfter(const TrackEntry& previous, float previousTime, float delay);
    std::shared_ptr<TrackEntry> Make(int track, const Animation& animation, bool loop);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::unique_ptr<Track>> _tracks;  // stable while handlers add tracks
};

}  // namespace Engine
