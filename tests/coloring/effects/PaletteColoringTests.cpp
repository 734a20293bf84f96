/*
 * Checks the tap-to-color pictures from the bytes up to the screen: palettes, the pixels and areas
 * of a picture, loading from content, and at last sprites that are tapped and drawn. A picture
 * keeps one area index per pixel, and GetArea turns a local point into the area under it. The
 * sprite then raises the alpha of that area's color in its own palette, so hidden means alpha 0
 * and revealed means 255. The screen tests share one picture between sprites, and each sprite has
 * to keep its own textures.
 */
#include <gtest/gtest.h>

#include "coloring/effects/EffectKernels.h"
#include "coloring/effects/Palette.h"
#include "coloring/effects/TavoColoring.h"
#include "coloring/effects/TavoColoringCreationConfig.h"
#include "coloring/effects/TavoColoringSprite.h"
#include "engine/assets/AssetSystem.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/EventSystem.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestInput.h"

using namespace Tavo::Fx::Sprites::Coloring;
using Engine::Color;

namespace {

// A w x h picture: area 1 is the left half, area 2 the right half, a one-pixel paper border.
std::shared_ptr<TavoColoring> Halves(int w, int h) {
    auto c = std::make_shared<TavoColoring>();
    std::vector<std::vector<int>> px(size_t(w), std::vector<int>(size_t(h), 0));
    // The outer index is x and the inner one y. For Halves(8, 4), area 1 covers x 1 to 3 and area
    // 2 covers x 4 to 6, both on y 1 and 2; the rest stays 0, the paper.
    for (int x = 1; x < w - 1; ++x)
        for (int y = 1; y < h - 1; ++y) px[size_t(x)][size_t(y)] = x < w / 2 ? 1 : 2;
    // A color's place in this list is its area number, so color 0 belongs to the paper.
    c->SetImage(w, h, px, {Color(1, 1, 1, 1), Color(1, 0, 0, 1), Color(0, 0.5f, 1, 1)});
    return c;
}

TEST(Palette, TexelsAreAlphaRedGreenBlueAndClearKeepsThePaper) {
    Palette p({{255, 255, 255, 255}, {200, 10, 20, 255}, {1, 2, 3, 128}});
    const auto& raw = p.rawData();
    ASSERT_EQ(raw.size(), 1024u);
    // The raw data has 256 texels of 4 bytes, so color 1 starts at byte 4 and color 2 at byte 8,
    // each with its alpha first.
    EXPECT_EQ(std::vector<uint8_t>(raw.begin() + 4, raw.begin() + 12),
              (std::vector<uint8_t>{255, 200, 10, 20, 128, 1, 2, 3}));
    EXPECT_EQ(raw[12], 0);  // past the last color
    // Color 2 has alpha 128, and a palette is full only when its colors are wholly opaque.
    EXPECT_FALSE(p.IsFull());
    p.Clear();
    EXPECT_EQ(p.rawData()[0], 255);  // color 0 keeps its alpha
    EXPECT_EQ(p.rawData()[4], 0);
    EXPECT_EQ(p.rawData()[5], 200);  // red, green and blue stay
    p.SetAlpha(1, 255);
    p.SetAlpha(2, 255);
    p.SetAlpha(7, 255);  // no such color: ignored
    EXPECT_TRUE(p.IsFull());
    EXPECT_EQ(p.texture()->data()[4], 255);  // applied to the texture

    FillAmountPalette f({{0, 0, 0, 255}, {9, 9, 9, 255}});
    f.SetPosition(1, {0.5f, 2, -1});
    // The second row starts after the 1024 bytes of the first. Its texel 1 holds 255 and then the
    // position as bytes: 0.5 gives 127.5, rounded to 128, while 2 and -1 are clamped to 255 and 0.
    const uint8_t* second = f.rawData().data() + 1024;
    EXPECT_EQ(std::vector<uint8_t>(second + 4, second + 8), (std::vector<uint8_t>{255, 128, 255, 0}));
    EXPECT_EQ(f.texture()->height(), 2);
}

// Rounding half up would turn 0.5 into 1, so the first check tells the two rules apart; 1.5 gives
// 2 under both. Values out of range are clamped to 0 or 255, and a NaN gives 0.
TEST(Palette, ColorBytesRoundHalfToEven) {
    EXPECT_EQ(ColorByte(0.5f / 255 * 1), 0);  // 0.5 rounds to 0
    EXPECT_EQ(ColorByte(1.5f / 255), 2);
    EXPECT_EQ(ColorByte(-3), 0);
    EXPECT_EQ(ColorByte(7), 255);
    EXPECT_EQ(ColorByte(std::nanf("")), 0);
}

TEST(TavoColoring, SetImageIndexesRowsBottomUpAndRefusesTooManyColors) {
    auto c = Halves(8, 4);
    EXPECT_EQ(c->_bpp, 8);
    ASSERT_EQ(c->_pixels.size(), 32u);
    EXPECT_EQ(c->_pixels[1 * 8 + 1], 1);  // x 1, y 1
    // The index is y * width + x, so x 6, y 2 is byte 22, in the right half.
    EXPECT_EQ(c->_pixels[2 * 8 + 6], 2);
    EXPECT_EQ(c->_areas.size(), 3u);
    EXPECT_EQ(c->_areas[2].id(), 2);

    auto before = c->_pixels;
    std::vector<Color> many(256, Color(1, 1, 1, 1));
    // Index 3 is valid among 256 colors, so the number of colors alone causes the refusal. It must
    // come before anything is stored: the checks below still find the 8 x 4 picture whole.
    std::vector<std::vector<int>> px(16, std::vector<int>(16, 3));
    EXPECT_THROW(c->SetImage(16, 16, px, many), std::invalid_argument);
    EXPECT_EQ(c->_width, 8);
    EXPECT_EQ(c->_pixels, before);
    EXPECT_EQ(c->_areas.size(), 3u);
}

TEST(TavoColoring, GetAreaFindsPixelsInsideAndNothingOutside) {
    auto c = std::make_shared<TavoColoring>();
    std::vector<std::vector<int>> px(512, std::vector<int>(512, 1));
    // One pixel of area 2 and one of paper stand alone in area 1, so a result off by one pixel in
    // either direction finds the wrong area.
    px[256][256] = 2;
    px[4][256] = 0;
    c->SetImage(512, 512, px, {Color(1, 1, 1, 1), Color(1, 0, 0, 1), Color(0, 1, 0, 1)});
    struct Case {
        Engine::Vector3 point;
        int area;  // -1: none
    };
    // The picture is centred on the origin with 100 pixels a unit, so a pixel is the point times
    // 100 plus 256: -2.5 gives 6, 2.559 gives 511 and 2.56 gives 512, one past the end.
    for (auto [point, area] : {Case{{0, 0, 0}, 2},            // pixel (256, 256)
                               Case{{-2.5f, 0, 0}, 1},        // pixel (6, 256)
                               Case{{-2.52f, 0, 0}, -1},      // pixel (4, 256): paper
                               Case{{2.559f, 2.559f, 0}, 1},  // the last pixel
                               Case{{0, 2.56f, 0}, -1},       // row 512 = height
                               Case{{-2.6f, 0, 0}, -1},       // left of the picture: not mirrored inside
                               Case{{0, -2.57f, 0}, -1}}) {
        const TavoColoringArea* found = c->GetArea(point);
        int expected = area;
        if (expected < 0)
            EXPECT_EQ(found, nullptr) << point.x << "," << point.y;
        else {
            ASSERT_NE(found, nullptr) << point.x << "," << point.y;
            EXPECT_EQ(found->id(), expected);
        }
    }
}

TEST(TavoColoring, PixelsThatDoNotMatchTheSizeAreRefusedOnce) {
    TestSupport::TempDir dir;
    Engine::LogCapture log;
    auto c = std::make_shared<TavoColoring>();
    c->_width = 4;
    c->_height = 4;
    c->_pixels = std::vector<uint8_t>(10, 1);
    c->_areas = {TavoColoringArea(0, Color()), TavoColoringArea(1, Color(1, 0, 0, 1))};
    // Ten pixels cannot fill 4 x 4. Each of the three calls must give null, yet the error is
    // logged once for the picture and not once for each call.
    EXPECT_EQ(c->CreateIndexedTexture(), nullptr);
    EXPECT_EQ(c->CreateFullColorSprite(), nullptr);
    EXPECT_EQ(c->GetArea({0, 0, 0}), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    // An index past the areas finds nothing.
    c->_pixels = std::vector<uint8_t>(16, 9);
    // Sixteen pixels do match the size, so here it is the index 9, with only two areas, that must
    // be caught.
    EXPECT_EQ(c->GetArea({0, 0, 0}), nullptr);
}

TEST(TavoColoring, ReadsFromContentWithItsBase64Pixels) {
    TestSupport::TempDir dir;
    Engine::App app;
    TavoColoring::RegisterAssetType();
    TavoColoringCreationConfig::RegisterAssetType();
    auto picture = Engine::Resources::Load<TavoColoring>("effects/TinyPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->_pixels, (std::vector<uint8_t>{0, 1, 1, 0, 2, 2, 3, 3}));
    ASSERT_EQ(picture->_areas.size(), 4u);
    EXPECT_EQ(picture->_areas[3].Color(), (Color{0, 0, 1, 1}));
    // Local (0.005, 0.005) is pixel (2, 1): area 3.
    ASSERT_NE(picture->GetArea({0.005f, 0.005f, 0}), nullptr);
    // The picture is 4 wide and 2 high, so pixel (2, 1) is byte 1 * 4 + 2 = 6 of the list above,
    // which holds 3.
    EXPECT_EQ(picture->GetArea({0.005f, 0.005f, 0})->id(), 3);
    auto config = Engine::Resources::Load<TavoColoringCreationConfig>("effects/_ColoringCreationConfig");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->_importSearchPattern, "*.png");
    EXPECT_EQ(config->_downSampleRate, 2);
}

class ColoringSpriteTest : public TestSupport::AppTest {
protected:
    ColoringSpriteTest() {
        Engine::Screen::SetResolution(400, 300);
        auto* cam = Engine::GameObject::Create("Main Camera");
        cam->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -10});
        camera = cam->AddComponent<Engine::Camera>();
        // Half the view is 1.5 units high, so 3 units fill 300 pixels.
        camera->set_orthographicSize(1.5f);  // 100 pixels a unit on this screen
        camera->set_backgroundColor(Color(0.2f, 0.2f, 0.2f, 1));
    }
    ~ColoringSpriteTest() override {
        // The resolution outlives the app, so it is put back for the tests that follow.
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }
    TavoColoringSprite* Show(const std::shared_ptr<TavoColoring>& picture, const char* name = "Picture") {
        // The sprite makes its textures when this scope closes at the return, not at AddComponent;
        // that is why _coloring can still be set below.
        Engine::App::BuildScope scope(app);
        auto* go = Engine::GameObject::Create(name);
        auto* renderer = go->AddComponent<Engine::SpriteRenderer>();
        renderer->set_sharedMaterial(Engine::Material::Create(Tavo::Fx::Sprites::kPaletteShader));
        // The size is in units: 2 x 1 covers a 200 x 100 picture exactly.
        go->AddComponent<Engine::BoxCollider2D>()->set_size({2, 1});
        auto* s = go->AddComponent<TavoColoringSprite>();
        s->_coloring = picture;
        return s;
    }
    Engine::Color32 Pixel(int x, int y) {
        Engine::Rendering::Of(app).CompositeScreen(true);
        auto image = Engine::Screenshot::CaptureScreen();
        // Callers count y from the bottom while the image's rows run from the top, hence the flip:
        // y 0 reads the last row.
        const uint8_t* p = image.pixels.data() + (size_t(image.height - 1 - y) * image.width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    void TapAt(Engine::Vector2 screen) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, screen);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, screen);
        Frames(2);
    }
    Engine::Camera* camera;
};

