/*
 * Fills the defaults for new sound descriptions; the output group goes through ReadOutputGroup,
 * which also sets the mixer reference that keeps it alive.
 */
#include "services/audio/AudioCreationConfig.h"

#include "services/audio/AudioAssets.h"

namespace Tavo::Audio {

void AudioCreationConfig::Read(Engine::FieldReader& r) {
    r("defaultName", defaultName)("postFix", postFix)("volume", volume)("isLoop", isLoop)("ignoreFolder",
                                                                                          ignoreFolder);
    ReadOutputGroup(r, "output", output, _outputMixer);
}

}  // namespace Tavo::Audio
