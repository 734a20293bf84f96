/*
 * Turns a sprite into mask geometry: Render carries the corners of the sprite's rectangle through
 * the object's matrix to target pixels and hands them to the pass with the texture and the cutoff.
 */
#include "engine/render/SpriteMask.h"

#include "engine/render/RenderChanges.h"
#include "engine/scene/Transform.h"

namespace Engine {

void SpriteMask::set_sprite(SpritePtr s) {
    _sprite = std::move(s);
    RenderChanges::Mark();
}
void SpriteMask::set_alphaCutoff(float a) {
    _alphaCutoff = a;
    RenderChanges::Mark();
}

Bounds SpriteMask::bounds() const {
    if (!_sprite) return {};
    return TransformRectBounds(transform()->localToWorldMatrix(), _sprite->localRect());
}

void SpriteMask::Render(RenderPass& pass) {
    if (!_sprite) return;
    Matrix4x4 m = transform()->localToWorldMatrix();
    Rect r = _sprite->localRect(), uv = _sprite->uvRect();
    auto px = [&](float x, float y) { return pass.ToPixel(m.MultiplyPoint3x4({x, y, 0})); };
    // Corners run around the rectangle from the lower left, each paired with the uv of the same
    // corner, so the texture is not turned.
    RasterVertex v[4] = {{px(r.xMin(), r.yMin()), {uv.xMin(), uv.yMin()}},
                         {px(r.xMax(), r.yMin()), {uv.xMax(), uv.yMin()}},
                         {px(r.xMax(), r.yMax()), {uv.xMax(), uv.yMax()}},
                         {px(r.xMin(), r.yMax()), {uv.xMin(), uv.yMax()}}};
    pass.AddMask(v, 4, _sprite->texture().get(), {1, 1}, {}, _alphaCutoff);
}

}  // namespace Engine
