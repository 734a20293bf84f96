#pragma once
// One render of one camera into one target: the drawing API renderers use. Geometry is given in
// world space (converted with the camera's world-to-pixel matrix) or directly in target pixels
// (x right, y up, pixel (i, j) covering [i, i+1) x [j, j+1)). A pixel is covered when its centre is
// inside the polygon, with half-open edges, so polygons sharing an edge never blend a pixel twice.
// Sprite masks of the render fill a coverage buffer that masked draws test.

#include <functional>
#include <memory>
#include <span>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine {

class Camera;
struct Span;

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

struct RasterVertex {
    Vector2 position;  // target pixels
    Vector2 uv;
    Color color = Color::white();
};

struct DrawState {
    const Material* material = nullptr;  // null draws with the default sprite material
    const MaterialPropertyBlock* block = nullptr;
    SpriteMaskInteraction mask = SpriteMaskInteraction::None;
    const RectInt* clip = nullptr;  // target pixels; null is the whole target
};

class RenderPass {
public:
    RenderPass(Texture& target, Camera* camera, const Matrix4x4& worldToPixel);
    ~RenderPass();
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;

    Texture& target() const { return _target; }
    // Limits every draw of the pass to `clip` (target pixels), as a partial repaint needs.
    void set_clip(RectInt clip);
    // Limits every draw to these rectangles, which must not overlap (a pixel in two would blend
    // twice): one walk of the scene repaints several damaged areas. clip() is then their bounds.
    void set_clips(const std::vector<RectInt>& clips);
    const RectInt& clip() const { return _clip; }
    // The rectangles the pass draws in: clip() alone unless set_clips gave several.
    std::span<const RectInt> clips() const {
        return _clips.empty() ? std::span<const RectInt>(&_clip, 1) : std::span<const RectInt>(_clips);
    }
    // Whether the pass draws in less than the whole target.
    bool clipped() const {
        return !_clips.empty() || _clip.x > 0 || _clip.y > 0 || _clip.width < _target.width() ||
               _clip.height < _target.height();
    }
    // Whether `rect` (target pixels) meets any rectangle the pass draws in.
    bool Touches(const RectInt& rect) const;
    Camera* camera() const { return _camera; }
    const Matrix4x4& worldToPixel() const { return _worldToPixel; }
    Vector2 ToPixel(Vector3 world) const {
        Vector3 p = _worldToPixel.MultiplyPoint3x4(world);
        return {p.x, p.y};
    }

    // A convex polygon of 3 or 4 vertices in either winding. Attributes are interpolated as an
    // affine function fitted to the first three corners (exact for triangles and parallelograms).
    void DrawConvex(const RasterVertex* vertices, int count, const DrawState& state);
    // The triangles of a mesh, its vertices placed by `localToWorld` and colored by `tint`.
    void DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, Color tint, const DrawState& state);
    // Only the triangles whose indices start at `firstIndex` (a sub-mesh drawn with its own state).
    void DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, Color tint, const DrawState& state,
                  size_t firstIndex, size_t indexCount);
    // Adds a sprite mask's shape: pixels whose texel alpha is above `alphaCutoff`.
    void AddMask(const RasterVertex* vertices, int count, const Texture* texture, Vector2 uvScale,
                 Vector2 uvOffset, float alphaCutoff);
    bool hasMask() const { return !_mask.empty(); }
    bool MaskAt(int x, int y) const {
        return !_mask.empty() && _mask[size_t(y) * size_t(_target.width()) + size_t(x)];
    }

    // Per-render state for kernels, made on first request and dropped with the pass.
    template <class T>
    T& State(const void* key) {
        auto& slot = _state[key];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }

    // Pixels drawn so far (after clipping and masks).
    uint64_t pixelsDrawn() const { return _pixelsDrawn; }

private:
    void Emit(const class DrawContext& ctx, const ShaderKernel& kernel, SpriteMaskInteraction mask,
              Span& span);

    // Calls f with each rectangle of the pass met by `extra` (a draw's own clip, or null), cut to it.
    template <class F>
    void ForEachClip(const RectInt* extra, F&& f) const;

    Texture& _target;
    RectInt _clip;
    std::vector<RectInt> _clips;  // set_clips' rectangles; empty for one clip
    Camera* _camera;
    Matrix4x4 _worldToPixel;
    std::vector<uint8_t> _mask;
    std::unordered_map<const void*, std::shared_ptr<void>> _state;
    uint64_t _pixelsDrawn = 0;
};

namespace Detail {
// Scan conversion used by RenderPass: calls `row(y, x0, x1, start, step)` for each covered run,
// where start holds the attributes (u, v, r, g, b, a) at the centre of pixel x0 and step their
// change per pixel. Returns false for a degenerate or non-finite polygon.
bool RasterizeConvex(const RasterVertex* v, int n, RectInt clip,
                     const std::function<void(int, int, int, const double*, const double*)>& row);
}  // namespace Detail

}  // namespace Engine
