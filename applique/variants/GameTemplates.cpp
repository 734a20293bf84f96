/*
 * Builds the object trees of the two closing games in code and registers a builder for each
 * template address. A builder gets a parent, creates a root carrying the game's controller, then
 * adds clickable slots at fixed local positions and hands their sprites to the click controllers.
 * Number pictures are drawn at build time: a character file is parsed, its strokes are sampled
 * into short segments, and each pixel is shaded by its distance to the nearest segment. The games
 * start only later, when a scenario initializes and runs the controller on the root.
 */
#include "applique/variants/GameTemplates.h"

#include <algorithm>
#include <cmath>

#include "applique/scenes/CharacterTemplates.h"
#include "applique/scenes/StickerTemplates.h"
#include "applique/variants/ClosingGames.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "splines/core/TavoSplineGeometry.h"

namespace Pigmo::Minigames::AppliqueColoring {

namespace {
using namespace Engine;
// Base sorting order of the games' sprites; candies and coloured shapes use one more, so they draw
// over their ring or outline.
constexpr int kGameOrder = 16;
// Slot colliders have radius 0.75, so a step of 1.75 leaves a gap of 0.25 between neighbours.
constexpr float kSlotStep = 1.75f;
const char* const kShapes[] = {"Circle", "Square", "Triangle", "Star", "Heart"};
// BuildShapes indexes this by slot number 0 to 3, so it must keep at least four entries.
const Color32 kShapeColors[] = {{250, 90, 90, 255}, {80, 170, 250, 255}, {90, 200, 110, 255}, {255, 190, 40, 255}};

// Projects p onto the segment and clamps to its ends; z is ignored. With a = (0, 0), b = (4, 0)
// and p = (6, 0), t is 24 / 16, clamped to 1, and the distance is 2.
float SegmentDistance(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a, ap = p - a;
    // This is the squared length, which the projection needs; a zero-length segment takes t = 0
    // and so measures the distance to a.
    float len = ab.x * ab.x + ab.y * ab.y;
    float t = len > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len, 0.0f, 1.0f) : 0.0f;
    float dx = ap.x - ab.x * t, dy = ap.y - ab.y * t;
    return std::sqrt(dx * dx + dy * dy);
}

// A missing or malformed file is logged and yields nullopt, so one bad character doesn't stop the
// whole template from being built.
std::optional<CharacterSource> Load(const std::string& name) {
    try {
        return ReadCharacter(nlohmann::json::parse(Files::ReadAllText(CharacterFolder() / (name + ".json"))));
    } catch (const std::exception& e) {
        Log::Error("[AppliqueGames] " + name + ".json: " + e.what());
        return std::nullopt;
    }
}

SpriteRenderer* AddSprite(const char* name, Transform* parent, SpritePtr sprite, int order) {
    auto* g = GameObject::Create(name, parent);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->set_sprite(std::move(sprite));
    r->set_sortingOrder(order);
    return r;
}

GameObject* BuildNumbers(int count, Transform* parent) {
    auto* root = GameObject::Create("Numbers" + std::to_string(count), parent);
    auto* counter = root->AddComponent<CandyCounterController>();
    counter->_candySprites = {ShapeSprite("Candy", {240, 80, 120, 255}), ShapeSprite("Candy", {120, 90, 230, 255})};
    // A number that fails to load is skipped, not replaced, so later pictures move down one index.
    // The list is then shorter than the slot count, which the number scenario's CheckLimits
    // refuses.
    for (int n = 1; n <= count; ++n)
        if (auto c = Load(std::to_string(n))) counter->_numberSprites.push_back(CharacterSprite(*c, {250, 120, 60, 255}, 160, 6.2f, 4.0f));
    auto* number = AddSprite("Number", root->transform(), counter->_numberSprites.empty() ? nullptr : counter->_numberSprites[0],
                             kGameOrder);
    number->transform()->set_localPosition({-4.2f, 1.8f, 0});
    counter->_numberTransform = number->transform();
    counter->_numberSpriteRenderer = number;
    const SpritePtr ring = ShapeSprite("Ring", {150, 160, 190, 255});
    // Centres the row under the big number at x = -4.2. For three slots x0 is -4.2 - 1.75 = -5.95,
    // and the slots land at -5.95, -4.2 and -2.45.
    const float x0 = -4.2f - kSlotStep * float(count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        auto* slot = GameObject::Create("Slot" + std::to_string(i), root->transform());
        slot->transform()->set_localPosition({x0 + kSlotStep * float(i), -2.4f, 0});
        slot->AddComponent<CircleCollider2D>()->set_radius(0.75f);
        slot->AddComponent<Components::Collider2D_Button>();
        auto* click = slot->AddComponent<NumberClickController>();
        click->_circleSpriteRenderer = AddSprite("Circle", slot->transform(), ring, kGameOrder);
        // Starts without a sprite, so the slot shows just its ring at first.
        click->_candySpriteRenderer = AddSprite("Candy", slot->transform(), nullptr, kGameOrder + 1);
    }
    return root;
}

GameObject* BuildShapes(const std::string& shape, Transform* parent) {
    auto* root = GameObject::Create("Shapes" + shape, parent);
    root->AddComponent<ShapesController>();
    const SpritePtr outline = ShapeSprite(shape, {120, 130, 160, 255}, 128, true);
    for (int i = 0; i < 4; ++i) {
        auto* slot = GameObject::Create("Slot" + std::to_string(i), root->transform());
        // Two by two grid filled row by row: i % 2 picks x = -5.6 or -3.3, i / 2 picks y = 1.3 or
        // -1.3, so slot 2 is at (-5.6, -1.3).
        slot->transform()->set_localPosition({-5.6f + 2.3f * float(i % 2), 1.3f - 2.6f * float(i / 2), 0});
        slot->transform()->set_localScale({1.3f, 1.3f, 1});
        slot->AddComponent<CircleCollider2D>()->set_radius(0.8f);
        slot->AddComponent<Components::Collider2D_Button>();
        auto* click = slot->AddComponent<ShapeClickController>();
        click->_shapeSpriteRenderer = AddSprite("Shape", slot->transform(), outline, kGameOrder);
        click->_objectSpriteRenderer = AddSprite("Object", slot->transform(), ShapeSprite(shape, kShapeColors[i]), kGameOrder + 1);
    }
    return root;
}
}  // namespace

