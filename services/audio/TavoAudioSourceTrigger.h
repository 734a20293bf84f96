#pragma once
// Plays the TavoAudioSource of its own object each time it is enabled; when disabled with
// `_stopOnDisable` set, stops that component's audio source. Without a TavoAudioSource on the
// object it does nothing and logs that once.

#include "engine/scene/Component.h"

namespace Tavo::Audio {

class TavoAudioSource;

class TavoAudioSourceTrigger : public Engine::Component {
public:
    bool _stopOnDisable = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    TavoAudioSource* Target();

    bool _reportedMissingSource = false;
};

}  // namespace Tavo::Audio
