#include "engine/render/ShaderKernel.h"

#include <map>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine {

namespace PixelOps {

void BlendOverRow(uint8_t* dst, const uint8_t* src, int count, Color32 tint) {
    int i = 0;
#if defined(__SSE2__)
    // Two pixels per 128-bit lane group, 16 bits a channel; Div255 fits in 16 bits throughout.
    const __m128i zero = _mm_setzero_si128();
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i tintv = _mm_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto div255 = [&](__m128i x) {
        __m128i t = _mm_add_epi16(x, c128);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    auto blend2 = [&](__m128i s, __m128i d) {
        s = div255(_mm_mullo_epi16(s, tintv));
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        __m128i ia = _mm_sub_epi16(c255, a);
        __m128i dia = div255(_mm_mullo_epi16(d, ia));
        __m128i col = div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)));
        __m128i alp = _mm_add_epi16(a, dia);
        return _mm_or_si128(_mm_andnot_si128(alphaLane, col), _mm_and_si128(alphaLane, alp));
    };
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + size_t(i) * 4));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + size_t(i) * 4));
        __m128i lo = blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + size_t(i) * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) {
        const uint8_t* s = src + size_t(i) * 4;
        BlendOver(dst + size_t(i) * 4, Mul({s[0], s[1], s[2], s[3]}, tint));
    }
}

}  // namespace PixelOps

namespace {

enum class Blend { Over, Additive, Premultiplied };

// Textured, tinted kernels differing in how the source meets the target, and whether the
// texture gives color or only alpha.
template <Blend B, bool AlphaOnly>
class TexturedKernel final : public ShaderKernel {
public:
    void DrawSpan(const DrawContext& ctx, const Span& s) const override {
        using namespace PixelOps;
        const Texture* tex = ctx.mainTexture();
        uint8_t* d = s.dst;
        Color32 tint = Color32::FromColor(s.color);
        if (B == Blend::Premultiplied) tint = PremultiplyTint(tint);
        if (!tex) {
            if (s.flatColor) {
                for (int i = 0; i < s.count; ++i, d += 4) Put(d, tint);
            } else {
                Color c = s.color;
                for (int i = 0; i < s.count; ++i, d += 4, c = c + s.dcolor) Put(d, Tint(Color32::FromColor(c)));
            }
            return;
        }
        TexelWalk w = ctx.MainWalk(s);
        if constexpr (B == Blend::Over && !AlphaOnly) {
            // A texture row copied texel for texel: the common case of an unscaled sprite.
            if (s.flatColor && tex->format() == TextureFormat::RGBA32 && tex->filterMode() == FilterMode::Point &&
                w.dx == 65536 && w.dy == 0) {
                int64_t tx = w.x >> 16, ty = w.y >> 16;
                if (ty >= 0 && ty < tex->height() && tx >= 0 && tx + s.count <= tex->width()) {
                    BlendOverRow(d, tex->row(int(ty)) + size_t(tx) * 4, s.count, tint);
                    return;
                }
            }
        }
        Color c = s.color;
        for (int i = 0; i < s.count; ++i, d += 4, w.Step()) {
            Color32 t = Sample(*tex, w.x, w.y);
            if (AlphaOnly) t = {255, 255, 255, t.a};
            if (!s.flatColor) {
                tint = Tint(Color32::FromColor(c));
                c = c + s.dcolor;
            }
            Put(d, Mul(t, tint));
        }
    }

private:
    static Color32 PremultiplyTint(Color32 t) {
        return {PixelOps::Mul8(t.r, t.a), PixelOps::Mul8(t.g, t.a), PixelOps::Mul8(t.b, t.a), t.a};
    }
    static Color32 Tint(Color32 t) { return B == Blend::Premultiplied ? PremultiplyTint(t) : t; }
    static void Put(uint8_t* d, Color32 s) {
        if constexpr (B == Blend::Over) PixelOps::BlendOver(d, s);
        else if constexpr (B == Blend::Additive) PixelOps::BlendAdditive(d, s);
        else PixelOps::BlendPremultiplied(d, s);
    }
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const ShaderKernel>, std::less<>> kernels;
    Registry() {
        auto def = std::make_shared<TexturedKernel<Blend::Over, false>>();
        kernels.emplace(std::string(ShaderKernels::DefaultName), def);
        kernels.emplace("UI/Default", def);
        kernels.emplace("Sprites/Additive", std::make_shared<TexturedKernel<Blend::Additive, false>>());
        kernels.emplace("Sprites/AlphaTint", std::make_shared<TexturedKernel<Blend::Over, true>>());
        kernels.emplace("Sprites/Premultiplied", std::make_shared<TexturedKernel<Blend::Premultiplied, false>>());
    }
};
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void ShaderKernels::Register(std::string name, std::shared_ptr<const ShaderKernel> kernel) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.kernels[std::move(name)] = std::move(kernel);
}

const ShaderKernel* ShaderKernels::Find(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.kernels.find(name);
    return it == r.kernels.end() ? nullptr : it->second.get();
}

}  // namespace Engine
