#pragma once
// Keeps a vignette sprite covering its camera's view, with a small margin: its size becomes
// (2 x orthographic size x aspect + 0.1, 2 x orthographic size + 0.1) every frame.
// Designer field: vignetingCamera. The sprite renderer draws in tiled mode at that size.

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Fx::Sprites {

class VignetingSprite : public Engine::Component {
public:
    static constexpr float kMargin = 0.1f;
    Engine::Ref<Engine::Camera> vignetingCamera;

    void Awake() override { _spriteRenderer = GetComponent<Engine::SpriteRenderer>(); }
    void Update() override;

private:
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
};

}  // namespace Tavo::Fx::Sprites
