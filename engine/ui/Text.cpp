/*
 * Turns a string into a coverage texture and draws it as a quad, reusing the texture until
 * something that shapes it changes. Setters only set _dirty and mark a redraw; Draw measures the
 * scale on the target and calls Rasterize when _dirty is set or the font, pixel size or box size
 * differs from the cached one. Rasterize stores the texture with its ink offset, which Draw needs
 * to place the quad. Draw also leaves its scale in _drawScale for CaretRect.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderChanges.h"
#include "engine/render/RenderPass.h"
#include "engine/ui/Utf8.h"

namespace Engine::UI {

namespace {
constexpr int kMaxTextureSide = 8192;
}

// Several setters between two draws cost one raster, as the work waits for the next Draw.
void Text::Changed() {
    _dirty = true;
    RenderChanges::Mark();
}

void Text::set_text(std::string value) {
    // Sanitized before the comparison, so the same malformed input set twice counts as no change.
    value = Utf8::Sanitize(value);
    if (value == _text) return;
    _text = std::move(value);
    Changed();
}
void Text::set_font(FontPtr f) {
    if (f == _font) return;
    _font = std::move(f);
    Changed();
}
void Text::set_fontSize(int size) {
    size = std::clamp(size, 1, 512);
    if (size == _fontSize) return;
    _fontSize = size;
    Changed();
}
void Text::set_alignment(TextAnchor a) {
    if (a == _alignment) return;
    _alignment = a;
    Changed();
}
void Text::set_horizontalOverflow(HorizontalWrapMode m) {
    if (m == _horizontal) return;
    _horizontal = m;
    Changed();
}
void Text::set_verticalOverflow(VerticalWrapMode m) {
    if (m == _vertical) return;
    _vertical = m;
    Changed();
}
void Text::set_lineSpacing(float s) {
    // A NaN never equals itself, so storing one would mark a change on every call; it becomes 1,
    // and negatives become 0.
    s = std::isfinite(s) ? std::max(0.0f, s) : 1.0f;
    if (s == _lineSpacing) return;
    _lineSpacing = s;
    Changed();
}

void Text::set_resizeTextForBestFit(bool on) {
    if (on == _bestFit) return;
    _bestFit = on;
    Changed();
}

void Text::set_resizeTextMinSize(int size) {
    size = std::max(1, size);
    if (size == _minSize) return;
    _minSize = size;
    Changed();
}

Font* Text::ResolveFont() { return _font ? _font.get() : Font::Default().get(); }

namespace {
TextSettings SettingsFor(const Text& t, float scale, Rect r) {
    TextSettings s;
    s.pixelSize = std::max(1, int(std::lround(float(t.fontSize()) * scale)));
    s.width = int(std::lround(r.width * scale));
    s.height = int(std::lround(r.height * scale));
    s.alignment = t.alignment();
    s.horizontalOverflow = t.horizontalOverflow();
    s.verticalOverflow = t.verticalOverflow();
    s.lineSpacing = t.lineSpacing();
    s.bestFit = t.resizeTextForBestFit();
    s.minPixelSize = std::max(1, int(std::lround(float(t.resizeTextMinSize()) * scale)));
    return s;
}
}  // namespace

TextLayout Text::Layout() {
    Font* font = ResolveFont();
    auto* rt = rectTransform();
    if (!font || !rt) return {};
    return LayoutText(*font, _text, SettingsFor(*this, 1, rt->rect()));
}

void Text::CaretRect(size_t index, Vector2& bottom, float& height) {
    auto* rt = rectTransform();
    Font* font = ResolveFont();
    Rect r = rt ? rt->rect() : Rect{};
    if (!font) {
        bottom = {r.x, r.yMax() - float(_fontSize)};
        height = float(_fontSize);
        return;
    }
    // At the scale of the last draw, so the caret meets the glyphs as shown.
    float k = _drawScale;
    TextLayout l = LayoutText(*font, _text, SettingsFor(*this, k, r));
    CaretStop c = l.CaretAt(index);
    // Layout counts pixels down from the box top, while local space counts units up: with k 2,
    // baseline 30 and descender 6, the caret's foot is 18 units below the top.
    bottom = {r.x + float(c.x) / k, r.yMax() - float(c.baseline + l.metrics.descender) / k};
    height = float(l.metrics.ascender + l.metrics.descender) / k;
}

void Text::Rasterize(Font& font, int pixelSize, int minPixelSize, int width, int height) {
    // The cache keys are noted before the early return below, so text without ink is not laid out
    // again on each draw.
    _dirty = false;
    _cachedFont = &font;
    _cachedPixelSize = pixelSize;
    _cachedWidth = width;
    _cachedHeight = height;
    ++_rasterCount;
    TextSettings s;
    s.pixelSize = pixelSize;
    s.width = width;
    s.height = height;
    s.alignment = _alignment;
    s.horizontalOverflow = _horizontal;
    s.verticalOverflow = _vertical;
    s.lineSpacing = _lineSpacing;
    s.bestFit = _bestFit;
    s.minPixelSize = minPixelSize;
    TextLayout l = LayoutText(font, _text, s);
    if (!l.hasInk()) {
        _texture.reset();
        return;
    }
    int tw = l.inkRight - l.inkLeft, th = l.inkBottom - l.inkTop;
    if (tw > kMaxTextureSide || th > kMaxTextureSide) {
        Log::Warning("[Text] " + name() + ": label of " + std::to_string(tw) + "x" + std::to_string(th) +
                         " pixels cut to " + std::to_string(kMaxTextureSide),
                     this);
        // An oversized label loses its right and bottom parts, since the ink offset still marks
        // its top left.
        tw = std::min(tw, kMaxTextureSide), th = std::min(th, kMaxTextureSide);
    }
    _inkLeft = l.inkLeft;
    _inkTop = l.inkTop;
    auto tex = Texture::Create(tw, th, TextureFormat::Alpha8, "Text " + name());
    for (const PlacedGlyph& pg : l.glyphs) {
        const Glyph& g = *pg.glyph;
        // A baseline of 20, a glyph top of 14 and an ink top of 4 put the glyph's first row 2
        // below the texture's top.
        int gx = pg.x + g.left - _inkLeft, gy = pg.baseline - g.top - _inkTop;
        for (int y = 0; y < g.height; ++y) {
            int ty = gy + y;
            if (ty < 0 || ty >= th) continue;
            uint8_t* row = tex->row(th - 1 - ty);  // texture rows run bottom-up
            const uint8_t* src = g.coverage.data() + size_t(y) * size_t(g.width);
            for (int x = 0; x < g.width; ++x) {
                int tx = gx + x;
                // The larger coverage wins where glyph boxes overlap, so an empty corner cannot
                // erase a neighbour's ink.
                if (tx >= 0 && tx < tw) row[tx] = std::max(row[tx], src[x]);
            }
        }
    }
    _texture = std::move(tex);
}

void Text::Draw(RenderPass& pass, float alpha, const RectInt* clip) {
    auto* rt = rectTransform();
    if (!rt || _text.empty()) return;
    Font* font = ResolveFont();
    if (!font) return;
    Rect r = rt->rect();
    Matrix4x4 m = rt->localToWorldMatrix();
    auto toPixel = [&](float x, float y) { return pass.ToPixel(m.MultiplyPoint3x4({x, y, 0})); };
    // The box's top-left corner and one local unit right and down, on the target.
    Vector2 o = toPixel(r.x, r.yMax());
    Vector2 ex = toPixel(r.x + 1, r.yMax()) - o, ey = toPixel(r.x, r.yMax() - 1) - o;
    float scale = ey.Magnitude();
    if (!std::isfinite(scale) || scale < 1e-4f || !std::isfinite(o.x) || !std::isfinite(o.y)) return;
    // Recorded even when the text turns out to have no ink, so a caret among spaces still gets the
    // current scale.
    _drawScale = scale;
    TextSettings s = SettingsFor(*this, scale, r);
    if (_dirty || font != _cachedFont || s.pixelSize != _cachedPixelSize || s.width != _cachedWidth ||
        s.height != _cachedHeight)
        Rasterize(*font, s.pixelSize, s.minPixelSize, s.width, s.height);
    if (!_texture) return;

    // True only for unrotated, unmirrored text scaled alike on both axes; texels then match pixels
    // one to one and need no blending.
    bool upright = std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f && ex.x > 0 && ey.y < 0 &&
                   std::fabs(ex.x - scale) < 1e-3f * scale;
    FilterMode filter = upright ? FilterMode::Point : FilterMode::Bilinear;
    if (_texture->filterMode() != filter) _texture->set_filterMode(filter);
    MaterialPropertyBlock block;
    DrawState state = StateFor(clip, block, &_texture);
    Color col = DrawColor(alpha);
    int tw = _texture->width(), th = _texture->height();
    RasterVertex v[4];
    if (upright) {
        // One texel a pixel on whole pixels: the raster's own sharpness.
        float x0 = std::round(o.x) + float(_inkLeft), yTop = std::round(o.y) - float(_inkTop);
        v[0] = {{x0, yTop - float(th)}, {0, 0}, col};
        v[1] = {{x0 + float(tw), yTop - float(th)}, {1, 0}, col};
        v[2] = {{x0 + float(tw), yTop}, {1, 1}, col};
        v[3] = {{x0, yTop}, {0, 1}, col};
    } else {
        // Ink offsets are in pixels, so they go back to local units first: 6 at scale 2 is 3
        // units. toPixel then applies the rotation or stretch.
        float lx0 = r.x + float(_inkLeft) / scale, lx1 = r.x + float(_inkLeft + tw) / scale;
        float ly1 = r.yMax() - float(_inkTop) / scale, ly0 = r.yMax() - float(_inkTop + th) / scale;
        v[0] = {toPixel(lx0, ly0), {0, 0}, col};
        v[1] = {toPixel(lx1, ly0), {1, 0}, col};
        v[2] = {toPixel(lx1, ly1), {1, 1}, col};
        v[3] = {toPixel(lx0, ly1), {0, 1}, col};
    }
    pass.DrawConvex(v, 4, state);
}

}  // namespace Engine::UI
