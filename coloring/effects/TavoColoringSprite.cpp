/*
 * Shows an indexed picture through a palette texture and colors an area when it is tapped. The
 * picture texture never changes after Show: a tap is turned into a world point, then a local
 * point, then an area, and only that area's alpha in the palette is raised. Awake must find a
 * renderer and a picture first; otherwise no palette exists and taps do nothing.
 */
#include "coloring/effects/TavoColoringSprite.h"

#include <cmath>

#include "coloring/effects/EffectKernels.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Fx::Sprites::Coloring {

void TavoColoringSprite::Awake() {
    RegisterEffectKernels();
    // Taps reach colliders through the app's event system, made on first use.
    if (auto* app = Engine::App::TryCurrent()) Engine::UI::EventSystem::Of(*app);
    _renderer = GetComponent<Engine::SpriteRenderer>();
    if (!_renderer) {
        Engine::Log::Error("[TavoColoringSprite] " + name() + ": no sprite renderer on the object", this);
        return;
    }
    if (!_coloring) {
        Engine::Log::Error("[TavoColoringSprite] " + name() + ": no picture is set", this);
        return;
    }
    Show();
}

void TavoColoringSprite::Show() {
    _palette = _coloring->CreatePalette();
    // Must come before the first tap, as it hides every area except color 0.
    _palette->Clear();
    // Null when the pixels don't match the size; the renderer then gets no sprite.
    _sprite = _coloring->CreateCreateIndexedSprite();
    _renderer->set_sprite(_sprite);
    if (auto& material = _renderer->sharedMaterial()) material->SetTexture("_Palette", _palette->texture());
}

// Runs before the pointers are reset, since they identify which records to remove.
void TavoColoringSprite::ReleaseCreated() {
    if (!_coloring) return;
    if (_palette) _coloring->Release(_palette->texture());
    if (_sprite) {
        _coloring->Release(_sprite->texture());
        _coloring->Release(_sprite);
    }
}

void TavoColoringSprite::OnDestroy() {
    ReleaseCreated();
    _palette.reset();
    _sprite.reset();
}

// Meets the plane z = 0: from z -10 with direction z 1, t is 10. A ray almost parallel to the
// plane returns its origin instead of dividing by nearly zero.
Engine::Vector2 TavoColoringSprite::Raycast(const Engine::Camera& mainCamera,
                                            Engine::Vector3 screenPosition) {
    Engine::Ray ray = mainCamera.ScreenPointToRay(screenPosition);
    if (std::abs(ray.direction.z) < 1e-6f) return {ray.origin.x, ray.origin.y};
    float t = -ray.origin.z / ray.direction.z;
    auto p = ray.GetPoint(t);
    return {p.x, p.y};
}

bool TavoColoringSprite::RevealAt(Engine::Vector2 screenPosition) {
    auto* camera = Engine::Camera::main();
    if (!camera || !_coloring || !_palette) return false;
    auto world = Raycast(*camera, {screenPosition.x, screenPosition.y, 0});
    auto local = transform()->InverseTransformPoint({world.x, world.y, 0});
    const TavoColoringArea* area = _coloring->GetArea(local);
    if (!area) return false;
    // Tapping a revealed area again sets the same alpha and still returns true.
    _palette->SetAlpha(area->id(), 255);
    return true;
}

void TavoColoringSprite::OnPointerClick(Engine::UI::PointerEventData& data) { RevealAt(data.position); }

// Skips Clear, so the areas show in their own colors at once.
void TavoColoringSprite::Preview() {
    if (!_renderer || !_coloring) return;
    _palette = _coloring->CreatePalette();
    _sprite = _coloring->CreateCreateIndexedSprite();
    _renderer->set_sprite(_sprite);
    if (auto& material = _renderer->sharedMaterial()) material->SetTexture("_Palette", _palette->texture());
}

void TavoColoringSprite::ClearPreview() {
    if (_renderer) _renderer->set_sprite(nullptr);
    // Drops the records of this picture for every holder, not just this sprite's.
    if (_coloring) _coloring->DestroyCreatedAssetsImmediate();
    _palette.reset();
    _sprite.reset();
}

}  // namespace Tavo::Fx::Sprites::Coloring
