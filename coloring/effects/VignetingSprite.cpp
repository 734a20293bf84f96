/*
 * Recomputes the sprite's size from the camera's current values, and leaves it unchanged while
 * either reference is missing.
 */
#include "coloring/effects/VignetingSprite.h"

namespace Tavo::Fx::Sprites {

void VignetingSprite::Update() {
    auto* camera = vignetingCamera.get();
    auto* renderer = _spriteRenderer.get();
    if (!camera || !renderer) return;
    float size = camera->orthographicSize();
    renderer->set_size({2 * size * camera->aspect() + kMargin, 2 * size + kMargin});
}

}  // namespace Tavo::Fx::Sprites
