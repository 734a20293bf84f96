/*
 * Converts between world units and target pixels for orthographic views, and draws what a camera
 * sees into its target. Cameras join the current app's registry when constructed and leave it when
 * destroyed; the static lookups walk that list. A render clears, collects the visible renderers,
 * sorts them, runs the queued passes, then draws masks before the other renderers. The target is
 * applied at the end, and only if something changed it.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/RenderChanges.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
// The current app's live cameras, in creation order.
struct CameraRegistry {
    std::vector<Camera*> all;
};
std::vector<Camera*>& registry() {
    // The list belongs to the app, and the lambda builds it when the app has none yet.
    return App::Current().System<CameraRegistry>([] { return std::make_shared<CameraRegistry>(); })->all;
}
}  // namespace

Camera::Camera() {
    registry().push_back(this);
    RenderChanges::Mark();
    if (App* app = App::TryCurrent()) Rendering::Of(*app);
}

Camera::~Camera() {
    auto& r = registry();
    // The app that was current at construction must be current here too, since the search expects
    // to find this camera in its list.
    r.erase(std::find(r.begin(), r.end(), this));
    RenderChanges::Mark();
}

void Camera::set_orthographicSize(float s) {
    _size = s;
    RenderChanges::Mark();
}
float Camera::aspect() const {
    if (_aspect > 0) return _aspect;
    return float(pixelWidth()) / float(pixelHeight());
}
void Camera::set_aspect(float a) {
    // Zero, negative, infinite and NaN values all become 0, which aspect() reads as following the
    // target.
    _aspect = a > 0 && std::isfinite(a) ? a : 0;
    RenderChanges::Mark();
}
void Camera::ResetAspect() { set_aspect(0); }
void Camera::set_clearFlags(CameraClearFlags f) {
    _clearFlags = f;
    RenderChanges::Mark();
}
void Camera::set_backgroundColor(Color c) {
    _background = c;
    RenderChanges::Mark();
}
void Camera::set_cullingMask(uint32_t mask) {
    _cullingMask = mask;
    RenderChanges::Mark();
}
void Camera::set_depth(float d) {
    _depth = d;
    RenderChanges::Mark();
}
void Camera::set_targetTexture(RenderTexturePtr t) {
    _target = std::move(t);
    RenderChanges::Mark();
}

Texture& Camera::activeTarget() const { return _target ? static_cast<Texture&>(*_target) : Screen::frame(); }
int Camera::pixelWidth() const { return activeTarget().width(); }
int Camera::pixelHeight() const { return activeTarget().height(); }

Rect Camera::viewRect() const {
    // All four corners are needed because a rotated camera can have its smallest x or y at any of
    // them.
    Vector3 c[4] = {ScreenToWorldPoint({0, 0, 0}), ScreenToWorldPoint({float(pixelWidth()), 0, 0}),
                    ScreenToWorldPoint({0, float(pixelHeight()), 0}),
                    ScreenToWorldPoint({float(pixelWidth()), float(pixelHeight()), 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return Rect::MinMax(x0, y0, x1, y1);
}

RectInt Camera::PixelRectOf(const Bounds& bounds, const Matrix4x4& worldToPixel) {
    Vector3 mn = bounds.min(), mx = bounds.max();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // The bits of k pick min or max for each axis: k = 5 takes max x, min y and max z. All eight
    // corners are tried because a rotation can make any of them the outermost.
    for (int k = 0; k < 8; ++k) {
        Vector3 p =
            worldToPixel.MultiplyPoint3x4({k & 1 ? mx.x : mn.x, k & 2 ? mx.y : mn.y, k & 4 ? mx.z : mn.z});
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // std::min and std::max pass over a NaN here, so if every corner is NaN the starting
    // infinities remain and the result is empty.
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return {};
    // Clamped well outside any target before the conversion to int.
    auto clampToInt = [](float v) { return int(std::clamp(v, -1.0e8f, 1.0e8f)); };
    // x from 10.3 to 20.2 gives ix0 = 9 and ix1 = 22, a width of 13. The clamp also keeps the
    // widths, at most 200000002, within an int.
    int ix0 = clampToInt(std::floor(x0)) - 1, iy0 = clampToInt(std::floor(y0)) - 1;
    int ix1 = clampToInt(std::ceil(x1)) + 1, iy1 = clampToInt(std::ceil(y1)) + 1;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// The inverse of ScreenToWorldPoint for x and y. With size 5 and a 200 x 100 target, hw is 10, so
// a view x of 5 lands at 5 * 10 + 100 = pixel 150.
Matrix4x4 Camera::worldToPixelMatrix() const {
    Transform* t = transform();
    // Built with unit scale, so scaling the camera's object does not change how much it sees.
    Matrix4x4 view = Matrix4x4::TRS(t->position(), t->rotation(), {1, 1, 1}).Inverse();
    float hh = _size, hw = _size * aspect();
    float w = float(pixelWidth()), h = float(pixelHeight());
    Matrix4x4 s;
    s.at(0, 0) = w / (2 * hw);
    s.at(0, 3) = w / 2;
    s.at(1, 1) = h / (2 * hh);
    s.at(1, 3) = h / 2;
    return s * view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float hh = _size, hw = _size * aspect();
    // Pixels become -1 to 1, then world units: with size 5 and a 200 x 100 target, x = 150 gives
    // 0.5 * 10 = 5. z is passed on unscaled.
    float lx = (screen.x / float(pixelWidth()) * 2 - 1) * hw;
    float ly = (screen.y / float(pixelHeight()) * 2 - 1) * hh;
    Transform* t = transform();
    return t->position() + t->rotation() * Vector3{lx, ly, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 p = worldToPixelMatrix().MultiplyPoint3x4(world);
    return {p.x, p.y, p.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, _near});
    return Ray(origin, transform()->rotation() * Vector3{0, 0, 1});
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / float(pixelWidth()), screen.y / float(pixelHeight()), screen.z};
}

namespace {
// Fills a rectangle of an RGBA target (an alpha-only one takes the alpha).
void FillRect(Texture& t, const RectInt& r, Color32 c) {
    for (int y = r.y; y < r.yMax(); ++y) {
        uint8_t* row = t.row(y);
        for (int x = r.x; x < r.xMax(); ++x) {
            if (t.format() == TextureFormat::Alpha8) {
                row[x] = c.a;
            } else {
                uint8_t* p = row + size_t(x) * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
    }
}
}  // namespace

void Camera::set_reportsScreenDamage(bool on) {
    _reportsScreenDamage = on;
    RenderChanges::Mark();
}

void Camera::Render() { RenderClipped(nullptr); }
void Camera::Render(const RectInt& clip) {
    const std::vector<RectInt> clips{clip};
    RenderClipped(&clips);
}
void Camera::Render(const std::vector<RectInt>& clips) { RenderClipped(&clips); }

// Null clips means a full redraw; a list, even an empty one, means a partial redraw.
void Camera::RenderClipped(const std::vector<RectInt>* clips) {
    if (!gameObject()) return;
    Texture& target = activeTarget();
    // Raised before the matrix and the view are computed, so a handler that moves or resizes the
    // camera still affects this render.
    onPreRender().Raise(*this);
    bool changed = false;
    RenderPass pass(target, this, worldToPixelMatrix());
    if (clips) pass.set_clips(*clips);
    if (_clearFlags == CameraClearFlags::SolidColor) {
        if (clips)
            for (const RectInt& r : pass.clips()) FillRect(target, r, Color32::FromColor(_background));
        else
            target.Fill(Color32::FromColor(_background));
        // A clear counts as a change even if no renderer draws, so a camera that now sees nothing
        // still applies its cleared target.
        changed = true;
    }
    Rect view = viewRect();
    struct Item {
        Renderer* r;
        int layer, order, orderInGroup;
        float z;
        int id;
    };
    std::vector<Item> items;
    const Matrix4x4 toPixel = clips ? worldToPixelMatrix() : Matrix4x4::identity();
    for (Renderer* r : Renderer::All()) {
        if (!r->gameObject() || !r->isActiveAndEnabled() || r->IsDestroyRequested()) continue;
        int layer = r->gameObject()->layer();
        // The range is tested first because shifting a 32-bit mask by a negative amount or by 32
        // or more is undefined. A mask of 5 admits layers 0 and 2.
        if (layer < 0 || layer > 31 || !((_cullingMask >> layer) & 1u)) continue;
        Bounds b = r->bounds();
        Vector3 mn = b.min(), mx = b.max();
        // Compares x and y only, and bounds that just touch the view's edge are kept.
        if (mx.x < view.xMin() || mn.x > view.xMax() || mx.y < view.yMin() || mn.y > view.yMax()) continue;
        // A partial redraw skips what lies wholly outside it.
        if (clips && !pass.Touches(PixelRectOf(b, toPixel))) continue;
        // A sorting group lifts its whole subtree to the group's order.
        const SortingGroup* group = SortingGroup::Of(*r);
        // Inside a group the renderer's own order drops to orderInGroup: group order 5 and own
        // order 2 give (5, 2), which draws after an ungrouped renderer of order 5, stored as (5,
        // 0).
        items.push_back({r, SortingLayer::GetLayerValueFromID(r->sortingLayerID()),
                         group ? group->sortingOrder() : r->sortingOrder(), group ? r->sortingOrder() : 0,
                         r->transform()->position().z, r->GetInstanceID()});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.orderInGroup != b.orderInGroup) return a.orderInGroup < b.orderInGroup;
        if (a.z != b.z) return a.z > b.z;  // farther first
        // std::sort is not stable, so the id settles ties and keeps equal items from swapping
        // between frames.
        return a.id < b.id;
    });
    // The queue is emptied before any pass runs, so a pass enqueued during Execute waits for the
    // next render and does not disturb this loop.
    auto passes = std::move(_queuedPasses);
    _queuedPasses.clear();
    for (auto& p : passes) {
        if (!p || p->renderPassEvent != RenderPassEvent::BeforeRenderingOpaques) continue;
        Log::Guarded(this, [&] {
            p->Execute(pass);
            changed = true;
        });
    }
    // Runs for the whole list before the first draw. Culling and sorting are already done, so a
    // renderer that moves itself here keeps its place in the order.
    for (auto& it : items) Log::Guarded(it.r, [&] { it.r->OnWillRenderObject(); });
    // Masks go first whatever their sort order, so all of them have drawn before the first
    // ordinary renderer.
    for (auto& it : items)
        if (it.r->isMask()) Log::Guarded(it.r, [&] { it.r->Render(pass); });
    for (auto& it : items)
        if (!it.r->isMask()) Log::Guarded(it.r, [&] { it.r->Render(pass); });
    if (changed || pass.pixelsDrawn() > 0) {
        // Applies to target textures only: a camera drawing to the screen frame uses Apply even
        // with the flag set.
        if (_reportsScreenDamage && _target)
            target.ApplyUnseen();
        else
            target.Apply();
    }
}

void Camera::EnqueuePass(std::shared_ptr<ScriptableRenderPass> pass) {
    if (pass) _queuedPasses.push_back(std::move(pass));
}

Camera* Camera::main() {
    // The registry is in creation order, so with several matches the oldest camera wins, whatever
    // its depth.
    for (Camera* c : registry())
        if (c->gameObject() && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

uint32_t Camera::damageReportingLayers() {
    uint32_t layers = 0;
    for (Camera* c : registry())
        if (c->gameObject() && !c->IsDestroyRequested() && c->_reportsScreenDamage && c->_target)
            layers |= c->_cullingMask;
    return layers;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : registry())
        if (c->gameObject() && c->isActiveAndEnabled() && !c->IsDestroyRequested()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

Event<Camera&>& Camera::onPreRender() {
    // One event serves all cameras of the process, not one per app; handlers tell cameras apart by
    // the argument.
    static Event<Camera&> e;
    return e;
}

}  // namespace Engine
