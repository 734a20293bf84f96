/*
 * Reads the height band from the shared material but writes the result into the sprite's own
 * color, so sprites with one material can carry different heights.
 */
#include "coloring/effects/GrassSpritesPackH.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Fx::Sprites {

void GrassSpritesPackH::Apply() {
    for (auto* sprite : gameObject()->GetComponentsInChildren<Engine::SpriteRenderer>(false)) {
        auto& material = sprite->sharedMaterial();
        if (!material || !material->HasProperty(_heightMin) || !material->HasProperty(_heightMax)) continue;
        float min = material->GetFloat(_heightMin), max = material->GetFloat(_heightMax);
        auto c = sprite->color();
        // Height is world y: in a band from 2 to 6, y 5 gives 0.75.
        c.b = (sprite->transform()->position().y - min) / (max - min);
        sprite->set_color(c);
    }
}

}  // namespace Tavo::Fx::Sprites
