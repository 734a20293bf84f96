/*
 * Serves sounds from a configured list, either at random or by index, and registers the type under
 * the name that configuration assets use.
 */
#include "shell/configs/common/AudioConfigCollection.h"

#include "core/collections/ListExtension.h"

namespace Pigmo::Configs::Common {

std::shared_ptr<Tavo::Audio::AudioConfig> AudioConfigCollection::RandomAudioConfig() const {
    return Tavo::Core::Collections::ListExtension::GetRandom(_audioConfigList);
}

std::shared_ptr<Tavo::Audio::AudioConfig> AudioConfigCollection::operator[](int index) const {
    // Checked while still signed: -1 cast to size_t would become a huge index.
    if (index < 0 || index >= Length()) return nullptr;
    return _audioConfigList[size_t(index)];
}

void AudioConfigCollection::Register() {
    Engine::ConfigRegistry::Register<AudioConfigCollection>("AudioConfigCollection");
}

}  // namespace Pigmo::Configs::Common
