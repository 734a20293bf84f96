/*
 * Draws a span pixel by pixel: samples the main texture, scales its alpha by the mask's, tints the
 * result and blends it over the destination. A missing main texture counts as opaque white, and a
 * missing mask leaves alpha alone.
 */
#include "shell/sections/AlphaMaskedKernel.h"

#include <memory>
#include <string>

namespace Pigmo::Sections {

void AlphaMaskedKernel::DrawSpan(const Engine::DrawContext& ctx, const Engine::Span& s) const {
    using namespace Engine::PixelOps;
    static const int alphaTexId = Engine::PropertyId(kAlphaTex);
    const Engine::Texture* tex = ctx.mainTexture();
    const Engine::Texture* mask = ctx.GetTexture(alphaTexId);
    TexelWalk w = tex ? ctx.MainWalk(s) : TexelWalk{};
    // The mask gets its own walk because its size may differ from the main texture's.
    TexelWalk m = mask ? MakeWalk(*mask, s.u, s.v, s.du, s.dv) : TexelWalk{};
    uint8_t* d = s.dst;
    Engine::Color c = s.color;
    for (int i = 0; i < s.count; ++i, d += 4) {
        Engine::Color32 t = tex ? Sample(*tex, w.x, w.y) : Engine::Color32{255, 255, 255, 255};
        if (tex) w.Step();
        if (mask) {
            // Alpha 128 under mask alpha 128 becomes about 64.
            t.a = uint8_t(Div255(uint32_t(t.a) * Sample(*mask, m.x, m.y).a));
            m.Step();
        }
        BlendOver(d, Mul(t, Engine::Color32::FromColor(c)));
        if (!s.flatColor) c = c + s.dcolor;
    }
}

void AlphaMaskedKernel::Register() {
    Engine::ShaderKernels::Register(std::string(Name), std::make_shared<AlphaMaskedKernel>());
}

}  // namespace Pigmo::Sections
