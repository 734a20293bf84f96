#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/render/RenderChanges.h"
#include "engine/scene/Transform.h"

namespace Engine {

void SpriteRenderer::set_sprite(SpritePtr s) {
    _sprite = std::move(s);
    RenderChanges::Mark();
}
void SpriteRenderer::set_color(Color c) {
    if (c == _color) return;
    _color = c;
    RenderChanges::Mark();
}
void SpriteRenderer::set_flipX(bool f) {
    _flipX = f;
    RenderChanges::Mark();
}
void SpriteRenderer::set_flipY(bool f) {
    _flipY = f;
    RenderChanges::Mark();
}
void SpriteRenderer::set_drawMode(SpriteDrawMode m) {
    _drawMode = m;
    RenderChanges::Mark();
}
void SpriteRenderer::set_size(Vector2 s) {
    _size = s;
    RenderChanges::Mark();
}

Rect SpriteRenderer::localRect() const {
    if (!_sprite) return {};
    if (_drawMode == SpriteDrawMode::Tiled) {
        Vector2 p = _sprite->pivot();
        return {-p.x * _size.x, -p.y * _size.y, _size.x, _size.y};
    }
    return _sprite->localRect();
}

Bounds SpriteRenderer::bounds() const {
    if (!_sprite || !gameObject()) return {};
    return TransformRectBounds(transform()->localToWorldMatrix(), localRect());
}

namespace {
void DrawQuad(RenderPass& pass, const Matrix4x4& m, Rect r, Rect uv, bool flipX, bool flipY, Color c,
              const DrawState& state) {
    float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    if (flipX) x0 = -x0, x1 = -x1;
    if (flipY) y0 = -y0, y1 = -y1;
    auto px = [&](float x, float y) { return pass.ToPixel(m.MultiplyPoint3x4({x, y, 0})); };
    RasterVertex v[4] = {{px(x0, y0), {uv.xMin(), uv.yMin()}, c},
                         {px(x1, y0), {uv.xMax(), uv.yMin()}, c},
                         {px(x1, y1), {uv.xMax(), uv.yMax()}, c},
                         {px(x0, y1), {uv.xMin(), uv.yMax()}, c}};
    pass.DrawConvex(v, 4, state);
}
}  // namespace

void SpriteRenderer::Render(RenderPass& pass) {
    if (!_sprite) return;
    Matrix4x4 m = transform()->localToWorldMatrix();
    DrawState state = drawState();
    // The sprite's texture is the main texture unless the material or the block sets one.
    MaterialPropertyBlock spriteBlock;
    if (state.block) spriteBlock = *state.block;
    if (!spriteBlock.HasProperty(ShaderProperty::MainTex)) spriteBlock.SetTexture(ShaderProperty::MainTex, _sprite->texture());
    state.block = &spriteBlock;
    Rect uv = _sprite->uvRect();
    if (_drawMode == SpriteDrawMode::Simple) {
        DrawQuad(pass, m, _sprite->localRect(), uv, _flipX, _flipY, _color, state);
        return;
    }
    Rect area = localRect();
    Vector2 tile = _sprite->size();
    if (!(tile.x > 0 && tile.y > 0) || !(area.width > 0 && area.height > 0)) return;
    // Bounded so a tiny sprite over a huge area cannot stall the frame.
    int nx = int(std::min(4096.0f, std::ceil(area.width / tile.x))), ny = int(std::min(4096.0f, std::ceil(area.height / tile.y)));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            float x = area.x + float(i) * tile.x, y = area.y + float(j) * tile.y;
            float w = std::min(tile.x, area.xMax() - x), h = std::min(tile.y, area.yMax() - y);
            Rect tuv{uv.x, uv.y, uv.width * (w / tile.x), uv.height * (h / tile.y)};
            DrawQuad(pass, m, {x, y, w, h}, tuv, _flipX, _flipY, _color, state);
        }
}

}  // namespace Engine
