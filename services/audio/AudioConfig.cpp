/*
 * Fills a sound description from its configuration, delegating the output group to
 * ReadOutputGroup.
 */
#include "services/audio/AudioConfig.h"

#include <string>

#include "engine/core/Log.h"
#include "services/audio/AudioAssets.h"

namespace Tavo::Audio {

void AudioConfig::Read(Engine::FieldReader& r) {
    // Without a "clip" field the current clip stays, while a reference that yields no asset clears
    // it.
    if (r.Has("clip")) {
        std::shared_ptr<AudioClipAsset> asset;
        r("clip", asset);
        clip = asset ? asset->clip : nullptr;
    }
    r("volume", volume)("isLoop", isLoop);
    ReadOutputGroup(r, "output", output, _outputMixer);
}

}  // namespace Tavo::Audio
