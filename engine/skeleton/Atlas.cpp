/*
 * Looks up atlas regions by name and turns their pixel rects into page uvs.
 */
#include "engine/skeleton/Atlas.h"

namespace Engine {

const AtlasRegion* Atlas::FindRegion(const std::string& name) const {
    for (const auto& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

void Atlas::ComputeUVs() {
    for (auto& r : regions) {
        const AtlasPage& p = pages[size_t(r.page)];
        float w = float(p.width), h = float(p.height);
        // A rotated region swaps its sides: a 30 by 10 picture covers 10 by 30 page pixels.
        int packedW = r.rotate ? r.height : r.width, packedH = r.rotate ? r.width : r.height;
        r.u = float(r.x) / w;
        r.u2 = float(r.x + packedW) / w;
        r.v = 1.0f - float(r.y) / h;
        r.v2 = 1.0f - float(r.y + packedH) / h;
    }
}

}  // namespace Engine
