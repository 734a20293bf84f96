/*
 * Draws a sprite as textured quads that share one matrix, colour and draw state. Render puts the
 * sprite's texture in a local property block, then takes one of three paths by draw mode: a single
 * quad, a grid of up to nine, or repeated tiles. Every path ends in DrawQuad, which mirrors the
 * piece, maps it to target pixels and submits it. The sliced and tiled paths cut up the area that
 * localRect returns.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace Engine {

void SpriteRenderer::set_sprite(SpritePtr s) {
    _sprite = std::move(s);
    LookChanged();
}
void SpriteRenderer::set_color(Color c) {
    if (c == _color) return;
    _color = c;
    LookChanged();
}
void SpriteRenderer::set_flipX(bool f) {
    _flipX = f;
    LookChanged();
}
void SpriteRenderer::set_flipY(bool f) {
    _flipY = f;
    LookChanged();
}
void SpriteRenderer::set_drawMode(SpriteDrawMode m) {
    _drawMode = m;
    LookChanged();
}
void SpriteRenderer::set_size(Vector2 s) {
    _size = s;
    LookChanged();
}

// Outside Simple mode `size` replaces the sprite's own rectangle and the pivot acts as a fraction
// of it: pivot (0.5, 0) with size (4, 2) covers x from -2 to 2 and y from 0 to 2.
Rect SpriteRenderer::localRect() const {
    if (!_sprite) return {};
    if (_drawMode != SpriteDrawMode::Simple) {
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
    // Negating positions while the uvs stay with their corners mirrors the piece around the local
    // origin. Slices and tiles also change sides this way, so the whole picture flips: a tile from
    // 1 to 2 lands from -1 to -2.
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
    // Copied before the texture is added, so the block that drawState handed over is not altered.
    // The local copy has to outlive the DrawQuad calls that use it.
    if (state.block) spriteBlock = *state.block;
    if (!spriteBlock.HasProperty(ShaderProperty::MainTex))
        spriteBlock.SetTexture(ShaderProperty::MainTex, _sprite->texture());
    state.block = &spriteBlock;
    Rect uv = _sprite->uvRect();
    if (_drawMode == SpriteDrawMode::Simple) {
        DrawQuad(pass, m, _sprite->localRect(), uv, _flipX, _flipY, _color, state);
        return;
    }
    Rect area = localRect();
    if (_drawMode == SpriteDrawMode::Sliced) {
        // Written as a negated test so that NaN sizes return here too.
        if (!(area.width > 0 && area.height > 0)) return;
        // Borders in local units, shrunk evenly when the area is smaller than both together.
        Vector4 b = _sprite->border();
        float ppu = _sprite->pixelsPerUnit();
        float l = b.x / ppu, r = b.z / ppu, bottom = b.y / ppu, top = b.w / ppu;
        // The division happens only when the borders exceed a positive width, so the divisor is
        // not zero. With l = r = 1 and width 1.5, fx is 0.75 and the middle column vanishes.
        float fx = l + r > area.width ? area.width / (l + r) : 1,
              fy = bottom + top > area.height ? area.height / (bottom + top) : 1;
        float xs[4] = {area.xMin(), area.xMin() + l * fx, area.xMax() - r * fx, area.xMax()};
        float ys[4] = {area.yMin(), area.yMin() + bottom * fy, area.yMax() - top * fy, area.yMax()};
        float tw = _sprite->rect().width, th = _sprite->rect().height;
        // The uv cuts use the full border even when its drawn width was shrunk, so a squeezed
        // border still shows all its texels. A border of 8 on a sprite 32 wide cuts off a quarter
        // of the uv width.
        float us[4] = {uv.xMin(), uv.xMin() + uv.width * (b.x / tw), uv.xMax() - uv.width * (b.z / tw),
                       uv.xMax()};
        float vs[4] = {uv.yMin(), uv.yMin() + uv.height * (b.y / th), uv.yMax() - uv.height * (b.w / th),
                       uv.yMax()};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Skips cells without area, as left by a zero border or a squeezed-out middle.
                if (!(xs[i + 1] > xs[i] && ys[j + 1] > ys[j])) continue;
                DrawQuad(pass, m, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                         {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, _flipX, _flipY, _color, state);
            }
        return;
    }
    Vector2 tile = _sprite->size();
    if (!(tile.x > 0 && tile.y > 0) || !(area.width > 0 && area.height > 0)) return;
    // Bounded so a tiny sprite over a huge area cannot stall the frame.
    int nx = int(std::min(4096.0f, std::ceil(area.width / tile.x))),
        ny = int(std::min(4096.0f, std::ceil(area.height / tile.y)));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            float x = area.x + float(i) * tile.x, y = area.y + float(j) * tile.y;
            // The last column and row take what remains of the area, and the uvs shrink by the
            // same ratio to keep the texel scale. A tile of 2 over a width of 5 gives three
            // columns, the last 1 wide with half the uv width.
            float w = std::min(tile.x, area.xMax() - x), h = std::min(tile.y, area.yMax() - y);
            Rect tuv{uv.x, uv.y, uv.width * (w / tile.x), uv.height * (h / tile.y)};
            DrawQuad(pass, m, {x, y, w, h}, tuv, _flipX, _flipY, _color, state);
        }
}

}  // namespace Engine
