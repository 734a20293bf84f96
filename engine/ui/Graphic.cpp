/*
 * Draws canvas elements as textured quads or partly filled shapes, and reports changes of look so
 * they get redrawn. Draw asks the virtual QuadTexture for the texture and uv, StateFor for
 * material and clip and DrawColor for the color, then passes the vertices on. Image has its own
 * Draw for partial fills, while RawImage only supplies a different QuadTexture.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderChanges.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicDamage.h"

namespace Engine::UI {

namespace {
// A new look shows only under the graphic when it can say where that is.
void LookChanged(const Graphic& g) {
    if (!DamageWhereDrawn(g)) RenderChanges::Mark();
}
}  // namespace

void Graphic::set_color(Color c) {
    // Setting the same color again requests no redraw, so it can be assigned every frame.
    if (c == _color) return;
    _color = c;
    LookChanged(*this);
}
void Graphic::set_material(MaterialPtr m) {
    _material = std::move(m);
    // Marks a general change without trying the area report, even when the same material is set
    // again.
    RenderChanges::Mark();
}
void Graphic::set_tintMultiplier(Color c) {
    if (c == _tint) return;
    _tint = c;
    LookChanged(*this);
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

// Null when the object has a plain transform, so callers must check.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Graphic::Raycast(Vector3 world) const {
    auto* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(world);
}

const TexturePtr* Graphic::QuadTexture(Rect& uv) const {
    uv = {0, 0, 1, 1};
    return nullptr;
}

// The group alpha scales only the alpha channel: color alpha 0.8, tint alpha 0.5 and group alpha
// 0.5 give 0.2.
Color Graphic::DrawColor(float alpha) const {
    Color c = _color * _tint;
    c.a *= alpha;
    return c;
}

// The state only points at the block and the clip, so the caller must keep both alive until the
// draw is done.
DrawState Graphic::StateFor(const RectInt* clip, MaterialPropertyBlock& block, const TexturePtr* tex) const {
    DrawState s;
    s.material = _material ? _material.get() : Material::DefaultSprite().get();
    // A material that already has a main texture keeps it, and the graphic's own texture is then
    // not used.
    if (tex && *tex && !s.material->HasProperty(ShaderProperty::MainTex)) {
        block.SetTexture(ShaderProperty::MainTex, *tex);
        s.block = &block;
    }
    s.clip = clip;
    return s;
}

void Graphic::Draw(RenderPass& pass, float alpha, const RectInt* clip) {
    auto* rt = rectTransform();
    if (!rt) return;
    Rect uv;
    const TexturePtr* tex = QuadTexture(uv);
    MaterialPropertyBlock block;
    DrawState state = StateFor(clip, block, tex);
    Vector3 c[4];
    rt->GetWorldCorners(c);
    Color col = DrawColor(alpha);
    // Corners are taken as 0, 3, 2, 1 to walk round the outline with matching uvs; the order of
    // position and uv must change together.
    RasterVertex v[4] = {{pass.ToPixel(c[0]), {uv.xMin(), uv.yMin()}, col},
                         {pass.ToPixel(c[3]), {uv.xMax(), uv.yMin()}, col},
                         {pass.ToPixel(c[2]), {uv.xMax(), uv.yMax()}, col},
                         {pass.ToPixel(c[1]), {uv.xMin(), uv.yMax()}, col}};
    pass.DrawConvex(v, 4, state);
}

// ---- Image

void Image::set_sprite(SpritePtr s) {
    _sprite = std::move(s);
    LookChanged(*this);
}
void Image::set_type(ImageType t) {
    _type = t;
    LookChanged(*this);
}
void Image::set_fillMethod(FillMethod m) {
    _fillMethod = m;
    LookChanged(*this);
}
void Image::set_fillAmount(float f) {
    // NaN and infinities become 0, so the range tests in Draw can rely on a value from 0 to 1.
    f = std::isfinite(f) ? Mathf::Clamp01(f) : 0;
    if (f == _fill) return;
    _fill = f;
    LookChanged(*this);
}

const TexturePtr* Image::QuadTexture(Rect& uv) const {
    if (!_sprite) {
        uv = {0, 0, 1, 1};
        return nullptr;
    }
    uv = _sprite->uvRect();
    return &_sprite->texture();
}

void Image::Draw(RenderPass& pass, float alpha, const RectInt* clip) {
    // With this and the zero test below, the code further down sees only a fill strictly between 0
    // and 1.
    if (_type == ImageType::Simple || _fill >= 1) {
        Graphic::Draw(pass, alpha, clip);
        return;
    }
    if (_fill <= 0) return;
    auto* rt = rectTransform();
    if (!rt) return;
    Rect uv;
    const TexturePtr* tex = QuadTexture(uv);
    MaterialPropertyBlock block;
    DrawState state = StateFor(clip, block, tex);
    Rect r = rt->rect();
    Matrix4x4 m = rt->localToWorldMatrix();
    Color col = DrawColor(alpha);
    // A point of the rect at normalised (s, t) with its uv.
    auto vert = [&](float s, float t) {
        Vector3 w = m.MultiplyPoint3x4({r.x + s * r.width, r.y + t * r.height, 0});
        return RasterVertex{pass.ToPixel(w), {uv.x + s * uv.width, uv.y + t * uv.height}, col};
    };
    if (_fillMethod == FillMethod::Horizontal) {
        // Position and uv are cut by the same fraction, so the picture is cropped, not squeezed: a
        // fill of 0.25 on a 200 wide rect draws 50 units showing the left quarter.
        RasterVertex v[4] = {vert(0, 0), vert(_fill, 0), vert(_fill, 1), vert(0, 1)};
        pass.DrawConvex(v, 4, state);
        return;
    }
    // Radial: a fan from the centre, clockwise from the top, in steps of at most 45 degrees so
    // each piece stays a triangle inside the rect.
    float total = _fill * 2 * Mathf::PI;
    // Sine for x and cosine for y put angle 0 at the top and turn clockwise. k stretches the
    // direction until its larger part is 0.5, which lands on the edge: 45 degrees gives (1, 1), 90
    // degrees gives (1, 0.5).
    auto edgePoint = [&](float angle) {
        float dx = std::sin(angle), dy = std::cos(angle);
        float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return vert(0.5f + dx * k, 0.5f + dy * k);
    };
    // A fill of 0.3 is 108 degrees, so 2.4 rounds up to 3 steps of 36 degrees.
    int steps = std::max(1, int(std::ceil(total / (Mathf::PI / 4))));
    RasterVertex centre = vert(0.5f, 0.5f);
    for (int i = 0; i < steps; ++i) {
        float a0 = total * float(i) / float(steps), a1 = total * float(i + 1) / float(steps);
        // Corners between a0 and a1 split the piece so edges follow the rect's sides.
        float cuts[6] = {a0};  // a0, at most the four corners, a1; no allocation per frame
        int n = 1;
        // Odd multiples of 45 degrees point at the corners. In the step from 36 to 72 degrees the
        // cut at 45 makes two triangles; one straight edge would slice the corner off. The strict
        // comparisons avoid an empty triangle when a step ends exactly on a corner.
        for (int k = 1; k < 8; k += 2) {
            float corner = float(k) * Mathf::PI / 4;
            if (corner > a0 && corner < a1) cuts[n++] = corner;
        }
        cuts[n++] = a1;
        for (int j = 0; j + 1 < n; ++j) {
            RasterVertex tri[3] = {centre, edgePoint(cuts[j]), edgePoint(cuts[j + 1])};
            pass.DrawConvex(tri, 3, state);
        }
    }
}

// ---- RawImage

void RawImage::set_texture(TexturePtr t) {
    _texture = std::move(t);
    LookChanged(*this);
}
void RawImage::set_uvRect(Rect r) {
    _uv = r;
    LookChanged(*this);
}
const TexturePtr* RawImage::QuadTexture(Rect& uv) const {
    uv = _uv;
    // An unset texture is reported as null, giving a plain colored quad.
    return _texture ? &_texture : nullptr;
}

}  // namespace Engine::UI
