/*
 * Hands out idle audio sources and creates one when none is left. Returned sources are queued at
 * the back of a vector and taken from `_head`, so the one idle longest is reused first. New
 * objects start inactive; the player sets the source up and activates it.
 */
#include "services/audio/AudioPool.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Audio {

AudioPool::AudioPool(Engine::AudioSource* prototype, Engine::Transform* root)
    : _prototype(prototype), _root(root) {}

Engine::AudioSource* AudioPool::GetAudioSource() {
    while (_head < _pool.size()) {
        Engine::AudioSource* source = _pool[_head].get();
        _pool[_head].reset();
        // With two queued sources, the first take moves `_head` to 1; the second reaches the size,
        // 2, so the vector is emptied and `_head` returns to 0. This comes before the null check
        // so that destroyed sources are used up too.
        if (++_head == _pool.size()) {
            _pool.clear();
            _head = 0;
        }
        if (source) return source;
    }
    return Create();
}

void AudioPool::ReturnAudioSource(Engine::AudioSource* item) {
    if (item) _pool.emplace_back(item);
}

Engine::AudioSource* AudioPool::Create() {
    Engine::Transform* root = _root.get();
    if (!root) {
        Engine::Log::Error("[AudioPool] the root of the sources is gone; the sound is not played");
        return nullptr;
    }
    const Engine::AudioSource* prototype = _prototype.get();
    auto* go = Engine::GameObject::Create(
        prototype ? prototype->gameObject()->name() : std::string("AudioSource"), root);
    // Switched off before the source is added, so the object is inactive while its settings are
    // copied.
    go->SetActive(false);
    auto* source = go->AddComponent<Engine::AudioSource>();
    if (prototype) {
        // AudioInfo's set-up overwrites volume, loop, clip and group at each play but not this
        // flag, so the template's value lasts.
        source->playOnAwake = prototype->playOnAwake;
        source->set_volume(prototype->volume());
        source->set_loop(prototype->loop());
        source->set_clip(prototype->clip());
        source->set_outputAudioMixerGroup(prototype->outputAudioMixerGroup());
    } else {
        source->playOnAwake = false;
    }
    ++_created;
    return source;
}

}  // namespace Tavo::Audio