// Cost grows with pixels times segments: at size 160 a single three-point stroke means 25600
// pixels against 64 segments. With no usable stroke the picture is fully transparent.
SpritePtr CharacterSprite(const CharacterSource& character, Color32 color, int size, float worldSize,
                          float displaySize) {
    std::vector<std::pair<Vector3, Vector3>> segments;
    for (const auto& stroke : character.strokes) {
        // One point makes no curve, and the sample count below would be zero or negative.
        if (stroke.size() < 2) continue;
        Tavo::Splines::Core::TavoSplineGeometry g;
        g.points = stroke;
        const int n = 32 * int(stroke.size() - 1);
        Vector3 last = g.GetPointInfo(0).position;
        for (int i = 1; i <= n; ++i) {
            Vector3 p = g.GetPointInfo(float(i) / float(n)).position;
            segments.push_back({last, p});
            last = p;
        }
    }
    constexpr float kHalfWidth = 0.42f;
    auto t = Texture::Create(size, size);
    t->set_filterMode(FilterMode::Bilinear);
    const float unit = worldSize / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples the pixel's centre, with the character's origin in the middle of the square.
            // A worldSize of 6.2 covers -3.1 to 3.1; anything beyond is cut off.
            Vector3 p{(float(x) + 0.5f) * unit - worldSize / 2, (float(y) + 0.5f) * unit - worldSize / 2, 0};
            float d = 1e9f;
            for (const auto& [a, b] : segments) d = std::min(d, SegmentDistance(p, a, b));
            // Fades the edge over one pixel: half a pixel inside the line gives 1, exactly on the
            // edge 0.5, half a pixel outside 0. The alpha of `color` is not used.
            float alpha = std::clamp((kHalfWidth - d) / unit + 0.5f, 0.0f, 1.0f);
            t->SetPixel32(x, y, {color.r, color.g, color.b, uint8_t(alpha * 255)});
        }
    t->Apply();
    // Pixels per unit: 160 / 4 = 40, so the 160 pixel texture shows 4 units wide whatever its
    // resolution.
    return Sprite::Create(t, float(size) / displaySize);
}

void RegisterGameTemplates() {
    // The builders run after this loop has ended, so each captures its own copy of the number or
    // shape name.
    for (int n = 1; n <= 5; ++n)
        TemplateRegistry::Register("Templates/Applique/Numbers/" + std::to_string(n),
                                   [n](Transform* parent) { return BuildNumbers(n, parent); });
    for (const char* shape : kShapes)
        TemplateRegistry::Register(std::string("Templates/Applique/Shapes/") + shape,
                                   [s = std::string(shape)](Transform* parent) { return BuildShapes(s, parent); });
}

}  // namespace Pigmo::Minigames::AppliqueColoring
