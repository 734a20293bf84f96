/*
 * Draws sprite spans on the CPU in two ways: by looking colours up in a palette, and by shifting
 * the texture inside the sprite. Both walk the texture along the span, multiply by the tint and
 * blend over the target. RegisterEffectKernels makes them available under their shader names.
 */
#include "coloring/effects/EffectKernels.h"

#include <cmath>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/PixelOps.h"
#include "engine/render/ShaderKernel.h"
#include "engine/render/Texture.h"

namespace Tavo::Fx::Sprites {

namespace {
using namespace Engine;

class PaletteKernel final : public ShaderKernel {
public:
    bool BeginDraw(DrawContext& ctx) const override {
        static const int paletteId = PropertyId("_Palette");
        const Texture* palette = ctx.GetTexture(paletteId);
        const Texture* index = ctx.mainTexture();
        // Nothing to look up without both, or with a palette that is not 256 RGBA texels wide.
        if (!palette || !index || palette->format() != TextureFormat::RGBA32 || palette->width() < 256)
            return false;
        // Passes the checked palette on to DrawSpan. The cast only satisfies the pointer type; the
        // palette is still just read.
        ctx.user = const_cast<Texture*>(palette);
        return true;
    }
    void DrawSpan(const DrawContext& ctx, const Span& s) const override {
        using namespace PixelOps;
        const Texture* index = ctx.mainTexture();
        // Only the first row is used. The width check in BeginDraw covers the largest index: 255 *
        // 4 + 3 = 1023, the last byte of 256 texels.
        const uint8_t* palette = static_cast<const Texture*>(ctx.user)->row(0);
        TexelWalk w = ctx.MainWalk(s);
        Color32 tint = Color32::FromColor(s.color);
        uint8_t* d = s.dst;
        for (int i = 0; i < s.count; ++i, d += 4, w.Step()) {
            // Point sampling is essential, because blending areas 2 and 4 would give 3, a
            // different area.
            uint8_t area = SamplePoint(*index, w.x, w.y).a;
            const uint8_t* p = palette + size_t(area) * 4;  // alpha, red, green, blue
            BlendOver(d, Mul(Color32{p[1], p[2], p[3], p[0]}, tint));
        }
    }
};

class UVScrollKernel final : public ShaderKernel {
public:
    void DrawSpan(const DrawContext& ctx, const Span& s) const override {
        using namespace PixelOps;
        static const int offsetId = PropertyId("_UVOffset");
        const Texture* tex = ctx.mainTexture();
        Color32 tint = Color32::FromColor(s.color);
        uint8_t* d = s.dst;
        // Without a texture the span is filled with the plain tint.
        if (!tex) {
            for (int i = 0; i < s.count; ++i, d += 4) BlendOver(d, tint);
            return;
        }
        Vector4 offset = ctx.GetVector(offsetId);
        // The offset wraps inside the texture whatever its wrap mode.
        double ou = double(offset.x) - std::floor(double(offset.x));
        // Subtracting the floor also handles negative offsets: -0.25 becomes 0.75.
        double ov = double(offset.y) - std::floor(double(offset.y));
        TexelWalk w = MakeWalk(*tex, s.u + ou, s.v + ov, s.du, s.dv);
        int width = tex->width(), height = tex->height();
        for (int i = 0; i < s.count; ++i, d += 4, w.Step()) {
            // The walk position has 16 fraction bits, so the shift leaves the whole texel number,
            // which is then wrapped.
            int x = WrapIndex(w.x >> 16, width, TextureWrapMode::Repeat);
            int y = WrapIndex(w.y >> 16, height, TextureWrapMode::Repeat);
            BlendOver(d, Mul(Texel(*tex, x, y), tint));
        }
    }
};
}  // namespace

// A name that is already registered keeps its kernel, so repeated calls change nothing.
void RegisterEffectKernels() {
    if (!ShaderKernels::Find(kPaletteShader))
        ShaderKernels::Register(kPaletteShader, std::make_shared<PaletteKernel>());
    if (!ShaderKernels::Find(kUVScrollShader))
        ShaderKernels::Register(kUVScrollShader, std::make_shared<UVScrollKernel>());
}

}  // namespace Tavo::Fx::Sprites
