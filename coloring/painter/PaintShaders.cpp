/*
 * Runs the painter's draws on the CPU. A kernel's BeginDraw resolves textures and properties once
 * per draw, and its DrawSpan hands a row of pixels to SpanKernels. The mask draw leaves its clip
 * in state held by the render pass, where later stamp and erase draws pick it up, so the mask must
 * come first. Stamp setup also lives in the pass and reaches the spans through ctx.user. Two
 * file-level caches, for the resampled pattern and for brush facts, outlive a render and have no
 * lock, so these draws must stay on one thread.
 */
#include "coloring/painter/PaintShaders.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "coloring/painter/RegionMap.h"
#include "coloring/painter/SpanKernels.h"
#include "engine/render/RenderPass.h"
#include "engine/render/ShaderKernel.h"

namespace Pigmo::Minigames::Coloring {

namespace {
using namespace Engine;
namespace K = SpanKernels;

const int kRegionMap = PropertyId("_RegionMap");
const int kClipPos = PropertyId("_ClipPos");
const int kPatternTex = PropertyId("_PatternTex");
const int kPaperTex = PropertyId("_PaperTex");

// The clip set by the mask for the rest of one render.
struct PaintClip {
    // Null means no clip, and stamps then reach the whole target. The map is not owned and must
    // outlive the render; the box is filled in only when a map is set.
    const RegionMap* map = nullptr;
    uint8_t id = 0;
    RectInt box;
};
// Distinct objects: their addresses key the per-render states.
char kClipKey, kStampKey;

// One period of a pattern at canvas resolution. Kept from render to render (rendering is on the
// main thread), keyed by the pattern's serial and version.
struct PatternTile {
    // Every field but the pixels is part of the key: a change of pattern contents, period, scale
    // or filter makes the tile stale.
    uint64_t serial = 0, version = 0;
    int width = 0, height = 0;
    double scaleX = 0, scaleY = 0;
    bool bilinear = false;
    std::vector<uint8_t> pixels;
};
// A single tile is kept, so draws that alternate between two patterns rebuild it each time.
PatternTile g_tile;

// Each brush's row extents and whether it is solid white, made once per brush picture: a few
// recent brushes (a painting switches between a handful), newest first.
struct BrushInfo {
    uint64_t serial = 0, version = 0;
    bool solid = false;
    // One entry for each texture row. StampDraw points straight into this buffer.
    std::vector<K::RowExtent> rows;
};
std::vector<BrushInfo> g_brushes;

K::ImageView View(const Texture& t);
bool IsSolidWhite(const Texture& t);

// The reference is good until the next call, which may reorder or grow the list. The rows buffer
// moves along with its entry, so a pointer to it lasts until that slot is reused for another
// brush.
const BrushInfo& BrushInfoOf(const Texture& t) {
    for (size_t i = 0; i < g_brushes.size(); ++i)
        if (g_brushes[i].serial == t.serial() && g_brushes[i].version == t.version()) {
            // Moves the hit to the front and the entries before it back by one: with a hit at
            // index 2, A B C becomes C A B.
            if (i) std::rotate(g_brushes.begin(), g_brushes.begin() + ptrdiff_t(i), g_brushes.begin() + ptrdiff_t(i) + 1);
            return g_brushes.front();
        }
    constexpr size_t kKept = 8;
    // Below eight entries this adds an empty slot at the back; at eight, the back holds the least
    // recently used brush. The rotate brings that slot to the front either way, to be overwritten.
    if (g_brushes.size() < kKept) g_brushes.emplace_back();
    std::rotate(g_brushes.begin(), g_brushes.end() - 1, g_brushes.end());
    BrushInfo& b = g_brushes.front();
    b.serial = t.serial();
    b.version = t.version();
    b.solid = IsSolidWhite(t);
    b.rows.resize(size_t(t.height()));
    K::BrushExtents(View(t), b.rows.data());
    return b;
}

// Wraps the texels without copying them, so the texture must stay alive and unresized while the
// view is in use.
K::ImageView View(const Texture& t) {
    return {t.data(),
            t.width(),
            t.height(),
            t.format() == TextureFormat::Alpha8,
            t.filterMode() == FilterMode::Bilinear,
            t.wrapMode() == TextureWrapMode::Repeat};
}

// Opaque white in every texel: small brushes only, so the check stays cheap.
bool IsSolidWhite(const Texture& t) {
    // The limit is 65536 bytes, which a 128x128 RGBA brush just meets. A larger brush reports
    // false even when white and is sampled like any other.
    if (t.byteSize() > 64 * 1024) return false;
    const uint8_t* p = t.data();
    return std::all_of(p, p + t.byteSize(), [](uint8_t b) { return b == 255; });
}

// Converts to 16.16 fixed point: 1.5 becomes 98304. NaN, infinity and magnitudes from 1e12 up give
// 0, which keeps the product well inside the range of int64_t.
int64_t Fixed(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e12 ? int64_t(std::llround(v * 65536.0)) : 0;
}

class MaskKernel final : public ShaderKernel {
public:
    bool BeginDraw(DrawContext& ctx) const override {
        auto& clip = ctx.pass().State<PaintClip>(&kClipKey);
        // A missing texture or one that is not a RegionMap gives null here, which turns clipping
        // off.
        clip.map = dynamic_cast<const RegionMap*>(ctx.GetTexture(kRegionMap));
        float pos = ctx.GetFloat(kClipPos, 0);
        // Rounding undoes the division by 255, so 7 / 255 comes back as 7 despite float error. The
        // finite test comes first because clamp lets NaN through and casting that to an integer is
        // undefined.
        clip.id = uint8_t(std::isfinite(pos) ? std::clamp(std::nearbyint(pos * 255.0f), 0.0f, 255.0f) : 0.0f);
        if (clip.map &&
            (clip.map->width() != ctx.target().width() || clip.map->height() != ctx.target().height()))
            clip.map = nullptr;  // a map of another canvas cannot clip this one
        // The box is looked up once here, so stamps can drop rows and columns outside the region
        // without reading ids.
        if (clip.map) clip.box = clip.map->Box(clip.id);
        // There are no pixels to draw; the clip stored in the pass is the whole result.
        return false;
    }
    void DrawSpan(const DrawContext&, const Span&) const override {}
};

// What a stamp draw prepares once for its spans.
struct StampDraw {
    const PaintClip* clip = nullptr;
    K::ImageView brush, pattern, paper;
    // Points into the brush cache, so it is good for the current draw and must not be kept longer.
    const K::RowExtent* brushRows = nullptr;
    bool hasBrush = false, solid = false, hasPattern = false, hasPaper = false;
    double patternScaleX = 0, patternScaleY = 0;  // pattern texels per canvas pixel
};

template <bool EraseMode>
class StampKernel final : public ShaderKernel {
public:
    bool BeginDraw(DrawContext& ctx) const override {
        auto& d = ctx.pass().State<StampDraw>(&kStampKey);
        // The pass hands back the same object for each stamp, so without this reset a stamp
        // lacking a pattern or paper would inherit the previous one's.
        d = StampDraw{};
        auto& clip = ctx.pass().State<PaintClip>(&kClipKey);
        d.clip = clip.map ? &clip : nullptr;
        // No canvas pixel carries this id, so the stamp cannot show.
        if (d.clip && d.clip->box.empty()) return false;
        if (const Texture* main = ctx.mainTexture()) {
            d.brush = View(*main);
            d.hasBrush = true;
            const BrushInfo& info = BrushInfoOf(*main);
            d.solid = info.solid;
            d.brushRows = info.rows.data();
        } else {
            // With no brush texture the quad is filled with the plain tint, as if the brush were
            // solid white.
            d.solid = true;
        }
        const Texture& target = ctx.target();
        if (const Texture* pattern = ctx.GetTexture(kPatternTex)) {
            d.pattern = View(*pattern);
            d.pattern.repeat = true;
            Vector2 s = ctx.GetTextureScale(kPatternTex);
            // For example, a 256-texel pattern at scale 4 on a 1024-pixel canvas advances 256 * 4
            // / 1024 = 1 texel a pixel.
            d.patternScaleX = double(s.x) * pattern->width() / target.width();
            d.patternScaleY = double(s.y) * pattern->height() / target.height();
            d.hasPattern = true;
            // A pattern repeating every whole number of canvas pixels is resampled once into one
            // period at canvas resolution: the same samples, looked up instead of filtered.
            double px = d.patternScaleX > 0 ? pattern->width() / d.patternScaleX : 0;
            // A zero or negative scale gives a period of 0, which fails the test below and leaves
            // the pattern to be sampled directly.
            double py = d.patternScaleY > 0 ? pattern->height() / d.patternScaleY : 0;
            // The period must be whole because the tile repeats by whole pixels. A 100-texel
            // pattern at scale 3 on 1024 pixels repeats every 341.33 pixels, so it is sampled
            // directly. The size limits bound the tile's memory and the cost of building it.
            if (px >= 1 && py >= 1 && px * py <= 512.0 * 512.0 && std::fabs(px - std::round(px)) < 1e-6 &&
                std::fabs(py - std::round(py)) < 1e-6 && pattern->byteSize() <= 1024 * 1024) {
                const int tw = int(std::round(px)), th = int(std::round(py));
                auto& tile = g_tile;
                const K::ImageView src = d.pattern;
                if (tile.serial != pattern->serial() || tile.version != pattern->version() ||
                    tile.width != tw || tile.height != th ||
                    tile.bilinear != src.bilinear || tile.scaleX != d.patternScaleX ||
                    tile.scaleY != d.patternScaleY) {
                    tile.pixels.resize(size_t(tw) * size_t(th) * 4);
                    for (int j = 0; j < th; ++j)
                        for (int i = 0; i < tw; ++i) {
                            // Samples at pixel centres, hence the 0.5, at the positions DrawSpan
                            // would use for canvas pixels 0 to tw - 1 and 0 to th - 1.
                            K::Rgba c = K::Sample(src, Fixed((i + 0.5) * d.patternScaleX),
                                                  Fixed((j + 0.5) * d.patternScaleY));
                            uint8_t* o = tile.pixels.data() + (size_t(j) * size_t(tw) + size_t(i)) * 4;
                            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a;
                        }
                    tile.serial = pattern->serial();
                    tile.version = pattern->version();
                    tile.width = tw;
                    tile.height = th;
                    tile.bilinear = src.bilinear;
                    tile.scaleX = d.patternScaleX;
                    tile.scaleY = d.patternScaleY;
                }
                // The tile is already filtered and at canvas resolution, so it is read without
                // filtering, repeating, at one texel a pixel. That is why both scales become 1.
                d.pattern = {tile.pixels.data(), tw, th, false, false, true};
                d.patternScaleX = d.patternScaleY = 1;
            }
        }
        if (const Texture* paper = ctx.GetTexture(kPaperTex)) {
            d.paper = View(*paper);
            d.paper.repeat = true;
            d.paper.bilinear = false;
            d.hasPaper = true;
        }
        // The spans read this through ctx.user; it points into the pass's state, not to a local,
        // so it is still there after BeginDraw returns.
        ctx.user = &d;
        return true;
    }

