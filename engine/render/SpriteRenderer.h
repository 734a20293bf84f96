#pragma once
// Draws a sprite on its object's transform: tinted by `color`, mirrored around the pivot by
// flipX/flipY, and either at the sprite's own size (simple) or tiled over `size` world units
// (tiled: whole tiles from the area's lower-left corner, the last ones cut at the far edges), or
// nine-sliced over `size` (sliced: the sprite's borders keep their size, the middle stretches).

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

enum class SpriteDrawMode { Simple, Tiled, Sliced };

class SpriteRenderer : public Renderer {
public:
    const SpritePtr& sprite() const { return _sprite; }
    void set_sprite(SpritePtr s);
    Color color() const { return _color; }
    void set_color(Color c);
    bool flipX() const { return _flipX; }
    void set_flipX(bool f);
    bool flipY() const { return _flipY; }
    void set_flipY(bool f);
    SpriteDrawMode drawMode() const { return _drawMode; }
    void set_drawMode(SpriteDrawMode m);
    // The tiled area in local units.
    Vector2 size() const { return _size; }
    void set_size(Vector2 s);

    // The drawn rectangle in local units.
    Rect localRect() const;
    Bounds bounds() const override;
    void Render(RenderPass& pass) override;

private:
    SpritePtr _sprite;
    Color _color = Color::white();
    bool _flipX = false, _flipY = false;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vector2 _size{1, 1};
};

}  // namespace Engine
