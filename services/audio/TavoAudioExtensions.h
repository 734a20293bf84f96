#pragma once
// The sound service's operations on a description: each play takes a fresh copy of it, so later
// edits of the asset do not reach a sound that has started. A missing description does nothing;
// its awaitable play is complete at once.

#include <memory>

#include "core/asyncs/Promise.h"
#include "services/audio/AudioConfig.h"
#include "services/audio/ITavoAudio.h"

namespace Tavo::Audio {

class TavoAudioExtensions {
public:
    static void Play(ITavoAudio& audio, const std::shared_ptr<const AudioConfig>& audioConfig);
    // Stops every listed sound of the description's clip.
    static void Stop(ITavoAudio& audio, const std::shared_ptr<const AudioConfig>& audioConfig);
    // Fails when the service's awaitable play fails.
    static Core::Asyncs::Promise<> PlayAsync(ITavoAudio& audio,
                                             std::shared_ptr<const AudioConfig> audioConfig);
};

}  // namespace Tavo::Audio
