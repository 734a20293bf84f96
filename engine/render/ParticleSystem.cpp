/*
 * Simulates particles in world space and draws each as a shrinking quad. Play and Stop switch
 * emission; Simulate turns elapsed time into whole particles through Emit, then moves, ages and
 * removes them, and Render reads what is left. _emitting means new particles are due, while
 * _playing outlasts it until the last particle dies.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/render/RenderChanges.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void ParticleSystem::Awake() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::Update() {
    if (App* app = App::TryCurrent()) Simulate(app->time().deltaTime);
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (auto* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Play during emission keeps the clock and the fractional debt; only a fresh start resets
        // them.
        if (!p._emitting) p._time = 0, p._emitDebt = 0;
        p._playing = p._emitting = true;
        RenderChanges::Mark();
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& p) {
        p._emitting = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p._particles.clear();
        p._playing = !p._particles.empty();
        RenderChanges::Mark();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p._particles.clear();
        if (!p._emitting) p._playing = false;
        RenderChanges::Mark();
    });
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = gameObject() ? transform()->position() : Vector3{};
    for (int i = 0; i < count && int(_particles.size()) < maxParticles; ++i) {
        float angle = _random.Range(0.0f, 2 * Mathf::PI);
        // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        float r = shapeRadius * std::sqrt(_random.Value());
        Vector3 dir{std::cos(angle), std::sin(angle), 0};
        _particles.push_back(
            {origin + dir * r, dir * startSpeed, 0, std::max(startLifetime, 1e-3f), startSize});
    }
    // A burst plays without emitting; Simulate clears _playing once its last particle has died.
    if (count > 0) {
        _playing = true;
        RenderChanges::Mark();
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    if (_emitting) {
        float active = dt;
        _time += dt;
        if (!loop && _time >= duration) {
            // Only the part of the step before the end emits: with duration 5, a 0.3 s step
            // reaching 5.2 counts as 0.1 s.
            active = std::max(0.0f, dt - (_time - duration));
            _emitting = false;
        }
        _emitDebt += std::max(0.0f, rateOverTime) * active;
        // The small allowance keeps 30/s x 0.02 s x 10 from coming out as 5.99999 particles.
        int n = int(std::min(_emitDebt + 1e-4f, float(maxParticles)));
        // The fraction carries over: 10/s for 0.25 s makes 2.5, so two come out now and 0.5 waits
        // for the next step.
        _emitDebt -= float(n);
        Emit(n);
    }
    if (_particles.empty()) {
        if (!_emitting) _playing = false;
        return;
    }
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity.y -= gravityModifier * 9.81f * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_particles.empty() && !_emitting) _playing = false;
    RenderChanges::Mark();
}

Bounds ParticleSystem::bounds() const {
    if (_particles.empty()) return Bounds(gameObject() ? transform()->position() : Vector3{}, {});
    Bounds b(_particles[0].position, {});
    for (auto& p : _particles) {
        // Render reaches at most half of size from the centre, so this box is generous at every
        // age.
        b.Encapsulate(p.position + Vector3{p.size, p.size, 0});
        b.Encapsulate(p.position - Vector3{p.size, p.size, 0});
    }
    return b;
}

void ParticleSystem::Render(RenderPass& pass) {
    if (_particles.empty()) return;
    DrawState state = drawState();
    MaterialPropertyBlock block;
    if (state.block) block = *state.block;
    Rect uv{0, 0, 1, 1};
    if (sprite) {
        // A main texture already set in the block wins over the sprite's, while the uv still comes
        // from the sprite.
        if (!block.HasProperty(ShaderProperty::MainTex))
            block.SetTexture(ShaderProperty::MainTex, sprite->texture());
        uv = sprite->uvRect();
    }
    state.block = &block;
    for (auto& p : _particles) {
        // The half-extent falls linearly to zero: size 0.2 at half its life gives 0.05.
        float h = p.size * 0.5f * (1 - p.age / p.lifetime);
        Vector2 c = pass.ToPixel(p.position);
        Vector2 e = pass.ToPixel(p.position + Vector3{h, h, 0}) - c;
        RasterVertex v[4] = {{{c.x - e.x, c.y - e.y}, {uv.xMin(), uv.yMin()}, startColor},
                             {{c.x + e.x, c.y - e.y}, {uv.xMax(), uv.yMin()}, startColor},
                             {{c.x + e.x, c.y + e.y}, {uv.xMax(), uv.yMax()}, startColor},
                             {{c.x - e.x, c.y + e.y}, {uv.xMin(), uv.yMax()}, startColor}};
        pass.DrawConvex(v, 4, state);
    }
}

}  // namespace Engine
