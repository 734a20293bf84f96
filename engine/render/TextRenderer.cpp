/*
 * Draws a text label as one quad textured with glyph coverage built on the CPU. Render works out
 * the pixel size from the transform, calls Rasterize when the cached raster no longer fits, and
 * places the quad on whole pixels or through the transform. Measure is a second, separately cached
 * layout at a fixed size, which gives bounds an ink box without a render pass. Setters that affect
 * the layout or its size go through Changed, which drops both caches; colour sits on the vertices
 * and leaves them alone.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderChanges.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {
constexpr int kMaxTextureSide = 4096;
// The size the ink box is measured at for culling; drawing uses the size on the target.
constexpr int kMeasurePixels = 128;

// Measure and Rasterize share these settings, so their layouts of a label differ in pixel size
// alone.
UI::TextSettings SettingsFor(int pixelSize, UI::TextAnchor alignment) {
    UI::TextSettings s;
    s.pixelSize = pixelSize;
    s.alignment = alignment;
    s.horizontalOverflow = UI::HorizontalWrapMode::Overflow;
    s.verticalOverflow = UI::VerticalWrapMode::Overflow;
    return s;
}
}  // namespace

// Only flags are set here; the layout work waits for the next Measure or Render, so several
// setters in a row cost one rebuild of each.
void TextRenderer::Changed() {
    _dirty = true;
    _measured = false;
    LookChanged();
    RenderChanges::Mark();
}

void TextRenderer::set_text(std::string value) {
    // Sanitised before the comparison because _text holds the sanitised form; setting the same
    // malformed string again then counts as no change.
    value = UI::Utf8::Sanitize(value);
    if (value == _text) return;
    _text = std::move(value);
    Changed();
}

void TextRenderer::set_font(UI::FontPtr f) {
    if (f == _font) return;
    _font = std::move(f);
    Changed();
}

void TextRenderer::set_characterSize(float size) {
    if (!std::isfinite(size) || size <= 0 || size == _characterSize) return;
    _characterSize = size;
    Changed();
}

void TextRenderer::set_alignment(UI::TextAnchor a) {
    if (a == _alignment) return;
    _alignment = a;
    Changed();
}

void TextRenderer::set_color(Color c) {
    if (c == _color) return;
    _color = c;
    LookChanged();
}

UI::Font* TextRenderer::ResolveFont() { return _font ? _font.get() : UI::Font::Default().get(); }

void TextRenderer::Measure() {
    if (_measured) return;
    // Set ahead of the early returns so that an empty result is cached as well.
    _measured = true;
    _localInk = {};
    UI::Font* font = ResolveFont();
    if (!font || _text.empty()) return;
    UI::TextLayout l = UI::LayoutText(*font, _text, SettingsFor(kMeasurePixels, _alignment));
    if (!l.hasInk()) return;
    // Converts measured pixels to local units: with characterSize 2, ink 64 pixels wide becomes 64
    // * 2 / 128 = 1 unit.
    const float k = _characterSize / float(kMeasurePixels);
    const float w = float(l.inkRight - l.inkLeft) * k, h = float(l.inkBottom - l.inkTop) * k;
    _localInk = {-w / 2, -h / 2, w, h};
}

Rect TextRenderer::localRect() {
    Measure();
    return _localInk;
}

Bounds TextRenderer::bounds() const {
    if (!gameObject()) return {};
    // Measuring reads the font's cache only; the label itself does not change.
    Rect r = const_cast<TextRenderer*>(this)->localRect();
    if (!(r.width > 0 && r.height > 0)) return {};
    return TransformRectBounds(transform()->localToWorldMatrix(), r);
}

void TextRenderer::Rasterize(UI::Font& font, int pixelSize) {
    // The cache key is stored before the layout, so a label without ink keeps a null texture and
    // is not laid out again on each draw.
    _dirty = false;
    _cachedFont = &font;
    _cachedPixelSize = pixelSize;
    ++_rasterCount;
    UI::TextLayout l = UI::LayoutText(font, _text, SettingsFor(pixelSize, _alignment));
    _texture.reset();
    if (!l.hasInk()) return;
    int tw = l.inkRight - l.inkLeft, th = l.inkBottom - l.inkTop;
    if (tw > kMaxTextureSide || th > kMaxTextureSide) {
        Log::Warning("[TextRenderer] " + name() + ": label of " + std::to_string(tw) + "x" +
                         std::to_string(th) + " pixels cut to " + std::to_string(kMaxTextureSide),
                     this);
        tw = std::min(tw, kMaxTextureSide), th = std::min(th, kMaxTextureSide);
    }
    auto tex = Texture::Create(tw, th, TextureFormat::Alpha8, "Text " + name());
    for (const UI::PlacedGlyph& pg : l.glyphs) {
        const UI::Glyph& g = *pg.glyph;
        // Glyph corner relative to the ink box's top left, counted downwards; the row is flipped
        // when written.
        int gx = pg.x + g.left - l.inkLeft, gy = pg.baseline - g.top - l.inkTop;
        for (int y = 0; y < g.height; ++y) {
            int ty = gy + y;
            // Needed when the texture was cut to the side limit: glyph rows and columns past the
            // edge are dropped instead of written outside the buffer.
            if (ty < 0 || ty >= th) continue;
            uint8_t* row = tex->row(th - 1 - ty);  // texture rows run bottom-up
            const uint8_t* src = g.coverage.data() + size_t(y) * size_t(g.width);
            for (int x = 0; x < g.width; ++x) {
                int tx = gx + x;
                // Taking the maximum keeps overlapping glyph boxes from erasing each other: a
                // coverage of 200 stays 200 under a neighbour's 0.
                if (tx >= 0 && tx < tw) row[tx] = std::max(row[tx], src[x]);
            }
        }
    }
    _inkWidth = tw;
    _inkHeight = th;
    _texture = std::move(tex);
}

void TextRenderer::Render(RenderPass& pass) {
    if (_text.empty() || _color.a <= 0) return;
    UI::Font* font = ResolveFont();
    if (!font) return;
    Matrix4x4 m = transform()->localToWorldMatrix();
    auto toPixel = [&](float x, float y) { return pass.ToPixel(m.MultiplyPoint3x4({x, y, 0})); };
    Vector2 o = toPixel(0, 0);
    Vector2 ex = toPixel(1, 0) - o, ey = toPixel(0, 1) - o;
    float scale = ey.Magnitude();  // target pixels per local unit, upward
    // Stops a collapsed or non-finite transform before lround, whose result would be unspecified
    // for such values.
    if (!std::isfinite(scale) || scale < 1e-4f || !std::isfinite(o.x) || !std::isfinite(o.y)) return;
    int pixelSize = std::clamp(int(std::lround(_characterSize * scale)), 1, 512);
    if (_dirty || font != _cachedFont || pixelSize != _cachedPixelSize) Rasterize(*font, pixelSize);
    if (!_texture) return;

    // Pixels per local unit the raster was made for (the size may have been clamped).
    const float k = float(pixelSize) / _characterSize;
    // Needs no rotation or mirroring, equal scale on both axes, and a raster whose k matches the
    // scale within a thousandth. Size 1 at scale 20 passes; at scale 20.4 the raster is made at 20
    // pixels and the label is drawn through the transform with bilinear filtering.
    bool upright = std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f && ex.x > 0 && ey.y > 0 &&
                   std::fabs(ex.x - scale) < 1e-3f * scale && std::fabs(k - scale) < 1e-3f * scale;
    FilterMode filter = upright ? FilterMode::Point : FilterMode::Bilinear;
    if (_texture->filterMode() != filter) _texture->set_filterMode(filter);

    DrawState state = drawState();
    MaterialPropertyBlock block;
    if (state.block) block = *state.block;
    if (!block.HasProperty(ShaderProperty::MainTex)) block.SetTexture(ShaderProperty::MainTex, _texture);
    state.block = &block;
    const float tw = float(_inkWidth), th = float(_inkHeight);
    RasterVertex v[4];
    if (upright) {
        // One texel a pixel on whole pixels: the raster's own sharpness.
        float x0 = std::round(o.x - tw / 2), y0 = std::round(o.y - th / 2);
        v[0] = {{x0, y0}, {0, 0}, _color};
        v[1] = {{x0 + tw, y0}, {1, 0}, _color};
        v[2] = {{x0 + tw, y0 + th}, {1, 1}, _color};
        v[3] = {{x0, y0 + th}, {0, 1}, _color};
    } else {
        // Dividing by k rather than by scale keeps the label's local size when pixelSize was
        // rounded or clamped: 100 texels at k = 50 span 2 units, so hx is 1.
        float hx = tw / k / 2, hy = th / k / 2;
        v[0] = {toPixel(-hx, -hy), {0, 0}, _color};
        v[1] = {toPixel(hx, -hy), {1, 0}, _color};
        v[2] = {toPixel(hx, hy), {1, 1}, _color};
        v[3] = {toPixel(-hx, hy), {0, 1}, _color};
    }
    pass.DrawConvex(v, 4, state);
}

}  // namespace Engine
