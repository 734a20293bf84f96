/*
 * Turns one table of sticker kinds into placed stickers and palette copies, drawing the simple
 * shapes pixel by pixel from inside tests. RegisterStickerTemplates ties each table row to a
 * template path, and BuildStickerPalette loads the same path for the copy a child drags, so the
 * two path strings must stay alike. Both build a root with the collider and a "Scale" child with
 * the picture, which lets the controllers resize or mirror the picture without touching the root.
 * ShapeSprite works alone and also serves the tab icons.
 */
#include "applique/scenes/StickerTemplates.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace {
using namespace Engine;
constexpr int kDecorLayerBit = 9;
// Sets the pixel density of drawn pictures and the side of the colliders. Skeleton stickers follow
// kSkeletonScale instead, so change the two together.
constexpr float kStickerSize = 1.5f;   // world units of a placed sticker
constexpr float kSkeletonScale = 0.42f;
// Stickers must stay above the backing. A dragged drawn sticker goes from 30 to 80 with the
// default boost of DecorDragCloneController.
constexpr int kPaletteOrder = 20, kPaletteStickerOrder = 30;

// `color` is read only when `skeleton` is null.
struct StickerKind {
    const char* name;
    Color32 color;
    const char* skeleton;  // none for a drawn one
};
// The registered builders keep references to these rows, so the table must have static lifetime.
// Palettes look rows up by name, so row order is free.
const StickerKind kStickers[] = {
    {"Star", {255, 200, 40, 255}, nullptr},   {"Heart", {240, 80, 110, 255}, nullptr},
    {"Sun", {255, 150, 40, 255}, nullptr},    {"Flower", {190, 110, 230, 255}, nullptr},
    {"Chick", {}, "skeletons/Chick"},         {"Frog", {}, "skeletons/Frog"},
    {"Bunny", {}, "skeletons/Bunny"},
};

// Exact, case-sensitive match; null for an unknown name, which the caller must test.
const StickerKind* Kind(const std::string& name) {
    for (const auto& k : kStickers)
        if (name == k.name) return &k;
    return nullptr;
}

