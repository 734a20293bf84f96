#pragma once
// A sprite mask: the pixels where its sprite's alpha is above `alphaCutoff` form the mask of the
// camera render; renderers set to visible inside (or outside) the mask draw only there. All
// active masks a camera sees apply to that whole render. The mask itself is not drawn.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

class SpriteMask : public Renderer {
public:
    const SpritePtr& sprite() const { return _sprite; }
    void set_sprite(SpritePtr s);
    float alphaCutoff() const { return _alphaCutoff; }
    void set_alphaCutoff(float a);

    Bounds bounds() const override;
    void Render(RenderPass& pass) override;
    bool isMask() const override { return true; }

private:
    SpritePtr _sprite;
    float _alphaCutoff = 0.2f;
};

}  // namespace Engine
