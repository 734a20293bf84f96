#pragma once
// Scrolls a sprite's texture inside its own rectangle: the offset advances by the world velocity
// over the sprite's own width every frame, wraps by 1, and feeds "_UVOffset" (x) of the
// renderer's own material (shader "Sprites/UVScroll"). A sprite of no width pauses the scroll,
// logged once. Designer fields: _worldVelocity, _offsetProperty.

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace Tavo::Fx::Sprites {

class SpriteUVScroll : public Engine::Component {
public:
    float _worldVelocity = 1;
    std::string _offsetProperty = "_UVOffset";

    float WorldVelocity() const { return _worldVelocity; }
    void set_WorldVelocity(float v) { _worldVelocity = v; }
    float texturePosition() const { return _texturePosition; }

    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::SpriteRenderer> _sprite;
    float _texturePosition = 0;
    int _offsetId = 0;
    bool _reportedNoWidth = false;
};

}  // namespace Tavo::Fx::Sprites
