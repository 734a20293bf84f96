/*
 * Lays out and draws UI canvases, and answers questions about fading, input and clipping by
 * walking up an object's parents. Each canvas enters a per-app registry on construction and leaves
 * it on destruction. Overlay canvases are drawn together from the screen overlay event, while a
 * camera canvas is drawn from Render during its own camera's pass. Both routes call UpdateLayout
 * before DrawGraphics, because culling and mask clipping work from the world corners that layout
 * has placed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/RenderChanges.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

namespace {
// The current app's live canvass, in creation order.
struct CanvasRegistry {
    // Non-owning pointers; the Canvas destructor keeps them from dangling.
    std::vector<Canvas*> all;
};
std::vector<Canvas*>& registry() {
    return App::Current().System<CanvasRegistry>([] { return std::make_shared<CanvasRegistry>(); })->all;
}
// Sorts a separate list so the registry stays in creation order. Lower orders draw first and end
// up underneath, and ties keep creation order: orders 0, 5, 0 draw as first, third, second.
void DrawOverlays(RenderPass& pass) {
    std::vector<Canvas*> overlays;
    for (Canvas* c : registry())
        if (c->gameObject() && c->isActiveAndEnabled() && c->renderMode == RenderMode::ScreenSpaceOverlay)
            overlays.push_back(c);
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    for (Canvas* c : overlays) {
        c->UpdateLayout();
        c->DrawGraphics(pass);
    }
}
}  // namespace

Canvas::Canvas() {
    registry().push_back(this);
    // A function-local static subscribes once, at the first canvas, however many follow.
    // DrawOverlays looks up the registry on each call, so one subscription serves whichever app is
    // current.
    static EventConnection hooked = Rendering::onScreenOverlay().Subscribe(DrawOverlays);
    (void)hooked;
    if (App* app = App::TryCurrent()) EventSystem::Of(*app);
}

Canvas::~Canvas() {
    auto& r = registry();
    // erase needs a valid position, so the app current here must be the one the canvas was
    // constructed under.
    r.erase(std::find(r.begin(), r.end(), this));
}

// This is the live registry, inactive canvases included. Creating or destroying a canvas while
// iterating over it invalidates the iteration; AllByRaycastOrder returns a copy instead.
const std::vector<Canvas*>& Canvas::All() { return registry(); }

void Canvas::Awake() {
    // UpdateLayout returns at once without a rect transform, so one is added first.
    if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
    UpdateLayout();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

namespace {
// Falls back to the main camera, and can still return null when there is none.
Camera* CameraOf(const Canvas& c) {
    Camera* cam = c.worldCamera.get();
    return cam ? cam : Camera::main();
}
// The camera a canvas lays out against (none for an overlay) and the pixel size it covers.
Camera* LayoutCamera(const Canvas& c, float& w, float& h) {
    w = float(Screen::width()), h = float(Screen::height());
    Camera* cam = c.renderMode == RenderMode::ScreenSpaceCamera ? CameraOf(c) : nullptr;
    // A camera-space canvas that finds no camera keeps the screen size and is laid out like an
    // overlay.
    if (cam) w = float(cam->pixelWidth()), h = float(cam->pixelHeight());
    return cam;
}
// Blending logarithms gives a geometric mean. At 3840 x 1080 against 1920 x 1080 the ratios are 2
// and 1: match 0 gives 2, match 1 gives 1, and 0.5 gives about 1.41. Both sizes must be positive
// for the logarithms to be finite.
float ScaleFor(const Canvas& c, float w, float h) {
    float lw = std::log2(w / c.referenceResolution.x), lh = std::log2(h / c.referenceResolution.y);
    return std::exp2(lw + (lh - lw) * Mathf::Clamp01(c.matchWidthOrHeight));
}
}  // namespace

// Computed afresh on each call, so it follows a resize even before the next UpdateLayout.
float Canvas::scaleFactor() const {
    float w, h;
    LayoutCamera(*this, w, h);
    return ScaleFor(*this, w, h);
}

void Canvas::UpdateLayout() {
    auto* rt = rectTransform();
    if (!rt) return;
    float w, h;
    Camera* cam = LayoutCamera(*this, w, h);
    float scale = ScaleFor(*this, w, h);
    Vector3 pos, s;
    Quaternion rot;
    if (cam) {
        // The orthographic size is half the view height, so size 5 over 1080 pixels gives 10 /
        // 1080 world units per pixel. Multiplied by the scale, this turns canvas units into world
        // units.
        float worldPerPixel = 2 * cam->orthographicSize() / h;
        rot = cam->transform()->rotation();
        pos = cam->transform()->position() + rot * Vector3{0, 0, planeDistance};
        s = Vector3{1, 1, 1} * (worldPerPixel * scale);
    } else {
        // For an overlay one world unit is one pixel; the root sits at the screen's middle because
        // its pivot is its centre.
        pos = {w / 2, h / 2, 0};
        s = {scale, scale, scale};
    }
    // Set only what changed, so a still screen stays idle.
    if (rt->position() != pos) rt->set_position(pos);
    if (!(rt->rotation() == rot)) rt->set_rotation(rot);
    if (rt->localScale() != s) rt->set_localScale(s);
    // Size in canvas units, before scaling: 3840 x 2160 at scale 2 gives 1920 x 1080.
    Vector2 size{w / scale, h / scale};
    if (rt->sizeDelta() != size || rt->pivot() != Vector2{0.5f, 0.5f})
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
    // Runs even when the root is unchanged, since elements below it may have changed on their own.
    LayoutRebuilder::RebuildUnder(rt);
    rt->Apply();
}

Vector3 Canvas::ScreenToCanvasWorld(Vector2 screen) const {
    // Uses planeDistance as depth because UpdateLayout puts the canvas plane at that distance from
    // the camera.
    if (renderMode == RenderMode::ScreenSpaceCamera)
        if (Camera* cam = CameraOf(*this))
            return cam->ScreenToWorldPoint({screen.x, screen.y, planeDistance});
    return {screen.x, screen.y, 0};
}

std::vector<Graphic*> Canvas::graphics() const {
    std::vector<Graphic*> out;
    gameObject()->Visit(false, [&](const GameObject* g) {
        for (auto* gr : g->GetComponents<Graphic>())
            if (gr->enabled()) out.push_back(gr);
        return false;
    });
    return out;
}

namespace {
// The pixel box around a rect transform's four world corners.
struct PixelBox {
    // Starts inside out, so the first corner sets all four sides. NaN corners fail the comparisons
    // and leave the sides infinite.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
};
PixelBox PixelBoxOf(const RectTransform& rt, const RenderPass& pass) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    PixelBox b;
    for (auto& p : c) {
        Vector2 px = pass.ToPixel(p);
        b.x0 = std::min(b.x0, px.x), b.y0 = std::min(b.y0, px.y), b.x1 = std::max(b.x1, px.x),
        b.y1 = std::max(b.y1, px.y);
    }
    return b;
}
}  // namespace

void Canvas::DrawGraphics(RenderPass& pass) {
    const bool partial = pass.clipped();
    for (Graphic* g : graphics()) {
        // A partial redraw passes over what lies wholly outside it before any parent lookups.
        if (partial && g->DrawsWithinRect())
            if (auto* rt = g->rectTransform()) {
                const PixelBox b = PixelBoxOf(*rt, pass);
                // A box that is not finite cannot be tested, so the graphic is drawn rather than
                // skipped.
                if (std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) &&
                    std::isfinite(b.y1)) {
                    // Converting a float beyond int range is undefined; this limit also leaves
                    // room for the sums and differences below.
                    auto toInt = [](float v) { return int(std::clamp(v, -1.0e8f, 1.0e8f)); };
                    // The box is padded to allow for edge pixels: 10.2 to 20.7 becomes start 9 and
                    // width 14.
                    int ix0 = toInt(std::floor(b.x0)) - 1, iy0 = toInt(std::floor(b.y0)) - 1;
                    if (!pass.Touches(
                            {ix0, iy0, toInt(std::ceil(b.x1)) + 2 - ix0, toInt(std::ceil(b.y1)) + 2 - iy0}))
                        continue;
                }
            }
        float alpha = CanvasGroup::AlphaAt(g->gameObject());
        // Skips invisible graphics before the mask lookup.
        if (alpha <= 0) continue;
        RectInt clip;
        bool clipped = RectMask2D::ClipAt(g->gameObject(), pass, clip);
        Log::Guarded(g, [&] { g->Draw(pass, alpha, clipped ? &clip : nullptr); });
    }
}

// Bounds this large keep a visibility test from dropping the canvas while its graphics lie away
// from the root.
Bounds Canvas::bounds() const { return Bounds(transform()->position(), {1e9f, 1e9f, 1e9f}); }

void Canvas::Render(RenderPass& pass) {
    // The null test on the pass camera matters because CameraOf may also return null, and two
    // nulls would compare equal.
    if (renderMode != RenderMode::ScreenSpaceCamera || !pass.camera() || pass.camera() != CameraOf(*this))
        return;
    UpdateLayout();
    DrawGraphics(pass);
}

// Overlays come first, then higher orders: overlay 0, camera 5, overlay 3 gives overlay 3, overlay
// 0, camera 5. Canvases awaiting destruction are left out.
std::vector<Canvas*> Canvas::AllByRaycastOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : registry())
        if (c->gameObject() && c->isActiveAndEnabled() && !c->IsDestroyRequested()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay,
             bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return ao;
        return a->sortingOrder() > b->sortingOrder();
    });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : AllByRaycastOrder()) c->UpdateLayout();
}

// ---- CanvasGroup

void CanvasGroup::set_alpha(float a) {
    // NaN never equals itself, so storing it would defeat the next test and mark a change on every
    // call; non-finite input becomes 0.
    a = std::isfinite(a) ? Mathf::Clamp01(a) : 0;
    if (a == _alpha) return;
    _alpha = a;
    RenderChanges::Mark();
}

// Groups multiply: 0.5 inside 0.5 gives 0.25, and no group gives 1.
float CanvasGroup::AlphaAt(const GameObject* g) {
    float a = 1;
    for (auto* cg : g->GetComponentsInParent<CanvasGroup>())
        if (cg->isActiveAndEnabled()) a *= cg->_alpha;
    return a;
}
// One disabling group is enough, and a nested group cannot turn interaction back on.
bool CanvasGroup::InteractableAt(const GameObject* g) {
    for (auto* cg : g->GetComponentsInParent<CanvasGroup>())
        if (cg->isActiveAndEnabled() && !cg->interactable) return false;
    return true;
}
bool CanvasGroup::BlocksRaycastsAt(const GameObject* g) {
    for (auto* cg : g->GetComponentsInParent<CanvasGroup>())
        if (cg->isActiveAndEnabled() && !cg->blocksRaycasts) return false;
    return true;
}

// ---- RectMask2D

bool RectMask2D::ClipAt(const GameObject* g, const RenderPass& pass, RectInt& out) {
    bool any = false;
    int x0 = INT32_MIN, y0 = INT32_MIN, x1 = INT32_MAX, y1 = INT32_MAX;
    for (auto* m : g->GetComponentsInParent<RectMask2D>()) {
        auto* rt = dynamic_cast<RectTransform*>(m->transform());
        if (!m->isActiveAndEnabled() || !rt) continue;
        const PixelBox b = PixelBoxOf(*rt, pass);
        // Pixels whose centres fall inside the mask.
        x0 = std::max(x0, Mathf::CeilToInt(b.x0 - 0.5f)), y0 = std::max(y0, Mathf::CeilToInt(b.y0 - 0.5f));
        // A mask from 10.5 to 20.4 covers pixels 10 to 19. Using the same rounding on both sides
        // lets masks that share an edge meet without overlap.
        x1 = std::min(x1, Mathf::CeilToInt(b.x1 - 0.5f)), y1 = std::min(y1, Mathf::CeilToInt(b.y1 - 0.5f));
        any = true;
    }
    // Masks that do not overlap give a zero-sized clip and still return true, so the object is
    // clipped away entirely rather than drawn unclipped.
    if (any) out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return any;
}

// Tests the world point against each mask rectangle directly, without pixel rounding, and ignores
// disabled masks just as ClipAt does.
bool RectMask2D::PassesAt(const GameObject* g, Vector3 world) {
    for (auto* m : g->GetComponentsInParent<RectMask2D>()) {
        auto* rt = dynamic_cast<RectTransform*>(m->transform());
        if (m->isActiveAndEnabled() && rt && !rt->ContainsWorldPoint(world)) return false;
    }
    return true;
}

}  // namespace Engine::UI
