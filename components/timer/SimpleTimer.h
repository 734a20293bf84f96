#pragma once
// Counts scaled frame time up to a time-out and raises TimeOutCallback, once or over and over.
// A time-out is judged with >= after the frame's time is added, so a time-out of 0 or less fires
// on the first frame after the start, never inside the start call. The callback runs before a
// cyclic restart: the count is then set to exactly 0 and the timer runs again, whatever the
// callback did to the running flag. A time scale of 0 stops the count.
// Designer fields: `_timeout`, `_cyclic`.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Pigmo::Minigames::Components {

class SimpleTimer : public Engine::Component {
public:
    float _timeout = 1;
    bool _cyclic = false;

    Engine::Event<> TimeOutCallback;

    float Timeout() const { return _timeout; }
    bool Cyclic() const { return _cyclic; }
    float Timer() const { return _timer; }
    bool IsRunning() const { return _running; }

    void StartTimer();
    void StartTimer(float timeout, bool cyclic);
    void StopTimer();

    void Update() override;
    void OnDestroy() override;

private:
    bool _running = false;
    float _timer = 0;
};

}  // namespace Pigmo::Minigames::Components
