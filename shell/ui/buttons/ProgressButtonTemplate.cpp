/*
 * Assembles a progress button in code from drawn discs and a tick, added under one frame object
 * together with a particle object. The frame's object carries the button, the pulsation and the
 * ProgressButton together, because ProgressButton looks for the other two on its own object. The
 * fill and the particles are handed over through its fields at the end.
 */
#include "shell/ui/buttons/ProgressButtonTemplate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Selectable.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::UI::Buttons {

using namespace Engine;
using namespace Pigmo::Utils::UiBuild;

namespace {
// A white tick of two rounded strokes, for tinting.
TexturePtr Tick(int size, float thickness) {
    auto t = Texture::Create(size, size, TextureFormat::RGBA32, "Tick");
    // The points are fractions of the size, so the shape scales with it: at 100 pixels the strokes
    // run from (22, 52) to (42, 30) and on to (78, 72).
    const Vector2 a{size * 0.22f, size * 0.52f}, b{size * 0.42f, size * 0.3f}, c{size * 0.78f, size * 0.72f};
    // Distance from p to the stroke between s and e. h is the projection of p onto the stroke,
    // clamped to 0..1, so past an end the distance is measured to that end, which makes the caps
    // round. The ends must differ, or the division is by zero.
    auto segment = [](Vector2 p, Vector2 s, Vector2 e) {
        Vector2 v{e.x - s.x, e.y - s.y};
        float h = std::clamp(((p.x - s.x) * v.x + (p.y - s.y) * v.y) / (v.x * v.x + v.y * v.y), 0.0f, 1.0f);
        return std::hypot(p.x - s.x - h * v.x, p.y - s.y - h * v.y);
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vector2 p{x + 0.5f, y + 0.5f};
            float d = std::min(segment(p, a, b), segment(p, b, c)) - thickness * 0.5f;
            // d is negative inside the stroke. The alpha falls over one pixel around the edge:
            // opaque at d = -0.5, clear at 0.5, and at 0 it is 0.5 * 255 + 0.5 = 128.
            t->SetPixel32(x, y, {255, 255, 255, uint8_t(std::clamp(0.5f - d, 0.0f, 1.0f) * 255 + 0.5f)});
        }
    t->Apply();
    return t;
}
}  // namespace

ProgressButton* BuildProgressButton(Transform* parent, Vector2 position, float size) {
    int px = int(size);
    auto* frame =
        AddImage("ProgressButton", parent, position, {size, size}, Color(1, 1, 1, 1), SpriteOf(Disc(px)));
    auto* go = frame->gameObject();
    auto* button = go->AddComponent<Engine::UI::Button>();
    button->targetGraphic = frame;

    AddImage("Back", frame->transform(), {0, 0}, {size * 0.86f, size * 0.86f}, Color(0.86f, 0.88f, 0.95f, 1),
             SpriteOf(Disc(px)))
        ->raycastTarget = false;
    auto* fill = AddImage("Fill", frame->transform(), {0, 0}, {size * 0.86f, size * 0.86f},
                          Color(1, 0.78f, 0.2f, 1), SpriteOf(Disc(px)));
    // A radial fill shows just the fillAmount share of the disc, the value that ProgressButton
    // tweens.
    fill->set_type(Engine::UI::ImageType::Filled);
    fill->set_fillMethod(Engine::UI::FillMethod::Radial360);
    // The inner images ignore taps, which leaves the frame to catch them for the button.
    fill->raycastTarget = false;
    AddImage("Tick", frame->transform(), {0, 0}, {size * 0.6f, size * 0.6f}, Color::white(),
             SpriteOf(Tick(int(size * 0.6f), size * 0.09f)))
        ->raycastTarget = false;

    auto* particlesObject = GameObject::Create("Particles", frame->transform());
    auto* particles = particlesObject->AddComponent<ParticleSystem>();
    // Without looping, one run emits for 0.6 seconds at 40 a second, about 24 dots.
    particles->loop = false;
    particles->duration = 0.6f;
    particles->rateOverTime = 40;
    particles->startSpeed = 3;
    particles->startSize = 0.15f;
    particles->startLifetime = 0.8f;
    particles->startColor = Color(1, 0.85f, 0.3f, 1);
    particles->sprite = SpriteOf(Disc(32));

    auto* pulsation = go->AddComponent<Animations::Pulsation>();
    pulsation->target = go->transform();
    auto* progress = go->AddComponent<ProgressButton>();
    progress->_fillImage = fill;
    progress->_particleEffect = particlesObject;
    return progress;
}

}  // namespace Pigmo::UI::Buttons
