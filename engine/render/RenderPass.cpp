/*
 * Turns convex polygons and meshes into horizontal runs of pixels for shader kernels. A draw picks
 * its material and kernel, builds a DrawContext, lets BeginDraw cancel it, and then rasterizes
 * each polygon once per clip rectangle it may touch. Every row becomes a Span, which Emit cuts
 * along the mask before DrawSpan gets it. Clips and mask coverage are pass state, so they must be
 * set before the draws they are meant to limit. Kernels read properties through DrawContext, where
 * the draw's own block overrides the material.
 */
#include "engine/render/RenderPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/ShaderKernel.h"

namespace Engine {

namespace Detail {

// Calls row once per non-empty row with a half-open pixel range, the six attributes at its first
// pixel centre and their step per pixel in x. The arrays live only for this call, and the start
// values are overwritten for the next row, so the callback must not keep the pointers. False means
// an unusable polygon (bad vertex count, non-finite position, degenerate leading corners); one
// that misses the clip still returns true.
bool RasterizeConvex(const RasterVertex* v, int n, RectInt clip,
                     const std::function<void(int, int, int, const double*, const double*)>& row) {
    if (n < 3 || n > 8) return false;
    double px[8], py[8], attr[8][6];
    for (int i = 0; i < n; ++i) {
        px[i] = v[i].position.x;
        py[i] = v[i].position.y;
        if (!std::isfinite(px[i]) || !std::isfinite(py[i])) return false;
        attr[i][0] = v[i].uv.x;
        attr[i][1] = v[i].uv.y;
        attr[i][2] = v[i].color.r;
        attr[i][3] = v[i].color.g;
        attr[i][4] = v[i].color.b;
        attr[i][5] = v[i].color.a;
    }
    // Fit the affine attribute planes to the first non-degenerate corner triple.
    int a = 0, b = 1, c = 2;
    // Twice the signed area of the corner triple. Its sign cancels in the divisions below, so both
    // windings work. Further corners shape the outline but not the fit: their uv and colour are
    // met only if they lie on the same plane.
    double det = (px[b] - px[a]) * (py[c] - py[a]) - (px[c] - px[a]) * (py[b] - py[a]);
    if (std::fabs(det) < 1e-9 && n == 4) {
        b = 2, c = 3;
        det = (px[b] - px[a]) * (py[c] - py[a]) - (px[c] - px[a]) * (py[b] - py[a]);
    }
    if (std::fabs(det) < 1e-9) return false;
    double ddx[6], ddy[6];
    for (int k = 0; k < 6; ++k) {
        double da = attr[b][k] - attr[a][k], db = attr[c][k] - attr[a][k];
        // Solves for the plane through three corners. With corners (0,0), (4,0), (0,2) and u = 0,
        // 1, 0, det is 8 and ddx is 1 * 2 / 8 = 0.25, so u gains 1 across four pixels.
        ddx[k] = (da * (py[c] - py[a]) - db * (py[b] - py[a])) / det;
        ddy[k] = ((px[b] - px[a]) * db - (px[c] - px[a]) * da) / det;
    }
    double ymin = py[0], ymax = py[0];
    for (int i = 1; i < n; ++i) ymin = std::min(ymin, py[i]), ymax = std::max(ymax, py[i]);
    // A row belongs to the polygon when its centre lies in [ymin, ymax): 2.3 to 5.5 gives rows 2
    // to 4, and row 5 is left to a neighbour starting at 5.5. Clamping to the clip happens in
    // double, because a huge coordinate would not fit the int casts.
    double j0d = std::max<double>(clip.y, std::ceil(ymin - 0.5));
    double j1d = std::min<double>(clip.yMax(), std::ceil(ymax - 0.5));
    if (j1d <= j0d) return true;
    int j0 = int(j0d), j1 = int(j1d);
    double start[6];
    for (int j = j0; j < j1; ++j) {
        double yc = j + 0.5, xl = INFINITY, xr = -INFINITY;
        for (int i = 0; i < n; ++i) {
            int k = (i + 1) % n;
            if (py[i] == py[k]) continue;
            // The same edge of two polygons is evaluated from the same end, so it gives the same x.
            int lo = py[i] < py[k] ? i : k, hi = lo == i ? k : i;
            // The lower end is included and the upper excluded, so where two edges of one side
            // meet, exactly one of them supplies the crossing.
            if (yc < py[lo] || yc >= py[hi]) continue;
            double x = px[lo] + (yc - py[lo]) * (px[hi] - px[lo]) / (py[hi] - py[lo]);
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (!(xl < xr)) continue;
        // The same centre rule in x: polygons sharing an edge neither overlap nor leave a gap,
        // which matters when blending.
        double i0d = std::max<double>(clip.x, std::ceil(xl - 0.5));
        double i1d = std::min<double>(clip.xMax(), std::ceil(xr - 0.5));
        if (i1d <= i0d) continue;
        int i0 = int(i0d), i1 = int(i1d);
        double cx = i0 + 0.5 - px[a], cy = yc - py[a];
        // Evaluated afresh from corner a for each row, so rounding does not build up and clipping
        // does not shift the texture.
        for (int k = 0; k < 6; ++k) start[k] = attr[a][k] + ddx[k] * cx + ddy[k] * cy;
        row(j, i0, i1, start, ddx);
    }
    return true;
}

}  // namespace Detail

RenderPass::RenderPass(Texture& target, Camera* camera, const Matrix4x4& worldToPixel)
    : _target(target),
      _clip{0, 0, target.width(), target.height()},
      _camera(camera),
      _worldToPixel(worldToPixel) {}

namespace {
RectInt ClipFor(const RectInt& passClip, const RectInt* clip) {
    RectInt r = passClip;
    if (clip) {
        int x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
        int x1 = std::min(r.xMax(), clip->xMax()), y1 = std::min(r.yMax(), clip->yMax());
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    return r;
}

bool Meet(const RectInt& a, const RectInt& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The pixels a polygon's vertices can touch, a pixel wider on each side.
RectInt VertexBounds(const RasterVertex* v, int n) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    // Values this large could overflow the casts below. The fallback spans about -1.07e9 to
    // 1.07e9, so it meets any non-empty clip inside the target and leaves the decision to the
    // rasterizer.
    if (!(x0 > -1e9f && x1 < 1e9f && y0 > -1e9f && y1 < 1e9f))
        return {INT32_MIN / 2, INT32_MIN / 2, INT32_MAX, INT32_MAX};
    int ix0 = int(std::floor(x0)) - 1, iy0 = int(std::floor(y0)) - 1;
    return {ix0, iy0, int(std::ceil(x1)) + 1 - ix0, int(std::ceil(y1)) + 1 - iy0};
}
}  // namespace

void RenderPass::set_clip(RectInt clip) {
    // Clamping to the target is what keeps pixel writes in bounds: the rasterizer checks only the
    // clip, and RowSpan turns its coordinates straight into a pointer.
    int x0 = std::max(0, clip.x), y0 = std::max(0, clip.y);
    int x1 = std::min(_target.width(), clip.xMax()), y1 = std::min(_target.height(), clip.yMax());
    _clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    _clips.clear();
}

void RenderPass::set_clips(const std::vector<RectInt>& clips) {
    if (clips.size() == 1) {
        set_clip(clips.front());
        return;
    }
    // Cut against the whole target, not the current clip, so a new list can widen what an earlier
    // one narrowed.
    const RectInt whole{0, 0, _target.width(), _target.height()};
    _clips.clear();
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (const RectInt& c : clips) {
        RectInt r = ClipFor(whole, &c);
        if (r.empty()) continue;
        _clips.push_back(r);
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.xMax()),
        y1 = std::max(y1, r.yMax());
    }
    // The box around all pieces: (0,0,10,10) and (20,5,10,10) give (0,0,30,15). Drawing still uses
    // the separate rectangles, which must not overlap, or shared pixels would be blended twice.
    // With nothing left the clip is empty and draws yield no pixels.
    _clip = _clips.empty() ? RectInt{} : RectInt{x0, y0, x1 - x0, y1 - y0};
    if (_clips.size() <= 1) _clips.clear();  // one rectangle (or none) is the plain clip
}

bool RenderPass::Touches(const RectInt& rect) const {
    for (const RectInt& c : clips())
        if (Meet(c, rect)) return true;
    return false;
}

template <class F>
void RenderPass::ForEachClip(const RectInt* extra, F&& f) const {
    if (_clips.empty()) {
        f(ClipFor(_clip, extra));
        return;
    }
    for (const RectInt& c : _clips) {
        RectInt r = ClipFor(c, extra);
        if (!r.empty()) f(r);
    }
}

RenderPass::~RenderPass() = default;

namespace {

// One rasterized row as a span; s and d hold the start values and per-pixel steps of u, v and rgba.
Span RowSpan(Texture& target, int y, int x0, int x1, const double* s, const double* d) {
    Span span;
    span.x = x0;
    span.y = y;
    span.count = x1 - x0;
    span.dst = target.row(y) + size_t(x0) * 4;
    span.u = s[0], span.v = s[1], span.du = d[0], span.dv = d[1];
    span.color = Color(float(s[2]), float(s[3]), float(s[4]), float(s[5]));
    span.dcolor = Color(float(d[2]), float(d[3]), float(d[4]), float(d[5]));
    // Equal vertex colours make these steps exactly zero, which lets a kernel convert the colour
    // once per span.
    span.flatColor = d[2] == 0 && d[3] == 0 && d[4] == 0 && d[5] == 0;
    return span;
}
}  // namespace

void RenderPass::Emit(const DrawContext& ctx, const ShaderKernel& kernel, SpriteMaskInteraction mask,
                      Span& span) {
    if (mask == SpriteMaskInteraction::None) {
        _pixelsDrawn += uint64_t(span.count);
        kernel.DrawSpan(ctx, span);
        return;
    }
    // Split the run where the mask coverage changes; no mask at all covers nothing.
    bool wantInside = mask == SpriteMaskInteraction::VisibleInsideMask;
    // Without a mask every pixel counts as uncovered, so inside-only draws vanish and outside-only
    // draws appear whole.
    const uint8_t* cov = _mask.empty() ? nullptr : _mask.data() + size_t(span.y) * size_t(_target.width());
    int x = span.x, end = span.x + span.count;
    while (x < end) {
        bool in = cov && cov[x];
        int run = x + 1;
        while (run < end && (cov && cov[run]) == in) ++run;
        if (in == wantInside) {
            // A later run needs its start values moved along: a part three pixels in begins 12
            // bytes further, with u, v and colour advanced by three steps.
            Span part = span;
            int skip = x - span.x;
            part.x = x;
            part.count = run - x;
            part.dst = span.dst + size_t(skip) * 4;
            part.u += span.du * skip;
            part.v += span.dv * skip;
            part.color = span.color + span.dcolor * float(skip);
            _pixelsDrawn += uint64_t(part.count);
            kernel.DrawSpan(ctx, part);
        }
        x = run;
    }
}

void RenderPass::DrawConvex(const RasterVertex* vertices, int count, const DrawState& state) {
    const Material& material = state.material ? *state.material : *Material::DefaultSprite();
    const ShaderKernel& kernel = material.kernel();
    DrawContext ctx(*this, material, state.block);
    if (!kernel.BeginDraw(ctx)) return;
    Color mc = ctx.GetColor(ShaderProperty::Color, Color::white());
    RasterVertex tinted[8];
    // The array and the rasterizer both stop at eight corners; further ones are dropped.
    count = std::min(count, 8);
    for (int i = 0; i < count; ++i) {
        tinted[i] = vertices[i];
        tinted[i].color = vertices[i].color * mc;
    }
    const RectInt bounds = VertexBounds(tinted, count);
    ForEachClip(state.clip, [&](const RectInt& clip) {
        if (!Meet(clip, bounds)) return;
        Detail::RasterizeConvex(tinted, count, clip,
                                [&](int y, int x0, int x1, const double* s, const double* d) {
                                    Span span = RowSpan(_target, y, x0, x1, s, d);
                                    Emit(ctx, kernel, state.mask, span);
                                });
    });
}

void RenderPass::DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, Color tint,
                          const DrawState& state) {
    DrawMesh(mesh, localToWorld, tint, state, 0, mesh.triangles.size());
}

void RenderPass::DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, Color tint, const DrawState& state,
                          size_t firstIndex, size_t indexCount) {
    const Material& material = state.material ? *state.material : *Material::DefaultSprite();
    const ShaderKernel& kernel = material.kernel();
    DrawContext ctx(*this, material, state.block);
    if (!kernel.BeginDraw(ctx)) return;
    Color mc = ctx.GetColor(ShaderProperty::Color, Color::white()) * tint;
    Matrix4x4 m = _worldToPixel * localToWorld;
    size_t nv = mesh.vertices.size();
    // Clamping to the index list, with the t + 2 test, drops an incomplete last triangle: counting
    // from 0, an end of 7 draws those at 0 and 3 and leaves index 6.
    size_t endIndex = std::min(mesh.triangles.size(), firstIndex + indexCount);
    for (size_t t = firstIndex; t + 2 < endIndex; t += 3) {
        RasterVertex tri[3];
        bool ok = true;
        for (int k = 0; k < 3; ++k) {
            int idx = mesh.triangles[t + size_t(k)];
            if (idx < 0 || size_t(idx) >= nv) {
                ok = false;
                break;
            }
            Vector3 p = m.MultiplyPoint3x4(mesh.vertices[size_t(idx)]);
            // Depth is discarded and nothing tests it, so triangles paint over each other in index
            // order.
            tri[k].position = {p.x, p.y};
            tri[k].uv = size_t(idx) < mesh.uv.size() ? mesh.uv[size_t(idx)] : Vector2{};
            Color vc = size_t(idx) < mesh.colors.size() ? mesh.colors[size_t(idx)] : Color::white();
            tri[k].color = vc * mc;
        }
        if (!ok) continue;  // a bad index drops its triangle, not the mesh
        const RectInt bounds = VertexBounds(tri, 3);
        ForEachClip(state.clip, [&](const RectInt& clip) {
            if (!Meet(clip, bounds)) return;
            Detail::RasterizeConvex(tri, 3, clip,
                                    [&](int y, int x0, int x1, const double* s, const double* d) {
                                        Span span = RowSpan(_target, y, x0, x1, s, d);
                                        Emit(ctx, kernel, state.mask, span);
                                    });
        });
    }
}

