/*
 * Plays the configured sound on a click through the injected audio controller; when none was
 * resolved, the click stays silent.
 */
#include "shell/ui/buttons/AudioButtonExtension.h"

#include "engine/di/DiContainer.h"

namespace Pigmo::UI::Buttons {

void AudioButtonExtension::Inject(Engine::DiContainer& container) {
    _audioController = container.TryResolve<Controllers::Audio::AudioControllerBase>();
}

void AudioButtonExtension::OnClick() {
    if (_audioController) _audioController->Play(_audioConfig);
}

}  // namespace Pigmo::UI::Buttons
