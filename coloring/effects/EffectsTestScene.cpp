/*
 * Builds a scene that shows the sprite effects together, with every texture drawn in code so that
 * no image files are needed. The helpers make the textures and the flower's area map;
 * BuildEffectsTest then places clouds, grass, flower and vignette, layered by sorting order.
 * RegisterEffectsTestScene has to run before the scene can be found by name.
 */
#include "coloring/effects/EffectsTestScene.h"

#include <cmath>
#include <memory>

#include "coloring/effects/BackgroundHorizontalScroll.h"
#include "coloring/effects/EffectKernels.h"
#include "coloring/effects/SpriteUVScroll.h"
#include "coloring/effects/TavoColoring.h"
#include "coloring/effects/TavoColoringCreationConfig.h"
#include "coloring/effects/TavoColoringSprite.h"
#include "coloring/effects/VignetingSprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Tavo::Fx::Sprites {

namespace {
using namespace Engine;

// Opaque out to 5/6 of the radius, then fading to clear at the rim: at 0.9 of the radius alpha is
// about 0.6 * 255 = 153. The half pixel added to x and y measures from pixel centres.
TexturePtr SoftDisc(int size) {
    auto t = Texture::Create(size, size, TextureFormat::RGBA32, "Cloud");
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            t->SetPixel32(x, y, {255, 255, 255, uint8_t(std::clamp((1 - d) * 6, 0.0f, 1.0f) * 255)});
        }
    t->Apply();
    return t;
}

// Diagonal bands 24 pixels wide, so the pattern repeats every 48 pixels. A width that is a
// multiple of 48, such as 1920, scrolls sideways without a seam.
TexturePtr Stripes(int width, int height) {
    auto t = Texture::Create(width, height, TextureFormat::RGBA32, "Stripes");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool on = ((x + y) / 24) % 2 == 0;
            t->SetPixel32(x, y, on ? Color32{120, 200, 90, 255} : Color32{90, 170, 70, 255});
        }
    t->Apply();
    return t;
}

// Dark, soft edges over a clear middle.
TexturePtr VignetteTexture(int width, int height) {
    auto t = Texture::Create(width, height, TextureFormat::RGBA32, "Vignette");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Maps pixel centres to -1..1 on both axes, so the shading follows the shape of the
            // picture rather than a circle.
            float dx = (x + 0.5f) / width * 2 - 1, dy = (y + 0.5f) / height * 2 - 1;
            // Dividing by the corner distance puts the corners at about 1 and the middle of an
            // edge at about 0.71.
            float d = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);
            float a = std::clamp((d - 0.55f) / 0.45f, 0.0f, 1.0f);
            // Squaring softens the inner rim: at 0.71, a is about 0.35 and alpha only about 24,
            // against nearly 200 in the corners.
            t->SetPixel32(x, y, {20, 10, 50, uint8_t(a * a * 200)});
        }
    t->Apply();
    return t;
}

