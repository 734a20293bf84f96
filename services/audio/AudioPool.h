#pragma once
// The idle audio sources of one player. A source is made only when none is idle: a copy of the
// template source (volume, loop, group, clip and play-on-awake) on a new object below the root.
// The pool never destroys a source, so their number grows to the most sounds listed at once.
// Sources destroyed from outside (with their object) are dropped when they come up.

#include <cstddef>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

namespace Tavo::Audio {

class AudioPool {
public:
    AudioPool(Engine::AudioSource* prototype, Engine::Transform* root);

    // An idle source, or a new copy of the template; null only when the root is gone.
    Engine::AudioSource* GetAudioSource();
    void ReturnAudioSource(Engine::AudioSource* item);

    size_t IdleCount() const { return _pool.size() - _head; }
    size_t CreatedCount() const { return _created; }

private:
    Engine::AudioSource* Create();

    Engine::Ref<Engine::AudioSource> _prototype;
    Engine::Ref<Engine::Transform> _root;
    // A first-in-first-out queue that keeps its storage, so a warm pool never allocates.
    std::vector<Engine::Ref<Engine::AudioSource>> _pool;
    size_t _head = 0;
    size_t _created = 0;
};

}  // namespace Tavo::Audio
