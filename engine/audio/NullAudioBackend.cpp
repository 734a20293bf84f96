/*
 * Plays nothing and records each request as a line of text in call order. Start always succeeds,
 * so sources run on engine time as usual.
 */
#include <fmt/format.h>

#include "engine/audio/AudioBackend.h"

namespace Engine {

bool NullAudioBackend::Start(uint64_t voice, const AudioClipPtr& clip, float volume, bool loop,
                             float offset) {
    // A looping clip "rain" as voice 3 at volume 0.5 from 1.5 s gives "start 3 rain 0.5 loop at
    // 1.5"; a zero offset adds nothing.
    calls.push_back(fmt::format("start {} {} {:g}{}{}", voice, clip->name(), volume, loop ? " loop" : "",
                                offset > 0 ? fmt::format(" at {:g}", offset) : ""));
    return true;
}
void NullAudioBackend::Stop(uint64_t voice) { calls.push_back(fmt::format("stop {}", voice)); }
void NullAudioBackend::Pause(uint64_t voice) { calls.push_back(fmt::format("pause {}", voice)); }
void NullAudioBackend::Resume(uint64_t voice) { calls.push_back(fmt::format("resume {}", voice)); }
void NullAudioBackend::SetVolume(uint64_t voice, float volume) {
    calls.push_back(fmt::format("volume {} {:g}", voice, volume));
}

}  // namespace Engine
