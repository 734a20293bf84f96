#pragma once
// Texture atlases of skeletons: pages (a texture and the primary material drawn with it) and named
// regions cut from them. A region's rect is in page pixels from the page image's top-left corner,
// as drawn; its page-normalised u, v (top-left) and u2, v2 (bottom-right) therefore run with v
// descending, because textures keep row 0 at the bottom. A rotated region is stored turned 90
// degrees clockwise in its page; width and height stay those of the unrotated picture.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Engine {

struct AtlasPage {
    std::string name;
    TexturePtr texture;
    int width = 0, height = 0;
    FilterMode filter = FilterMode::Bilinear;
    // Made at load from the template material with _MainTex set to the page texture.
    MaterialPtr material;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;           // top-left corner in page pixels
    int width = 0, height = 0;  // of the unrotated picture
    bool rotate = false;
    float u = 0, v = 0, u2 = 0, v2 = 0;

    // The page uv of a point given in region-relative uv (s right, t up over the unrotated picture).
    Vector2 PageUV(Vector2 st) const {
        if (rotate) return {u + st.y * (u2 - u), v + st.x * (v2 - v)};
        return {u + st.x * (u2 - u), v2 + st.y * (v - v2)};
    }
};

class Atlas {
public:
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    // Null when no region has the name.
    const AtlasRegion* FindRegion(const std::string& name) const;
    const AtlasPage& PageOf(const AtlasRegion& region) const { return pages[size_t(region.page)]; }
    // Fills u, v, u2, v2 of every region from its rect and page size.
    void ComputeUVs();
};

// An atlas document under content/ ("type": "SkeletonAtlas").
class AtlasAsset : public Asset {
public:
    std::shared_ptr<Atlas> atlas;
};

}  // namespace Engine
