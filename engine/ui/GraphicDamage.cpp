/*
 * Works out which pixels a graphic covers and reports them as damage, so a small change need not
 * redraw everything. A false result means the change is not fully reported and the caller must
 * mark it in the general way. TurnReportingDamage reports an object's area both before and after
 * its rotation changes.
 */
#include "engine/ui/GraphicDamage.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/UncountedChange.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

namespace {
// Graphics of a childless object with no other drawing component; empty when that does not hold.
std::vector<const Graphic*> OnlyGraphicsOf(const GameObject& g) {
    std::vector<const Graphic*> out;
    // Children would move with the object, but only its own graphics are looked at here.
    if (g.transform()->childCount() > 0) return {};
    for (const auto& c : g.components()) {
        if (auto* gr = dynamic_cast<const Graphic*>(c.get())) {
            if (gr->enabled()) out.push_back(gr);
        } else if (dynamic_cast<const Renderer*>(c.get()) || dynamic_cast<const Camera*>(c.get())) {
            return {};
        }
    }
    return out;
}
}  // namespace

bool DamageWhereDrawn(const Graphic& g) {
    if (!g.DrawsWithinRect()) return false;
    Rendering* rendering = Rendering::Current();
    RectTransform* rt = g.rectTransform();
    Canvas* canvas = g.canvas();
    if (!rendering || rendering->compositeCount() == 0 || !rt || !canvas) return false;
    // The same pixel mapping the canvas draws with: overlay canvases are in screen pixels.
    Matrix4x4 toPixel = Matrix4x4::identity();
    if (canvas->renderMode == RenderMode::ScreenSpaceCamera) {
        Camera* cam = canvas->worldCamera.get();
        if (!cam) cam = Camera::main();
        // A camera drawing into a texture has pixels that are not screen pixels, so the rectangle
        // would land in the wrong place.
        if (!cam || cam->targetTexture()) return false;
        toPixel = cam->worldToPixelMatrix();
    }
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // A rotated rect is covered by the upright box around its four mapped corners.
    for (const Vector3& w : c) {
        Vector3 p = toPixel.MultiplyPoint3x4(w);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Corners that are all NaN leave the starting infinities in place, as comparisons with NaN are
    // false, and are turned away here.
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return false;
    // Converting a float outside the int range is undefined. The limit also leaves room for the
    // margin and the subtraction below.
    auto toInt = [](float v) { return int(std::clamp(v, -1.0e8f, 1.0e8f)); };
    // A pixel either side for the filtered edges.
    int ix0 = toInt(std::floor(x0)) - 1, iy0 = toInt(std::floor(y0)) - 1;
    // An extent from 10.3 to 20.6 becomes 9 to 22, a width of 13.
    int ix1 = toInt(std::ceil(x1)) + 1, iy1 = toInt(std::ceil(y1)) + 1;
    rendering->AddDamage({ix0, iy0, ix1 - ix0, iy1 - iy0});
    return true;
}

bool DamageWhereDrawn(const GameObject& g) {
    std::vector<const Graphic*> graphics = OnlyGraphicsOf(g);
    if (graphics.empty()) return false;
    // All or none: a partly reported change would leave the rest undrawn.
    Rendering* rendering = Rendering::Current();
    if (!rendering) return false;
    for (const Graphic* gr : graphics)
        if (!gr->DrawsWithinRect() || !gr->rectTransform()) return false;
    bool all = true;
    // The call stands left of the && so that the remaining graphics are still reported after one
    // fails.
    for (const Graphic* gr : graphics) all = DamageWhereDrawn(*gr) && all;
    return all;
}

void TurnReportingDamage(Transform& t, Quaternion localRotation) {
    if (localRotation == t.localRotation()) return;
    GameObject* g = t.gameObject();
    // Reports the old place, so it must run before the rotation is set.
    if (!g || !DamageWhereDrawn(*g)) {
        t.set_localRotation(localRotation);
        return;
    }
    {
        // The scope covers only the rotation itself. If the new place cannot be reported
        // afterwards, MarkChanged makes up for the uncounted change.
        UncountedChanges uncounted;
        t.set_localRotation(localRotation);
    }
    if (!DamageWhereDrawn(*g)) Transform::MarkChanged();
}

}  // namespace Engine::UI