void RenderPass::AddMask(const RasterVertex* vertices, int count, const Texture* texture, Vector2 uvScale,
                         Vector2 uvOffset, float alphaCutoff) {
    // Created on the first mask, one byte per target pixel. Later calls only write ones, so masks
    // add up to a union.
    if (_mask.empty()) _mask.assign(size_t(_target.width()) * size_t(_target.height()), 0);
    // Rounded to a byte and compared with greater-than: 0.5 becomes 128, so alpha 129 is the first
    // to cover, and a textured mask with cutoff 1 covers nothing.
    uint32_t cutoff = uint32_t(std::clamp(alphaCutoff, 0.0f, 1.0f) * 255.0f + 0.5f);
    int w = _target.width();
    ForEachClip(nullptr, [&](const RectInt& clip) {
        Detail::RasterizeConvex(
            vertices, count, clip, [&](int y, int x0, int x1, const double* s, const double* d) {
                uint8_t* cov = _mask.data() + size_t(y) * size_t(w);
                if (!texture) {
                    std::fill(cov + x0, cov + x1, uint8_t(1));
                    return;
                }
                auto walk =
                    PixelOps::MakeWalk(*texture, s[0] * uvScale.x + uvOffset.x, s[1] * uvScale.y + uvOffset.y,
                                       d[0] * uvScale.x, d[1] * uvScale.y);
                for (int x = x0; x < x1; ++x, walk.Step())
                    if (PixelOps::Sample(*texture, walk.x, walk.y).a > cutoff) cov[x] = 1;
            });
    });
}

