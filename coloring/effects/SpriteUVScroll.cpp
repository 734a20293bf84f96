/*
 * Turns a speed in world units into a texture offset that grows each frame and is handed to the
 * renderer's own material. The width is read every frame, so swapping the sprite changes the rate
 * without a jump in the offset.
 */
#include "coloring/effects/SpriteUVScroll.h"

#include <cmath>

#include "coloring/effects/BackgroundHorizontalScroll.h"
#include "coloring/effects/EffectKernels.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace Tavo::Fx::Sprites {

void SpriteUVScroll::Awake() {
    RegisterEffectKernels();
    _offsetId = Engine::PropertyId(_offsetProperty);
    _sprite = GetComponent<Engine::SpriteRenderer>();
}

void SpriteUVScroll::Update() {
    auto* renderer = _sprite.get();
    if (!renderer) return;
    float width = renderer->sprite() ? renderer->sprite()->size().x : 0;
    if (!(width > 0) || !std::isfinite(width)) {
        if (!_reportedNoWidth) {
            _reportedNoWidth = true;
            Engine::Log::Error("[SpriteUVScroll] " + name() + ": the sprite has no width; the scroll waits",
                               this);
        }
        return;
    }
    // Example: velocity 1 on a sprite 4 units wide moves the offset by 0.125 in half a second.
    _texturePosition =
        Repeat01(_texturePosition + _worldVelocity / width * Engine::App::Current().time().deltaTime);
    renderer->material()->SetVector(_offsetId, {_texturePosition, 0, 0, 0});
}

}  // namespace Tavo::Fx::Sprites
