#pragma once
// An indexed set of sound descriptions a minigame draws from (the instrument notes, say):
// {"type": "AudioConfigCollection", "_audioConfigList": [{"ref": "audio/Note1"}, ...]}.
// Out-of-range indices and an empty set give none.

#include <memory>
#include <vector>

#include "components/skeleton/AnimationSounds.h"
#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"
#include "services/audio/AudioConfig.h"

namespace Pigmo::Configs::Common {

class AudioConfigCollection : public Engine::Asset, public Pigmo::Minigames::Components::ISoundCollection {
public:
    std::vector<std::shared_ptr<Tavo::Audio::AudioConfig>> _audioConfigList;

    std::shared_ptr<Tavo::Audio::AudioConfig> RandomAudioConfig() const override;
    std::shared_ptr<Tavo::Audio::AudioConfig> operator[](int index) const;
    int Length() const { return int(_audioConfigList.size()); }

    void Read(Engine::FieldReader& r) { r("_audioConfigList", _audioConfigList); }
    // Makes the type known to the configuration reader.
    static void Register();
};

}  // namespace Pigmo::Configs::Common
