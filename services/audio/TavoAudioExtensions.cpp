/*
 * Each call builds a temporary AudioInfo from the shared description and hands it to the service;
 * PlayAsync takes its pointer by value, so the coroutine frame keeps the description alive during
 * the await.
 */
#include "services/audio/TavoAudioExtensions.h"

namespace Tavo::Audio {

void TavoAudioExtensions::Play(ITavoAudio& audio, const std::shared_ptr<const AudioConfig>& audioConfig) {
    if (audioConfig) audio.Play(AudioInfo(*audioConfig));
}

void TavoAudioExtensions::Stop(ITavoAudio& audio, const std::shared_ptr<const AudioConfig>& audioConfig) {
    if (audioConfig) audio.Stop(AudioInfo(*audioConfig));
}

Core::Asyncs::Promise<> TavoAudioExtensions::PlayAsync(ITavoAudio& audio,
                                                       std::shared_ptr<const AudioConfig> audioConfig) {
    if (!audioConfig) co_return;
    co_await audio.PlayAsync(AudioInfo(*audioConfig));
}

}  // namespace Tavo::Audio
