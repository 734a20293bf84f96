#pragma once
// A minimal timeline director: it plays for `duration` seconds of scaled frame time (advanced in
// its Update) and stops by itself at the end. `stopped` is raised every time a play ends: at the
// end, by Stop, or when the component is disabled or destroyed while playing or paused, so
// nobody waiting on a director is left waiting.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class PlayState { Paused, Playing };

class PlayableDirector : public Component {
public:
    double duration() const { return _duration; }
    // Negative or non-finite durations are reported and taken as 0.
    void set_duration(double seconds);
    double time() const { return _time; }
    PlayState state() const { return _state; }
    bool isPlaying() const { return _state == PlayState::Playing; }

    // Starts from the beginning after a stop, goes on after a pause, does nothing while playing.
    void Play();
    void Pause();
    // Ends the play (raising `stopped`) and rewinds; does nothing when already stopped.
    void Stop();

    Event<PlayableDirector*>& stopped() { return _stopped; }

    void Update() override;
    void OnDisable() override { Stop(); }

private:
    double _duration = 0;
    double _time = 0;
    PlayState _state = PlayState::Paused;
    bool _started = false;  // between Play and the end of that play
    Event<PlayableDirector*> _stopped;
};

}  // namespace Engine
