/*
 * The enable and disable events both find their component through Target, which may return null,
 * so each caller checks the result first.
 */
#include "services/audio/TavoAudioSourceTrigger.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "services/audio/TavoAudioSource.h"

namespace Tavo::Audio {

TavoAudioSource* TavoAudioSourceTrigger::Target() {
    // Looked up on each call, so a TavoAudioSource added later is found even after the error was
    // logged.
    auto* target = GetComponent<TavoAudioSource>();
    if (!target && !_reportedMissingSource) {
        Engine::Log::Error("[TavoAudioSourceTrigger] " + name() + ": no TavoAudioSource on this object",
                           this);
        _reportedMissingSource = true;
    }
    return target;
}

void TavoAudioSourceTrigger::OnEnable() {
    if (auto* target = Target()) target->Play();
}

void TavoAudioSourceTrigger::OnDisable() {
    if (!_stopOnDisable) return;
    if (auto* target = Target())
        if (auto* source = target->audioSource()) source->Stop();
}

}  // namespace Tavo::Audio