TEST_F(ColoringSpriteTest, TapsRevealTheAreaUnderThemOnly) {
    auto picture = Halves(200, 100);
    auto* sprite = Show(picture);
    Frames(3);  // past a physics step, so the collider takes taps
    // Hidden areas show the background; the picture sits at the screen's centre (200, 150).
    EXPECT_EQ(Pixel(150, 150).r, 51);
    // Screen x 150 is half a unit left of the centre, which is pixel 50 of 200 and so area 1.
    TapAt({150, 150});  // the left half
    EXPECT_EQ(sprite->palette()->colors()[1].a, 255);
    EXPECT_EQ(sprite->palette()->colors()[2].a, 0);
    auto left = Pixel(150, 150);
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.g, 0);
    // The background's 0.2 is 51 as a byte, so 51 means that nothing is drawn over it here.
    EXPECT_EQ(Pixel(250, 150).r, 51);  // the right half still hidden

    TapAt({150, 150});  // again: stays revealed
    TapAt({101, 150});  // the paper border: nothing
    TapAt({20, 20});    // outside the picture: nothing
    EXPECT_FALSE(sprite->palette()->IsFull());
    // This is pixel (195, 95), still inside the one-pixel border; with area 2 revealed no hidden
    // color is left.
    TapAt({295, 195});  // the right half near its corner
    EXPECT_TRUE(sprite->palette()->IsFull());
    EXPECT_EQ(Pixel(250, 150).b, 255);
}

