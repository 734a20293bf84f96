#pragma once
// A small particle emitter for sparkles and fireworks: while playing it emits `rateOverTime`
// particles a second (plus bursts from Emit) from a circle of `shapeRadius` around its
// position, each flying outwards at `startSpeed` in a random direction, pulled down by
// `gravityModifier` (world units per second squared), shrinking away over its `startLifetime`,
// and drawn as its sprite (a plain square without one) tinted by `startColor`. Particles live in
// world space. Randomness comes from the system's own seeded generator, so runs repeat.
// Play, Stop and Clear apply to the child systems too unless told otherwise.

#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Renderer {
public:
    // Designer settings.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    Color startColor = Color::white();
    float gravityModifier = 0;
    float rateOverTime = 10;
    float shapeRadius = 0;
    int maxParticles = 1000;
    SpritePtr sprite;

    void Awake() override;
    void Update() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Emit(int count);
    // Playing: started and not stopped, or stopped with particles still alive.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return int(_particles.size()); }
    void SetRandomSeed(uint64_t seed) { _random.Seed(seed); }
    // Advances by `dt` seconds (Update does this with the frame's delta).
    void Simulate(float dt);

    Bounds bounds() const override;
    void Render(RenderPass& pass) override;

private:
    struct Particle {
        Vector3 position, velocity;
        float age, lifetime, size;
    };
    template <class F>
    void ForEach(bool withChildren, F&& f);

    std::vector<Particle> _particles;
    RandomGenerator _random{0x5EED};
    bool _playing = false, _emitting = false;
    float _time = 0, _emitDebt = 0;
};

}  // namespace Engine
