/*
 * Draws the brush masks, tiles and glitters texel by texel and binds them to five sets of tool
 * settings. FreeColoringTools pulls the rest together: it builds the sprites and collections, then
 * derives most tools by copying an earlier one and overriding fields. A setting changed on an
 * earlier tool before it is copied therefore reaches the later ones too. Brush, fill and eraser
 * share one palette object.
 */
#include "coloring/scenes/DemoPaintTools.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/Sprite.h"

namespace Pigmo::Minigames::Coloring::DemoPaint {

namespace {
using namespace Engine;

// Distance is taken from texel centres and divided by the radius, so it is 0 in the middle and 1
// at the rim. Only the outer `soft` share fades: with 0.35 the disc is opaque up to d = 0.65.
// `soft` is a divisor and must be above zero.
TexturePtr SoftDisc(int size, float soft) {
    auto t = Texture::Create(size, size, TextureFormat::Alpha8, "SoftBrush");
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            float a = std::clamp((1.0f - d) / soft, 0.0f, 1.0f);
            // Smoothstep flattens both ends of the ramp, so no ring shows where the fade begins; a
            // = 0.25 gives 0.15625, stored as 40.
            t->row(y)[x] = uint8_t(std::nearbyint(a * a * (3 - 2 * a) * 255));
        }
    return t;
}

// Calls `color` once per texel, row by row with x running fastest. Glitter's random sequence
// depends on that order.
template <class F>
TexturePtr Tile(const char* name, F color) {
    auto t = Texture::Create(64, 64, TextureFormat::RGBA32, name);
    t->set_wrapMode(TextureWrapMode::Repeat);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t->SetPixel32(x, y, color(x, y));
    return t;
}

// The radius limit swings with cos(5a), which makes five tips. For r = 12 it runs from 12 at a tip
// down to 12 * 0.505 = 6.06 in a notch.
bool InStar(float x, float y, float cx, float cy, float r) {
    float a = std::atan2(y - cy, x - cx), d = std::hypot(x - cx, y - cy);
    float k = 0.55f + 0.45f * std::cos(5 * a);
    return d < r * (0.45f + 0.55f * k);
}

TexturePtr Glitter(const char* name, Color32 base, Color32 spark, uint64_t seed) {
    RandomGenerator random;
    random.Seed(seed);
    return Tile(name, [&](int, int) {
        // One draw per texel: below 7 is white, 7 to 29 is spark, the rest base. The fixed seed
        // repeats the same picture on each start.
        int v = random.Range(0, 100);
        if (v < 7) return Color32{255, 255, 255, 255};
        if (v < 30) return spark;
        return base;
    });
}
}  // namespace

std::shared_ptr<ColorCollection> Palette() {
    auto c = std::make_shared<ColorCollection>();
    c->_colors = {{0.93f, 0.26f, 0.26f, 1}, {1.0f, 0.55f, 0.18f, 1}, {1.0f, 0.85f, 0.2f, 1},  {0.55f, 0.82f, 0.25f, 1},
                  {0.16f, 0.65f, 0.35f, 1}, {0.25f, 0.75f, 0.9f, 1},  {0.2f, 0.42f, 0.9f, 1},   {0.55f, 0.35f, 0.85f, 1},
                  {1.0f, 0.55f, 0.75f, 1},  {0.6f, 0.4f, 0.25f, 1},   {0.55f, 0.55f, 0.58f, 1}, {0.12f, 0.12f, 0.14f, 1}};
    return c;
}

std::shared_ptr<TextureCollection> Patterns() {
    auto c = std::make_shared<TextureCollection>();
    // Each motif's period divides the 64-texel tile (stripes and dots 16, checks and stars 32), so
    // no seam shows when the texture repeats.
    c->_textures = {
        Tile("Stripes", [](int x, int y) { return ((x + y) / 8) % 2 ? Color32{255, 120, 170, 255} : Color32{255, 230, 120, 255}; }),
        Tile("Dots", [](int x, int y) {
            // Subtracting 7.5 centres the dot in its 16-texel cell, whose columns run from 0 to
            // 15.
            float dx = float(x % 16) - 7.5f, dy = float(y % 16) - 7.5f;
            return dx * dx + dy * dy < 20 ? Color32{60, 150, 230, 255} : Color32{200, 235, 255, 255};
        }),
        Tile("Checks", [](int x, int y) { return (x / 16 + y / 16) % 2 ? Color32{120, 200, 90, 255} : Color32{230, 250, 200, 255}; }),
        Tile("Stars", [](int x, int y) {
            bool star = InStar(float(x % 32), float(y % 32), 15.5f, 15.5f, 12);
            return star ? Color32{255, 200, 40, 255} : Color32{110, 80, 190, 255};
        })};
    return c;
}

std::shared_ptr<TextureCollection> Glitters() {
    auto c = std::make_shared<TextureCollection>();
    c->_textures = {Glitter("GlitterGold", {255, 200, 70, 170}, {255, 240, 160, 230}, 3),
                    Glitter("GlitterPink", {255, 120, 200, 160}, {255, 210, 240, 230}, 5),
                    Glitter("GlitterBlue", {110, 170, 255, 160}, {200, 235, 255, 230}, 7)};
    return c;
}

std::vector<ToolOptions> FreeColoringTools(Vector2 paintSize) {
    auto colors = Palette();
    SpritePtr soft = Sprite::Create(SoftDisc(128, 0.35f), 200);  // 0.64 units across
    float side = std::max(paintSize.x, paintSize.y);
    // Four texels at 4 / side texels per unit measure `side` units, so the square covers the
    // longer side of the picture whatever its size.
    SpritePtr solid = Sprite::Create(Texture::FromPixels(4, 4, std::vector<Color32>(16, Color32{255, 255, 255, 255})), 4 / side);

    ToolOptions brush;
    brush.name = "Brush";
    brush._type = PaintTool::Brush;
    brush._move = true;
    brush._repeatCount = 8;
    brush._brushSprite = soft;
    brush.colorCollection = colors;
    ToolOptions glitter = brush;
    glitter.name = "Glitter";
    glitter._type = PaintTool::Pattern;
    // The copy brought the brush's palette along; it is cleared because this tool takes its look
    // from patternCollection.
    glitter.colorCollection = nullptr;
    glitter.patternCollection = Glitters();
    glitter._patternScale = {16, 16};
    glitter._scale = {1.3f, 1.3f};
    ToolOptions pattern = glitter;
    pattern.name = "Pattern";
    pattern.patternCollection = Patterns();
    pattern._patternScale = {8, 8};
    // Starts from the defaults instead of a copy, so no stroke setting of the brush leaks into the
    // fill.
    ToolOptions fill;
    fill.name = "Fill";
    fill._type = PaintTool::Fill;
    fill._once = true;
    fill._tile = true;
    fill._size = paintSize;
    fill._brushSprite = solid;
    fill.colorCollection = colors;
    fill._colorIndex = 5;
    ToolOptions eraser = brush;
    eraser.name = "Eraser";
    eraser._type = PaintTool::Eraser;
    eraser._erase = true;
    eraser._scale = {1.6f, 1.6f};
    return {brush, glitter, pattern, fill, eraser};
}

}  // namespace Pigmo::Minigames::Coloring::DemoPaint
