/*
 * Ties a particle system, looked up once in Awake, to the component's enabled state; enabling
 * plays it, and disabling lets it run out.
 */
#include "core/components/EnableFollowers.h"

#include "engine/render/ParticleSystem.h"

namespace Tavo::Core {

void ParticlesTrigger::Awake() {
    _particleSystem = GetComponentInChildren<Engine::ParticleSystem>();
    _isValid = bool(_particleSystem);
}

void ParticlesTrigger::OnEnable() {
    if (auto* ps = _isValid ? _particleSystem.get() : nullptr) ps->Play();
}

void ParticlesTrigger::OnDisable() {
    if (auto* ps = _isValid ? _particleSystem.get() : nullptr)
        ps->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
}

}  // namespace Tavo::Core
