#pragma once
// What the game's sound service offers its callers: play a sound, play it and await its end, and
// stop every sound of its clip. TavoAudioExtensions.h has the forms that take a description.

#include "core/asyncs/Promise.h"
#include "services/audio/AudioInfo.h"

namespace Tavo::Audio {

class ITavoAudio {
public:
    virtual ~ITavoAudio() = default;
    virtual void Play(const AudioInfo& audioInfo) = 0;
    virtual Core::Asyncs::Promise<> PlayAsync(const AudioInfo& audioInfo) = 0;
    virtual void Stop(const AudioInfo& audioInfo) = 0;
};

}  // namespace Tavo::Audio