TEST_F(ColoringSpriteTest, EachSpriteReleasesOnlyWhatItMade) {
    auto picture = Halves(20, 10);
    auto* a = Show(picture, "A");
    Show(picture, "B");
    EXPECT_EQ(picture->createdTextures().size(), 4u);  // a palette and an indexed texture each
    EXPECT_EQ(picture->createdSprites().size(), 2u);
    // Destroying at once lets the counts be read without a frame in between. Only A's two textures
    // and one sprite may go, since B still draws from the same picture.
    Engine::DestroyImmediate(a->gameObject());
    EXPECT_EQ(picture->createdTextures().size(), 2u);
    EXPECT_EQ(picture->createdSprites().size(), 1u);
    Frames(2);  // B still draws
    picture->DestroyCreatedAssets();
    EXPECT_TRUE(picture->createdTextures().empty());
}

TEST(TavoColoringSprite, RaycastMeetsThePlaneZeroOrKeepsTheOrigin) {
    TestSupport::TempDir dir;
    Engine::App app;
    Engine::Screen::SetResolution(400, 300);
    auto* cam = Engine::GameObject::Create("Main Camera");
    // The camera stands off the origin, so a ray through the screen's centre has to meet the plane
    // at (1, 2); a result of (0, 0) would not pass.
    cam->transform()->set_position({1, 2, -10});
    auto* camera = cam->AddComponent<Engine::Camera>();
    camera->set_orthographicSize(1.5f);
    auto p = TavoColoringSprite::Raycast(*camera, {200, 150, 0});
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    // No fixture restores the resolution for this test, so it does so itself.
    Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
}

}  // namespace
