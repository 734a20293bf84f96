/*
 * Paints a span by taking colour from one texture and alpha from another. BeginDraw must run
 * first: it resolves the alpha texture and effect colour into pass state and leaves a pointer in
 * ctx.user, which DrawSpan reads back for each span. DrawSpan samples alpha first and does the
 * colour work only where it is non-zero.
 */
#include "engine/render/PaintWearingKernel.h"

#include <algorithm>

#include "engine/render/RenderPass.h"

namespace Engine {

namespace {
struct WearingDraw {
    const Texture* alpha = nullptr;
    uint32_t effectA = 0;
    Color32 effect;
};
char kWearingKey;

// The page's alpha alone, bilinear between texel centres as Sample is (point when the page is):
// four byte loads instead of four whole texels, since most of a piece's pixels only need it.
inline uint32_t SampleAlpha(const Texture& t, int64_t x, int64_t y) {
    using namespace PixelOps;
    const bool alpha8 = t.format() == TextureFormat::Alpha8;
    const int stride = alpha8 ? 1 : 4, lane = alpha8 ? 0 : 3;
    const auto wrap = t.wrapMode();
    if (t.filterMode() == FilterMode::Point)
        return t.row(WrapIndex(y >> 16, t.height(), wrap))[WrapIndex(x >> 16, t.width(), wrap) * stride + lane];
    // Texel centres sit at +0.5, so half a texel comes off before splitting into index and weight:
    // x = 1.25 becomes 0.75, which is texel 0 with weight 192 of 256 towards texel 1.
    const int64_t fx = x - 32768, fy = y - 32768, ix = fx >> 16, iy = fy >> 16;
    const uint32_t wx = uint32_t((fx >> 8) & 255), wy = uint32_t((fy >> 8) & 255);
    const int x0 = WrapIndex(ix, t.width(), wrap) * stride + lane, x1 = WrapIndex(ix + 1, t.width(), wrap) * stride + lane;
    const uint8_t* r0 = t.row(WrapIndex(iy, t.height(), wrap));
    const uint8_t* r1 = t.row(WrapIndex(iy + 1, t.height(), wrap));
    const uint32_t top = r0[x0] * (256 - wx) + r0[x1] * wx, bottom = r1[x0] * (256 - wx) + r1[x1] * wx;
    return (top * (256 - wy) + bottom * wy + 32768) >> 16;
}
}  // namespace

bool PaintWearingKernel::BeginDraw(DrawContext& ctx) const {
    static const int alphaId = PropertyId(kAlphaTex);
    static const int effectId = PropertyId(kEffect);
    auto& d = ctx.pass().State<WearingDraw>(&kWearingKey);
    d.alpha = ctx.GetTexture(alphaId);
    Color e = ctx.GetColor(effectId, Color::clear());
    d.effect = Color32::FromColor(e);
    d.effectA = d.effect.a;
    ctx.user = &d;
    return true;
}

void PaintWearingKernel::DrawSpan(const DrawContext& ctx, const Span& s) const {
    using namespace PixelOps;
    const auto& d = *static_cast<const WearingDraw*>(ctx.user);
    const Texture* paint = ctx.mainTexture();
    const Texture* alpha = d.alpha;
    TexelWalk w = paint ? ctx.MainWalk(s) : TexelWalk{};
    // This walk uses the span's plain uv; the main texture's scale and offset apply only to the
    // painting's walk.
    TexelWalk m = alpha ? MakeWalk(*alpha, s.u, s.v, s.du, s.dv) : TexelWalk{};
    uint8_t* out = s.dst;
    Color c = s.color;
    Color32 tint = Color32::FromColor(c);
    const uint32_t ea = d.effectA, iea = 255 - ea;
    for (int i = 0; i < s.count; ++i, out += 4) {
        uint32_t a = alpha ? SampleAlpha(*alpha, m.x, m.y) : 255;
        if (!s.flatColor) {
            tint = Color32::FromColor(c);
            c = c + s.dcolor;
        }
        // Zero alpha leaves the destination unchanged, but the colour above and the walks below
        // still advance to stay aligned with the pixel.
        if (a != 0) {
            Color32 p = paint ? Sample(*paint, w.x, w.y) : Color32{255, 255, 255, 255};
            // The painting over white paper.
            uint32_t pa = p.a, ipa = 255 - pa;
            // The painting's own alpha only fades it to white: red 100 at alpha 51 gives (100 * 51
            // + 255 * 204) / 255 = 224.
            Color32 px{uint8_t(Div255(p.r * pa + 255 * ipa)), uint8_t(Div255(p.g * pa + 255 * ipa)),
                       uint8_t(Div255(p.b * pa + 255 * ipa)), uint8_t(a)};
            // Mixed before the tint, so the vertex colour also scales the effect.
            if (ea) {
                px.r = uint8_t(Div255(px.r * iea + d.effect.r * ea));
                px.g = uint8_t(Div255(px.g * iea + d.effect.g * ea));
                px.b = uint8_t(Div255(px.b * iea + d.effect.b * ea));
            }
            BlendOver(out, Mul(px, tint));
        }
        if (paint) w.Step();
        if (alpha) m.Step();
    }
}

}  // namespace Engine
