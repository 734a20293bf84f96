/*
 * Draws a span by mixing each texel towards a flat colour in 8-bit integer arithmetic, then
 * tinting it and blending it over the destination.
 */
#include "engine/render/FillKernel.h"

#include <algorithm>

namespace Engine {

void FillKernel::DrawSpan(const DrawContext& ctx, const Span& s) const {
    using namespace PixelOps;
    static const int fillColorId = PropertyId("_FillColor");
    static const int fillPhaseId = PropertyId("_FillPhase");
    Color fill = ctx.GetColor(fillColorId, Color::white());
    float phase = ctx.GetFloat(fillPhaseId, 0);
    // Phase 0.5 gives k = 128, so a red of 200 with a fill red of 0 becomes 200 * 127 / 255, about
    // 100.
    uint32_t k = uint32_t(std::clamp(phase, 0.0f, 1.0f) * 255.0f + 0.5f);
    Color32 f = Color32::FromColor(fill);
    const Texture* tex = ctx.mainTexture();
    uint8_t* d = s.dst;
    TexelWalk w = tex ? ctx.MainWalk(s) : TexelWalk{};
    Color c = s.color;
    for (int i = 0; i < s.count; ++i, d += 4) {
        // Without a main texture every texel counts as opaque white.
        Color32 t = tex ? Sample(*tex, w.x, w.y) : Color32{255, 255, 255, 255};
        if (tex) w.Step();
        Color32 mixed{uint8_t(Div255(t.r * (255 - k) + f.r * k)), uint8_t(Div255(t.g * (255 - k) + f.g * k)),
                      uint8_t(Div255(t.b * (255 - k) + f.b * k)), t.a};
        BlendOver(d, Mul(mixed, Color32::FromColor(c)));
        if (!s.flatColor) c = c + s.dcolor;
    }
}

}  // namespace Engine