    // Trims the span to the clip's box, then describes what is left as one StampRun. The box is
    // only a bound: inside it the ids still decide pixel by pixel, so both ids and clip go into
    // the run.
    void DrawSpan(const DrawContext& ctx, const Span& span) const override {
        const auto& d = *static_cast<const StampDraw*>(ctx.user);
        int x0 = span.x, x1 = span.x + span.count;
        const uint8_t* ids = nullptr;
        uint8_t clipId = 0;
        if (d.clip) {
            const RectInt& box = d.clip->box;
            if (span.y < box.y || span.y >= box.yMax()) return;
            x0 = std::max(x0, box.x);
            x1 = std::min(x1, box.xMax());
            if (x1 <= x0) return;
            // Starts at x0 so that ids and run.dst advance together, one id for each four-byte
            // pixel.
            ids = d.clip->map->row(span.y) + x0;
            clipId = d.clip->id;
        }
        // Pixels trimmed on the left. With a span starting at 10 and a box at 14 this is 4, so dst
        // moves 16 bytes and the brush walk 4 steps; leaving out either would shift the brush
        // against the canvas.
        const int skip = x0 - span.x;
        // Rows are drawn upwards: ask for the pixels and ids two rows on while this one is drawn
        // (a dab lands anywhere on a large canvas, so its rows are rarely cached).
        if (span.y + 2 < ctx.target().height()) {
            const size_t stride = size_t(ctx.target().width()) * 4;
            const uint8_t* ahead = span.dst + int64_t(skip) * 4 + 2 * stride;
            // Steps of 64 bytes cover 16 canvas pixels here but 64 ids in the next loop. The final
            // argument 1 asks for the line in order to write it.
            for (int b = 0; b < (x1 - x0) * 4; b += 64) __builtin_prefetch(ahead + b, 1);
            if (ids)
                for (int b = 0; b < x1 - x0; b += 64) __builtin_prefetch(ids + 2 * size_t(ctx.target().width()) + b);
        }
        K::StampRun run;
        run.dst = span.dst + int64_t(skip) * 4;
        run.count = x1 - x0;
        run.ids = ids;
        run.clip = clipId;
        Color32 tint = Color32::FromColor(span.color);
        run.tint = {tint.r, tint.g, tint.b, tint.a};
        run.solidBrush = d.solid;
        // A solid brush needs no sampling, so its view, walk and row extents stay at their
        // defaults.
        if (d.hasBrush && !d.solid) {
            run.brush = d.brush;
            PixelOps::TexelWalk w = ctx.MainWalk(span);
            // The walk is computed for the untrimmed span, so it is moved on by the trimmed
            // pixels.
            run.brushWalk = {w.x + w.dx * skip, w.y + w.dy * skip, w.dx, w.dy};
            run.brushRows = d.brushRows;
        }
        const double cy = span.y + 0.5;
        if (d.hasPattern) {
            run.pattern = &d.pattern;
            // The position comes from canvas coordinates, not from the quad, so overlapping stamps
            // continue one pattern without seams. It starts at the trimmed x0 and needs no skip.
            run.patternWalk = {Fixed((x0 + 0.5) * d.patternScaleX), Fixed(cy * d.patternScaleY),
                               Fixed(d.patternScaleX), 0};
        }
        if (d.hasPaper) {
            run.paper = &d.paper;
            // 65536 is 1.0 in fixed point: one paper texel for each canvas pixel.
            run.paperWalk = {Fixed(x0 + 0.5), Fixed(cy), 65536, 0};
        }
        if constexpr (EraseMode)
            K::Erase(run);
        else
            K::Stamp(run);
    }
};

class ClearKernel final : public ShaderKernel {
public:
    void DrawSpan(const DrawContext&, const Span& s) const override { K::FillRow(s.dst, s.count, K::Blank); }
};

class LoadKernel final : public ShaderKernel {
public:
    // Without a source picture the draw is dropped, so DrawSpan can dereference the texture.
    bool BeginDraw(DrawContext& ctx) const override { return ctx.mainTexture() != nullptr; }
    void DrawSpan(const DrawContext& ctx, const Span& s) const override {
        PixelOps::TexelWalk w = ctx.MainWalk(s);
        K::ImageView view = View(*ctx.mainTexture());
        // Keeps samples at the picture's edge from wrapping round to the opposite side.
        view.repeat = false;
        K::LoadRow(s.dst, s.count, view, {w.x, w.y, w.dx, w.dy});
    }
};

// Draws with another registered kernel (looked up at each draw, so a replacement is honoured).
class AliasKernel final : public ShaderKernel {
public:
    // Stores the pointer, not a copy, so the name must outlive the kernel; the string literals
    // used below do.
    explicit AliasKernel(const char* name) : _name(name) {}
    bool BeginDraw(DrawContext& ctx) const override {
        const ShaderKernel* k = ShaderKernels::Find(_name);
        // DrawSpan reads the target kernel back from this slot, so an alias suits only kernels
        // that leave ctx.user alone. The const_cast is needed because the slot is not const; the
        // kernel is still used as const.
        ctx.user = const_cast<ShaderKernel*>(k);
        return k && k->BeginDraw(ctx);
    }
    void DrawSpan(const DrawContext& ctx, const Span& s) const override {
        static_cast<const ShaderKernel*>(ctx.user)->DrawSpan(ctx, s);
    }

private:
    const char* _name;
};

}  // namespace

void RegisterPaintShaders() {
    static std::once_flag once;
    // Repeated or simultaneous calls register once, so a later call does not overwrite a kernel
    // that has since been replaced under one of these names.
    std::call_once(once, [] {
        ShaderKernels::Register("Paint/Mask", std::make_shared<MaskKernel>());
        ShaderKernels::Register("Paint/Stamp", std::make_shared<StampKernel<false>>());
        ShaderKernels::Register("Paint/Erase", std::make_shared<StampKernel<true>>());
        ShaderKernels::Register("Paint/Clear", std::make_shared<ClearKernel>());
        ShaderKernels::Register("Paint/Load", std::make_shared<LoadKernel>());
        ShaderKernels::Register("Paint/Outline", std::make_shared<AliasKernel>("Sprites/AlphaTint"));
        ShaderKernels::Register("Paint/Canvas", std::make_shared<AliasKernel>("Sprites/Default"));
    });
}

}  // namespace Pigmo::Minigames::Coloring
