// WAV clips: a clip that reads has a channel count, a rate, whole sample frames and a finite length.

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSupport.h"

PIGMO_FUZZ_TARGET {
    FuzzSupport::Setup();
    std::shared_ptr<Engine::AudioClip> clip;
    try {
        clip = Engine::AudioClip::FromWav(FuzzSupport::Bytes(data, size), "fuzz");
    } catch (const Engine::AudioClipError&) {
        return 0;
    }
    if (!clip || clip->channels() < 1 || clip->frequency() < 1) std::abort();
    if (clip->samples().size() % size_t(clip->channels()) != 0) std::abort();
    if (!std::isfinite(clip->length()) || clip->length() < 0) std::abort();
    return 0;
}