// A flower of 300 x 300 pixels: area 1 the middle, 2 to 6 the petals, 7 the stem, 8 the leaf.
std::shared_ptr<Coloring::TavoColoring> Flower() {
    const int w = 300, h = 300;
    // Indexed by column first, px[x][y], and starts as paper everywhere.
    std::vector<std::vector<int>> px(w, std::vector<int>(h, 0));
    const float cx = 150, cy = 190;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float d = std::hypot(fx - cx, fy - cy);
            int area = 0;
            if (d < 30)
                area = 1;
            else if (d < 34)
                area = 0;  // the outline ring stays paper
            else if (d < 95) {
                // atan2 gives -pi to pi; adding pi moves it to 0 to 2 pi, so the petal number
                // cannot be negative.
                float angle = std::atan2(fy - cy, fx - cx) + 3.14159265f;
                // The remainder catches the full turn, which would otherwise give a sixth petal.
                int petal = int(angle / (2 * 3.14159265f) * 5) % 5;
                float within = std::fmod(angle / (2 * 3.14159265f) * 5, 1.0f);
                // The petal's length at this angle: 95 along its centre line, where within is 0.5,
                // 47.5 at one sixth of its width, and 0 at its sides.
                float reach = 95 * std::sin(within * 3.14159265f);
                // The margins at both sides leave a strip of paper between neighbouring petals.
                if (d < reach && within > 0.04f && within < 0.96f) area = 2 + petal;
            }
            // Tests only pixels still at 0, so a petal wins over the leaf, and the leaf over the
            // stem below.
            if (area == 0 && fy < 100 && fy > 40) {
                // An ellipse around (196, 72) with half axes of 45 and 18; subtracting 0.35 of the
                // x distance makes it rise to the right.
                float lx = fx - 196, ly = fy - 72 - (fx - 196) * 0.35f;
                if ((lx * lx) / (45.0f * 45) + (ly * ly) / (18.0f * 18) < 1) area = 8;
            }
            // The stem is 16 pixels wide and runs from y = 6 up to 150, filling only what is still
            // paper.
            if (area == 0 && std::abs(fx - cx) < 8 && fy < cy - 40 && fy > 6) area = 7;
            px[x][y] = area;
        }
    auto c = std::make_shared<Coloring::TavoColoring>();
    // The paper (area 0) is clear: the outline drawn over the picture shows what to tap.
    c->SetImage(w, h, px,
                {Color(1, 1, 1, 0), Color(1, 0.8f, 0.1f, 1), Color(1, 0.35f, 0.45f, 1),
                 Color(0.95f, 0.5f, 0.9f, 1), Color(0.55f, 0.45f, 1, 1), Color(0.35f, 0.7f, 1, 1),
                 Color(1, 0.55f, 0.25f, 1), Color(0.3f, 0.65f, 0.25f, 1), Color(0.45f, 0.8f, 0.3f, 1)});
    return c;
}