// Even-odd test: counts the edges that a ray from the point towards +x crosses, an odd count
// meaning inside. `j` trails `i` and starts at the last corner, which closes the polygon. An empty
// list gives false.
bool InPolygon(float x, float y, const std::vector<std::pair<float, float>>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        auto [xi, yi] = poly[i];
        auto [xj, yj] = poly[j];
        // Comparing both ends with the same `>` counts a shared corner once and skips level edges,
        // so the division never meets yj == yi.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// Corners alternate between the outer and inner radius, starting straight up. Five tips give ten
// corners 36 degrees apart.
std::vector<std::pair<float, float>> StarPoints(int tips, float outer, float inner) {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < tips * 2; ++i) {
        float a = float(std::numbers::pi) / 2 + float(i) * float(std::numbers::pi) / float(tips);
        float r = i % 2 == 0 ? outer : inner;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Inside test in a unit box [-1, 1]^2, y up.
std::function<bool(float, float)> ShapeTest(const std::string& name) {
    if (name == "Star") return [](float x, float y) { return InPolygon(x, y, StarPoints(5, 0.95f, 0.42f)); };
    if (name == "Heart")
        return [](float x, float y) {
            float X = x * 1.15f, Y = y * 1.15f + 0.25f;
            float a = X * X + Y * Y - 1;
            // The implicit heart curve: the left side is zero on the edge and negative inside.
            return a * a * a - X * X * Y * Y * Y <= 0;
        };
    if (name == "Sun")
        return [](float x, float y) {
            float r = std::hypot(x, y);
            if (r < 0.55f) return true;
            float a = std::atan2(y, x);
            // The cosine peaks eight times a turn, giving a ray every 45 degrees. A threshold of
            // 0.55 leaves each about 14 degrees wide.
            return r < 0.95f && std::cos(a * 8) > 0.55f;
        };
    if (name == "Flower")
        return [](float x, float y) {
            // The petals leave a small hole around the centre, which this disc closes.
            if (std::hypot(x, y) < 0.3f) return true;
            for (int i = 0; i < 5; ++i) {
                float a = float(i) * 2 * float(std::numbers::pi) / 5 + float(std::numbers::pi) / 2;
                if (std::hypot(x - 0.55f * std::cos(a), y - 0.55f * std::sin(a)) < 0.38f) return true;
            }
            return false;
        };
    if (name == "Candy")
        return [](float x, float y) {
            // The body is an ellipse with half axes 0.6 and 0.5. The wrapper ends start at |x| =
            // 0.5, inside the body, so they join it without a gap.
            if ((x * x) / 0.36f + (y * y) / 0.25f < 1) return true;
            float ax = std::abs(x);
            return ax > 0.5f && ax < 0.95f && std::abs(y) < (ax - 0.5f) * 1.1f;
        };
    if (name == "Ring")
        return [](float x, float y) {
            float r = std::hypot(x, y);
            return r < 0.92f && r > 0.72f;
        };
    if (name == "Circle") return [](float x, float y) { return std::hypot(x, y) < 0.92f; };
    if (name == "Square") return [](float x, float y) { return std::abs(x) < 0.82f && std::abs(y) < 0.82f; };
    if (name == "Triangle")
        return [](float x, float y) { return InPolygon(x, y, {{0, 0.9f}, {-0.95f, -0.75f}, {0.95f, -0.75f}}); };
    // An empty function marks an unknown name; ShapeSprite tests for it before sampling.
    return {};
}

// The root must already have its DecorDragController, which is dereferenced here to receive the
// effect.
void AddSparkle(GameObject* root) {
    auto* fx = GameObject::Create("Sparkle", root->transform());
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startColor = Color(1, 0.95f, 0.6f, 1);
    ps->sprite = Sprite::Create(Pigmo::Utils::UiBuild::Star(32, 4, 0.3f), 32);
    // Stays off until DecorDragController::Placed switches it on.
    fx->SetActive(false);
    root->GetComponent<DecorDragController>()->_effectParticleSystem = fx;
}

// The picture of a sticker under `scale`; the renderers at `order`.
void AddPicture(const StickerKind& kind, Transform* scale, int order) {
    if (kind.skeleton) {
        auto* g = GameObject::Create("Skeleton", scale);
        g->transform()->set_localPosition({0, -0.7f, 0});
        g->transform()->set_localScale({kSkeletonScale, kSkeletonScale, 1});
        auto* s = g->AddComponent<SkeletonAnimation>();
        s->skeletonDataAsset = Resources::Load<SkeletonDataAsset>(kind.skeleton);
        // Only the starting value: a placed sticker's Initialize picks the animation by facing,
        // and a palette sticker's replaces it with the held pose.
        s->startingAnimation = kIdle;
        s->set_sortingOrder(order);
        return;
    }
    auto* g = GameObject::Create("Picture", scale);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->set_sprite(ShapeSprite(kind.name, kind.color));
    r->set_sortingOrder(order);
}

std::vector<Vector2> Square(float half) { return {{-half, -half}, {half, -half}, {half, half}, {-half, half}}; }

// The controller is added before AddSparkle because that call looks it up on the root.
GameObject* BuildPlacedSticker(const StickerKind& kind, Transform* parent) {
    auto* root = GameObject::Create(kind.name, parent);
    root->set_layer(kDecorLayerBit);
    auto* decor = root->AddComponent<DecorDragController>();
    root->AddComponent<SortingGroup>();
    // The square is symmetric about x = 0, so mirroring the sticker leaves its touch area
    // unchanged.
    root->AddComponent<PolygonCollider2D>()->set_points(Square(kStickerSize / 2));
    auto* scale = GameObject::Create("Scale", root->transform());
    decor->_scaleTransform = scale->transform();
    // Order 0 is enough, as stacking between placed stickers goes through the root's sorting
    // group.
    AddPicture(kind, scale->transform(), 0);
    AddSparkle(root);
    return root;
}
}  // namespace

// Takes 3 x 3 samples per pixel: the share inside becomes the alpha, and a second, tighter test
// separates the fill from a darker rim. Null for an unknown name.
SpritePtr ShapeSprite(const std::string& name, Color32 color, int size, bool outline) {
    auto shape = ShapeTest(name);
    if (!shape) return nullptr;
    // An outline is the shape less the shape grown by a fifth about the centre.
    std::function<bool(float, float)> inside = shape;
    // Sampling at 1.25 times the coordinates shrinks the shape to 0.8 of its size, and removing
    // that leaves a band. For "Circle" it runs from radius 0.736 to 0.92.
    if (outline) inside = [shape](float u, float v) { return shape(u, v) && !shape(u * 1.25f, v * 1.25f); };
    auto t = Texture::Create(size, size);
    t->set_filterMode(FilterMode::Bilinear);
    const Color32 rim{uint8_t(color.r * 0.7f), uint8_t(color.g * 0.7f), uint8_t(color.b * 0.7f), 255};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int hits = 0, core = 0;
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) {
                    // Maps the sample centres at 1/6, 1/2 and 5/6 of the pixel to [-1, 1]. Row 0
                    // is the bottom of the shape's box.
                    float u = (float(x) + (float(sx) + 0.5f) / 3) / float(size) * 2 - 1;
                    float v = (float(y) + (float(sy) + 0.5f) / 3) / float(size) * 2 - 1;
                    if (inside(u, v)) ++hits;
                    // Scaling by 1.1 tests against the shape at about 0.91 of its size; one sample
                    // outside that makes the pixel rim.
                    if (inside(u * 1.1f, v * 1.1f)) ++core;
                }
            Color32 c = core == 9 ? color : rim;
            // Five hits of nine give alpha 141. Fully clear pixels still carry the rim colour, so
            // bilinear filtering brings no foreign colour into the edge.
            t->SetPixel32(x, y, {c.r, c.g, c.b, uint8_t(hits * 255 / 9)});
        }
    t->Apply();
    // Pixels per unit grow with the texture, so the width stays 1.5 units: 128 pixels give about
    // 85.3 per unit, 80 give 53.3.
    return Sprite::Create(t, float(size) / kStickerSize);
}

