/*
 * Builds a row of inactive firework objects, each with a star burst on itself and a paler, slower
 * sparkle burst on a child, so that activating the object sets off both. The caller gets them in
 * order from left to right and decides when each one shows. Colour, place and random seed follow
 * from the index, so equal arguments give an equal layout.
 */
#include "shell/ui/effects/Celebration.h"

#include <algorithm>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::UI::Effects {

namespace {
using namespace Engine;

const Color kColors[] = {{1, 0.35f, 0.35f, 1}, {1, 0.82f, 0.2f, 1},  {0.35f, 0.65f, 1, 1},
                         {0.5f, 0.9f, 0.35f, 1}, {0.95f, 0.45f, 0.85f, 1}, {1, 0.6f, 0.2f, 1},
                         {0.45f, 0.85f, 0.95f, 1}};
constexpr int kBurstSortingOrder = 60;  // above the picture, under the UI canvas

// A burst lasting `emitSeconds` at `rate` particles a second: a quick burst, not a stream.
ParticleSystem* Burst(GameObject* go, SpritePtr sprite, Color color, float rate, float emitSeconds, float speed,
                      float size, float lifetime, float gravity, uint64_t seed) {
    // A burst emits about rate * emitSeconds particles: 260 * 0.15 = 39 stars and 160 * 0.25 = 40
    // sparkles, well under the limit of 200.
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->sprite = std::move(sprite);
    ps->startColor = color;
    ps->rateOverTime = rate;
    ps->duration = emitSeconds;
    ps->loop = false;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = lifetime;
    ps->gravityModifier = gravity;
    ps->shapeRadius = 0.15f;
    ps->maxParticles = 200;
    ps->set_sortingOrder(kBurstSortingOrder);
    ps->SetRandomSeed(seed);
    return ps;
}
}  // namespace

std::vector<GameObject*> BuildCelebration(int count, float halfWidth, float halfHeight) {
    count = std::max(1, count);
    auto star = Sprite::Create(Utils::UiBuild::Star(64, 5, 0.45f), 64);
    auto sparkle = Sprite::Create(Utils::UiBuild::Star(48, 4, 0.28f), 48);
    std::vector<GameObject*> bursts;
    for (int i = 0; i < count; ++i) {
        // Across the screen left to right, high and low in turn, away from the very edges.
        float t = count == 1 ? 0.5f : float(i) / float(count - 1);
        // Maps t from 0..1 to -1..1 and keeps 78% of the half width: 8.5 gives -6.63 to 6.63. A
        // single burst has t = 0.5 and lands at x = 0, without a division by zero.
        float x = (t * 2 - 1) * halfWidth * 0.78f;
        // The heights repeat every six bursts, as fractions of halfHeight: 0.45, -0.05, 0.65,
        // -0.05, 0.45, 0.15.
        float y = (i % 2 ? -0.05f : 0.45f) * halfHeight + (i % 3 == 2 ? 0.2f * halfHeight : 0);
        auto* go = GameObject::Create("Firework" + std::to_string(i));
        go->transform()->set_position({x, y, -1});
        // The colours wrap around, so with seven of them burst 7 has the colour of burst 0 again.
        Color color = kColors[size_t(i) % std::size(kColors)];
        // The seeds 101 + i here and 301 + i below stay distinct for up to 200 bursts.
        Burst(go, star, color, 260, 0.15f, 4.4f, 0.6f, 1.5f, 2.4f, 101 + uint64_t(i));
        auto* trail = GameObject::Create("Sparkles", go->transform());
        Color light = Color::Lerp(color, Color::white(), 0.55f);
        Burst(trail, sparkle, light, 160, 0.25f, 2.4f, 0.32f, 2.0f, 1.2f, 301 + uint64_t(i));
        go->SetActive(false);
        bursts.push_back(go);
    }
    return bursts;
}

}  // namespace Pigmo::UI::Effects
