/*
 * Copies a sound description into a value and applies it to an audio source, either as the
 * source's full set-up or as a one-shot.
 */
#include "services/audio/AudioInfo.h"

#include "services/audio/AudioConfig.h"

namespace Tavo::Audio {

AudioInfo::AudioInfo(const AudioConfig& audioModel)
    : _clip(audioModel.clip),
      _volume(audioModel.volume),
      _output(audioModel.output),
      _isLoop(audioModel.isLoop) {
    // Goes through weak_from_this().lock() because that gives null, where shared_from_this() would
    // throw, for a mixer not owned by a shared pointer.
    if (_output && _output->audioMixer()) _outputMixer = _output->audioMixer()->weak_from_this().lock();
}

Engine::AudioMixerGroup* AudioInfo::GetOutput(Engine::AudioMixerGroup* defaultOutput) const {
    return _output ? _output : defaultOutput;
}

void AudioInfo::SetupAudioSource(Engine::AudioSource& audioSource,
                                 Engine::AudioMixerGroup* defaultOutput) const {
    audioSource.set_volume(_volume);
    audioSource.set_loop(_isLoop);
    audioSource.set_clip(_clip);
    audioSource.set_outputAudioMixerGroup(GetOutput(defaultOutput));
}

void AudioInfo::SetupAudioSource(Engine::AudioSource& audioSource, const Engine::AudioClipPtr& clip,
                                 Engine::AudioMixerGroup* output, Engine::AudioMixerGroup* defaultOutput) {
    // Pooled sources keep the settings of their last sound, so volume and loop are reset here;
    // otherwise a clip could inherit a loop or a low volume.
    audioSource.set_volume(1);
    audioSource.set_loop(false);
    audioSource.set_clip(clip);
    audioSource.set_outputAudioMixerGroup(output ? output : defaultOutput);
}

void AudioInfo::ApplyShot(Engine::AudioSource& audioSource) const { audioSource.PlayOneShot(_clip, _volume); }

// Volume and loop are ignored: the same clip on the same group at volumes 0.5 and 1 counts as
// equal.
bool AudioInfo::IsEqual(const AudioInfo& audioInfo) const {
    return _output == audioInfo._output && _clip == audioInfo._clip;
}

}  // namespace Tavo::Audio