// Built on the first call and kept, so the reference stays valid. The names must match kStickers
// rows to be shown.
const std::vector<StickerPaletteSet>& StickerPaletteSets() {
    static const std::vector<StickerPaletteSet> sets{{{"Star", "Heart", "Sun", "Flower"}},
                                                     {{"Chick", "Frog", "Bunny"}}};
    return sets;
}

// Any index other than 0 gives the heart. Each call draws a new sprite.
SpritePtr StickerIcon(int palette) {
    return palette == 0 ? ShapeSprite("Star", {255, 255, 255, 255}, 80) : ShapeSprite("Heart", {255, 255, 255, 255}, 80);
}

PaletteController* BuildStickerPalette(const StickerPaletteSet& set, Transform* parent) {
    auto* g = GameObject::Create("StickerPalette", parent);
    auto* palette = g->AddComponent<PaletteController>();
    auto* back = GameObject::Create("Back", g->transform());
    auto* backRenderer = back->AddComponent<SpriteRenderer>();
    // One pixel at one pixel per unit makes a 1 x 1 square, so the local scale below is the
    // backing's size in units.
    backRenderer->set_sprite(Sprite::Create(Texture::FromPixels(1, 1, {Color32{255, 255, 255, 225}}), 1));
    backRenderer->set_sortingOrder(kPaletteOrder);
    back->transform()->set_localScale({2.3f, 8.4f, 1});
    const float step = 2.0f;
    // Centres the column on the palette: four stickers stand at 3, 1, -1 and -3, three at 2, 0 and
    // -2.
    float y = step * float(set.stickers.size() - 1) / 2;
    for (const std::string& name : set.stickers) {
        const StickerKind* kind = Kind(name);
        // An unknown name is passed over before `y` moves, so it takes up no slot.
        if (!kind) continue;
        auto* sticker = GameObject::Create(name, g->transform());
        sticker->set_layer(kDecorLayerBit);
        sticker->transform()->set_localPosition({0, y, 0});
        y -= step;
        auto* clone = sticker->AddComponent<DecorDragCloneController>();
        clone->_usingAnimator = false;
        clone->_cloneTemplate = Resources::Load<TemplateAsset>(std::string("Templates/Applique/Stickers/") + name);
        // Only the animals turn around after a placement; drawn shapes keep their facing.
        clone->_mirrorAfterPlace = kind->skeleton != nullptr;
        sticker->AddComponent<PolygonCollider2D>()->set_points(Square(kStickerSize / 2));
        auto* scale = GameObject::Create("Scale", sticker->transform());
        clone->_scaleTransform = scale->transform();
        AddPicture(*kind, scale->transform(), kPaletteStickerOrder);
    }
    return palette;
}

void RegisterStickerTemplates() {
    // Capturing `kind` by reference is sound because it names an element of the static table, not
    // a loop copy. The builder can therefore run long after this function returns.
    for (const auto& kind : kStickers)
        TemplateRegistry::Register(std::string("Templates/Applique/Stickers/") + kind.name,
                                   [&kind](Transform* parent) { return BuildPlacedSticker(kind, parent); });
}

}  // namespace Pigmo::Minigames::AppliqueColoring