// ---- DrawContext

DrawContext::DrawContext(RenderPass& pass, const Material& material, const MaterialPropertyBlock* block)
    : _pass(pass), _material(material), _block(block) {
    _main = GetTexture(ShaderProperty::MainTex);
    _mainScale = GetTextureScale(ShaderProperty::MainTex);
    _mainOffset = GetTextureOffset(ShaderProperty::MainTex);
}

DrawContext::~DrawContext() = default;

Texture& DrawContext::target() const { return _pass.target(); }

const MaterialPropertyBlock::Property* DrawContext::Find(int id) const {
    if (_block)
        if (auto* p = _block->Find(id)) return p;
    return _material.Find(id);
}

float DrawContext::GetFloat(int id, float fallback) const {
    auto* p = Find(id);
    return p ? p->value.x : fallback;
}
Color DrawContext::GetColor(int id, Color fallback) const {
    auto* p = Find(id);
    return p ? Color{p->value.x, p->value.y, p->value.z, p->value.w} : fallback;
}
Vector4 DrawContext::GetVector(int id) const {
    auto* p = Find(id);
    return p ? p->value : Vector4{};
}
Matrix4x4 DrawContext::GetMatrix(int id) const {
    auto* p = Find(id);
    return p ? p->matrix : Matrix4x4::identity();
}
const Texture* DrawContext::GetTexture(int id) const {
    auto* p = Find(id);
    const Texture* t = p ? p->texture.get() : nullptr;
    // A kernel sampling the texture it draws into would read pixels already changed by this draw,
    // so it gets a copy made on first request. All properties of this context share the copy; the
    // next draw has its own context and thus sees this draw's result. The copy lives only as long
    // as the context.
    if (t && t == &_pass.target()) {
        if (!_snapshot) {
            _snapshot = std::make_unique<Texture>(t->width(), t->height(), t->format(), t->name());
            _snapshot->LoadRawTextureData(t->data(), t->byteSize());
            _snapshot->set_filterMode(t->filterMode());
            _snapshot->set_wrapMode(t->wrapMode());
        }
        return _snapshot.get();
    }
    return t;
}
Vector2 DrawContext::GetTextureScale(int id) const {
    auto* p = Find(id);
    return p ? p->scale : Vector2{1, 1};
}
Vector2 DrawContext::GetTextureOffset(int id) const {
    auto* p = Find(id);
    return p ? p->offset : Vector2{};
}

PixelOps::TexelWalk DrawContext::MainWalk(const Span& s) const {
    // Call only with a main texture present. The offset moves the start but not the steps, which
    // are differences between neighbouring pixels.
    return PixelOps::MakeWalk(*_main, s.u * _mainScale.x + _mainOffset.x, s.v * _mainScale.y + _mainOffset.y,
                              s.du * _mainScale.x, s.dv * _mainScale.y);
}

}  // namespace Engine