// Ink where an area meets another, two pixels wide, over a clear ground.
TexturePtr Outline(const Coloring::TavoColoring& c) {
    const int w = c._width, h = c._height;
    auto t = Texture::Create(w, h, TextureFormat::RGBA32, "FlowerOutline");
    // Clamping makes a neighbour outside the picture repeat the border pixel, so no ink appears
    // along the picture's own edges. The stored pixels are row by row, unlike the column-first
    // list in Flower.
    auto at = [&](int x, int y) {
        return c._pixels[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t a = at(x, y);
            bool edge = false;
            // Looks one and then two pixels away in four directions and stops at the first
            // difference. Both areas at a border see each other, so ink falls on both sides of it.
            for (int d = 1; d <= 2 && !edge; ++d)
                edge = at(x + d, y) != a || at(x - d, y) != a || at(x, y + d) != a || at(x, y - d) != a;
            t->SetPixel32(x, y, edge ? Color32{60, 40, 80, 255} : Color32{0, 0, 0, 0});
        }
    t->Apply();
    return t;
}

// Sets up the camera first, then the layers from back to front. The unused scene parameter is
// there to match the builder type the registry expects.
void BuildEffectsTest(Scene&) {
    RegisterEffectKernels();
    auto* camObject = GameObject::Create("Main Camera");
    camObject->set_tag("MainCamera");
    camObject->transform()->set_position({0, 0, -10});
    auto* camera = camObject->AddComponent<Camera>();
    // Half the view height, so the view is 10.8 units tall and, at 16:9, 19.2 wide; the grass and
    // vignette sizes below follow from this.
    camera->set_orthographicSize(5.4f);
    camera->set_backgroundColor(Color(0.6f, 0.85f, 1, 1));

    // Clouds drifting right and wrapping.
    auto* clouds = GameObject::Create("Clouds");
    // All four x values lie between the scroll markers at -11 and 11, so each cloud starts at its
    // own fraction of the range.
    const float cloudX[] = {-7, -2, 3, 8}, cloudY[] = {3.6f, 4.3f, 3.2f, 4.0f};
    for (int i = 0; i < 4; ++i) {
        auto* cloud = GameObject::Create("Cloud" + std::to_string(i + 1), clouds->transform());
        cloud->transform()->set_position({cloudX[i], cloudY[i], 0});
        cloud->transform()->set_localScale({1.8f, 1, 1});
        cloud->AddComponent<SpriteRenderer>()->set_sprite(Sprite::Create(SoftDisc(160), 100));
    }
    auto* start = GameObject::Create("ScrollStart");
    start->transform()->set_position({-11, 0, 0});
    auto* finish = GameObject::Create("ScrollFinish");
    finish->transform()->set_position({11, 0, 0});
    auto* scroll = GameObject::Create("CloudScroll")->AddComponent<BackgroundHorizontalScroll>();
    scroll->_startPosition = start->transform();
    scroll->_finishPosition = finish->transform();
    scroll->_itemsRoot = clouds->transform();
    // At 1.2 units a second, crossing the 22 units between the markers takes about 18.3 seconds.
    scroll->_worldVelocity = 1.2f;

    // A grass band scrolling inside its own sprite.
    auto* band = GameObject::Create("Grass");
    band->transform()->set_position({0, -4.4f, 0});
    auto* bandRenderer = band->AddComponent<SpriteRenderer>();
    // At 100 pixels a unit the band is 19.2 units wide, the full 16:9 view, and 2.2 tall, so from
    // its centre at -4.4 it reaches just below the bottom edge.
    bandRenderer->set_sprite(Sprite::Create(Stripes(1920, 220), 100));
    bandRenderer->set_sharedMaterial(Material::Create(kUVScrollShader));
    band->AddComponent<SpriteUVScroll>()->_worldVelocity = 2;

    // The palette flower, revealed by taps.
    auto* flower = GameObject::Create("Flower");
    flower->transform()->set_position({0, -0.3f, 0});
    flower->transform()->set_localScale({2.2f, 2.2f, 1});
    auto* flowerRenderer = flower->AddComponent<SpriteRenderer>();
    flowerRenderer->set_sharedMaterial(Material::Create(kPaletteShader));
    flowerRenderer->set_sortingOrder(5);
    // Matches the 300 x 300 picture at 100 pixels a unit, before the object's scale.
    flower->AddComponent<BoxCollider2D>()->set_size({3, 3});
    auto picture = Flower();
    flower->AddComponent<Coloring::TavoColoringSprite>()->_coloring = picture;
    // As a child it takes the flower's position and scale, so its lines stay on the area borders;
    // sorting order 6 draws it above the colours.
    auto* outline = GameObject::Create("Outline", flower->transform());
    auto* outlineRenderer = outline->AddComponent<SpriteRenderer>();
    outlineRenderer->set_sprite(Sprite::Create(Outline(*picture), 100));
    outlineRenderer->set_sortingOrder(6);

    // The vignette over everything.
    auto* vignette = GameObject::Create("Vignette");
    auto* vignetteRenderer = vignette->AddComponent<SpriteRenderer>();
    // Pixels per unit are chosen to make the sprite 19.3 units wide and about 10.9 tall, slightly
    // more than the 16:9 view.
    vignetteRenderer->set_sprite(Sprite::Create(VignetteTexture(480, 270), 480 / 19.3f));
    vignetteRenderer->set_drawMode(SpriteDrawMode::Tiled);
    vignetteRenderer->set_sortingOrder(100);
    vignette->AddComponent<VignetingSprite>()->vignetingCamera = camera;
}
}  // namespace

// Hands over the builder without running it, so no objects are created here.
void RegisterEffectsTestScene() {
    Coloring::TavoColoring::RegisterAssetType();
    Coloring::TavoColoringCreationConfig::RegisterAssetType();
    SceneRegistry::Register(kEffectsTestScene, BuildEffectsTest);
}

}  // namespace Tavo::Fx::Sprites
