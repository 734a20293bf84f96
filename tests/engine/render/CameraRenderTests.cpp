/*
 * Renders small scenes into a 20 x 20 target and checks single pixels or the number of covered
 * ones. With the fixture's camera centred on the origin, one world unit is one pixel and world 0
 * is the left or lower edge of pixel 10. Tests mostly call Render() themselves, while a few run
 * whole frames to see what the frame loop draws unasked. Many change one scene between renders, so
 * the order of their steps matters. Layers, screen size and event handlers outlive a scene and are
 * put back by the test that sets them.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderKernel.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;
using TestSupport::RenderTest;
using TestSupport::SolidTexture;

namespace {
const Color32 kWhite{255, 255, 255, 255};
const Color32 kNone{0, 0, 0, 0};

// Xors each byte in and then multiplies, so the position of a byte counts as well as its value.
// Unsigned arithmetic wraps at 64 bits, which is well defined and part of the result. Changing
// either constant makes the checked-in hash of SameSceneSameBytes invalid.
uint64_t Fnv(const Texture& t) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < t.byteSize(); ++i) h = (h ^ t.data()[i]) * 1099511628211ull;
    return h;
}
}  // namespace

TEST_F(RenderTest, TintedSpriteLandsOnItsPixels) {
    auto* s = AddSprite("S", SolidTexture(4, 4, kWhite), {2, 3, 0});
    // The half green becomes 0.5 * 255 = 127.5, which rounds up to the 128 expected below.
    s->set_color(Color(1, 0.5f, 0, 1));
    camera->Render();
    // World x 0..4, y 1..5 is pixels 10..13 and 11..14.
    EXPECT_EQ(Px(10, 11), Color32(255, 128, 0, 255));
    EXPECT_EQ(Px(13, 14), Color32(255, 128, 0, 255));
    // One pixel beyond the left, right and top edges stays empty, which pins down the rounding of
    // edges; the count of 16 then rules out stray pixels elsewhere.
    EXPECT_EQ(Px(9, 11), kNone);
    EXPECT_EQ(Px(14, 11), kNone);
    EXPECT_EQ(Px(10, 15), kNone);
    EXPECT_EQ(Covered(), 16);
}

TEST_F(RenderTest, MeshWithVertexColorsInterpolates) {
    auto mesh = std::make_shared<Mesh>();
    // A 10 x 10 square from two triangles: red on the left edge, blue on the right.
    mesh->vertices = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->colors = {Color::red(), Color::blue(), Color::blue(), Color::red()};
    // Both triangles use corners 0 and 2, so the diagonal between them is the edge where a pixel
    // could be drawn twice or missed.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    auto* g = GameObject::Create("Mesh");
    g->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    g->AddComponent<MeshRenderer>();
    camera->Render();
    EXPECT_EQ(Covered(), 100);  // the shared diagonal is covered once, no gaps
    Color32 left = Px(5, 9), right = Px(14, 9), mid = Px(9, 12);
    // The square spans pixels 5 to 14. The centre of pixel 5 is 0.05 of the way across, giving red
    // 0.95 * 255 = 242 and blue 13; pixel 14 mirrors it. The bounds leave some room for rounding.
    EXPECT_GT(left.r, 230);
    EXPECT_LT(left.b, 25);
    EXPECT_GT(right.b, 230);
    EXPECT_LT(right.r, 25);
    EXPECT_NEAR(mid.r, 140, 2);  // centre of pixel 9 is 0.45 of the way across
    EXPECT_EQ(mid.r + mid.b, 255);
    EXPECT_EQ(mid.a, 255);
}

TEST_F(RenderTest, HalfTransparentQuadBlendsEachPixelOnce) {
    // The fractional position and the rotation make the edges cross pixels at many different
    // offsets, where an uneven fill rule would show.
    auto* s = AddSprite("S", SolidTexture(6, 6, kWhite), {0.3f, -0.7f, 0});
    s->transform()->set_localEulerAngles({0, 0, 30});
    s->set_color(Color(1, 1, 1, 0.5f));
    camera->Render();
    // One blend of half alpha over an empty pixel gives 128. A second would give about 192, and a
    // softened edge something between 0 and 128, so both would fail here.
    for (auto& p : target->GetPixels32()) ASSERT_TRUE(p.a == 0 || p.a == 128) << p;
}

TEST_F(RenderTest, SpriteMaskCutsMaskedSpritesOnly) {
    // The big sprite covers pixels 5 to 14 both ways, the outside one 1 to 2 and the plain one 17
    // to 18, so none of them overlap and each pixel read belongs to one sprite.
    auto* big = AddSprite("Big", SolidTexture(10, 10, {0, 255, 0, 255}), {0, 0, 0});
    big->set_maskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    auto* outside = AddSprite("Outside", SolidTexture(2, 2, {255, 0, 0, 255}), {-8, -8, 0});
    outside->set_maskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    AddSprite("Plain", SolidTexture(2, 2, {0, 0, 255, 255}), {8, 8, 0});
    camera->Render();
    EXPECT_EQ(Px(10, 10), kNone);  // no mask yet: nothing is inside one
    EXPECT_EQ(Px(1, 1), Color32(255, 0, 0, 255));

    // A round mask: a 4 x 4 texture whose corners are transparent, scaled to 8 x 8 units.
    auto shape = Texture::Create(4, 4);
    shape->Fill(kWhite);
    for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}}) shape->SetPixel32(x, y, kNone);
    shape->set_filterMode(FilterMode::Point);
    auto* m = GameObject::Create("Mask");
    // Each texel now covers 2 x 2 pixels. The mask spans pixels 6 to 13, and its transparent
    // lower-left texel covers pixels 6 and 7.
    m->transform()->set_localScale({2, 2, 1});
    m->AddComponent<SpriteMask>()->set_sprite(Sprite::Create(shape, 1.0f));
    camera->Render();
    EXPECT_EQ(Px(10, 10), Color32(0, 255, 0, 255));
    EXPECT_EQ(Px(7, 7), kNone);  // a transparent corner of the mask
    EXPECT_EQ(Px(8, 10), Color32(0, 255, 0, 255));
    EXPECT_EQ(Px(5, 10), kNone);                     // the big sprite outside the mask
    EXPECT_EQ(Px(1, 1), Color32(255, 0, 0, 255));    // visible outside: untouched by a far mask
    EXPECT_EQ(Px(18, 18), Color32(0, 0, 255, 255));  // no interaction
    // The two fours are the small sprites, which the mask leaves whole: 48 + 8 = 56 pixels.
    EXPECT_EQ(Covered(), 64 - 16 + 4 + 4);           // 8 x 8 mask less its four 2 x 2 corners
}

TEST_F(RenderTest, PointAndBilinearSampleTexelCentres) {
    auto tex = Texture::Create(2, 1);
    tex->SetPixel32(0, 0, {0, 0, 0, 255});
    tex->SetPixel32(1, 0, {255, 255, 255, 255});
    auto* g = GameObject::Create("S");
    auto* s = g->AddComponent<SpriteRenderer>();
    // At 0.5 pixels per unit each texel is two units wide, and the pivot in the lower-left corner
    // starts the sprite at pixel 10.
    s->set_sprite(Sprite::Create(tex, {0, 0, 2, 1}, {0, 0}, 0.5f));  // 4 x 2 world units
    tex->set_filterMode(FilterMode::Point);
    camera->Render();
    EXPECT_EQ(Px(10, 10).r, 0);
    EXPECT_EQ(Px(11, 10).r, 0);
    EXPECT_EQ(Px(12, 10).r, 255);
    EXPECT_EQ(Px(13, 10).r, 255);
    // Set on the texture after the sprite was made; the next render must pick it up.
    tex->set_filterMode(FilterMode::Bilinear);
    camera->Render();
    // Pixel centres fall at texel x 0.25, 0.75, 1.25, 1.75; texel centres are at 0.5 and 1.5.
    EXPECT_EQ(Px(10, 10).r, 0);
    // Texel x 0.75 lies a quarter of the way from black to white: 0.25 * 255 = 63.75, so 64. The
    // next pixel gets 0.75 * 255 = 191. The outer two lie beyond the last texel centres and keep
    // the edge colour.
    EXPECT_EQ(Px(11, 10).r, 64);
    EXPECT_EQ(Px(12, 10).r, 191);
    EXPECT_EQ(Px(13, 10).r, 255);
}

TEST_F(RenderTest, SortingLayerThenOrderThenDepthThenCreation) {
    // Listed from back to front: a sprite in a later layer is drawn over one in an earlier layer.
    SortingLayer::Define({"Back", "Default", "Front"});
    struct Case {
        const char* what;
        std::string layerA, layerB;
        int orderA, orderB;
        float zA, zB;
        bool aOnTop;
    } cases[] = {
        {"later created wins a tie", "Default", "Default", 0, 0, 0, 0, false},
        {"higher order", "Default", "Default", 5, 1, 0, 0, true},
        {"layer beats order", "Front", "Default", -10, 10, 0, 0, true},
        {"back layer", "Back", "Default", 10, 0, 0, 0, false},
        {"nearer z", "Default", "Default", 0, 0, -1, 0, true},
    };
    // A is created first in each round, so in a full tie B must win. A covers pixels 8 to 11 and B
    // 9 to 12 across, so pixel 11 shows whichever is on top.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* a = AddSprite("A", SolidTexture(4, 4, {255, 0, 0, 255}), {0, 0, c.zA});
        auto* b = AddSprite("B", SolidTexture(4, 4, {0, 0, 255, 255}), {1, 0, c.zB});
        a->set_sortingLayerName(c.layerA);
        b->set_sortingLayerName(c.layerB);
        a->set_sortingOrder(c.orderA);
        b->set_sortingOrder(c.orderB);
        camera->Render();
        // A is red and B has no red at all, so full red means that A is on top.
        EXPECT_EQ(Px(11, 10).r == 255, c.aOnTop);
        // Destroyed at once, so the next case does not find these sprites still in the scene.
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b->gameObject());
    }
    // The layer list is not part of the scene, so it is set back for the tests that follow.
    SortingLayer::Define({"Default"});
}

TEST_F(RenderTest, Alpha8OutlineTintedBlackOverAColoredSprite) {
    AddSprite("Fill", SolidTexture(6, 6, {255, 200, 0, 255}), {0, 0, 0});
    // This format stores alpha alone, so the ring carries only its shape and the drawn colour has
    // to come from the renderer's tint.
    auto ring = Texture::Create(6, 6, TextureFormat::Alpha8);
    ring->set_filterMode(FilterMode::Point);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            if (x == 0 || y == 0 || x == 5 || y == 5) ring->SetPixel32(x, y, {0, 0, 0, 255});
    auto* outline = AddSprite("Outline", ring, {0, 0, 0});
    outline->set_color(Color::black());
    // Puts the outline above the fill by order, without leaning on which was created first.
    outline->set_sortingOrder(1);
    outline->set_sharedMaterial(Material::Create("Sprites/AlphaTint"));
    camera->Render();
    // Both sprites cover pixels 7 to 12, so this is the ring's lower-left corner and pixel 13 lies
    // just outside.
    EXPECT_EQ(Px(7, 7), Color32(0, 0, 0, 255));      // outline corner
    EXPECT_EQ(Px(12, 7), Color32(0, 0, 0, 255));     // outline edge
    EXPECT_EQ(Px(9, 9), Color32(255, 200, 0, 255));  // the fill shows through the ring's hole
    EXPECT_EQ(Px(13, 13), kNone);
}

TEST_F(RenderTest, BlendKernelsByName) {
    // Source alpha 128 is 0.502, which leaves 0.498 of the target. Default: red 128 * 0.502 = 64,
    // green 128 * 0.498 = 64, blue 255 * 0.498 = 127. Additive adds the same red 64 and keeps the
    // target's green and blue. Premultiplied adds red 128 unscaled and fades the target as Default
    // does.
    struct Case {
        const char* shader;
        Color32 expected;
    } cases[] = {
        {"Sprites/Default", {64, 64, 127, 255}},
        {"Sprites/Additive", {64, 128, 255, 255}},
        {"Sprites/Premultiplied", {128, 64, 127, 255}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.shader);
        // Filled anew for each shader and not cleared by the camera, so every blend starts from
        // the same known target colour.
        target->Fill({0, 128, 255, 255});
        camera->set_clearFlags(CameraClearFlags::Nothing);
        // Half red: straight alpha for the first two, premultiplied for the last.
        auto* s = AddSprite("S", SolidTexture(2, 2, {128, 0, 0, 128}), {0, 0, 0});
        s->set_sharedMaterial(Material::Create(c.shader));
        camera->Render();
        EXPECT_EQ(Px(10, 10), c.expected);
        DestroyImmediate(s->gameObject());
    }
}

TEST_F(RenderTest, RenderToTextureThenReadBack) {
    // Covers pixels 0 and 1 both ways, the target's lower-left corner, so the 4 x 4 copy holds
    // both drawn and empty pixels.
    auto* s = AddSprite("S", SolidTexture(2, 2, {10, 20, 30, 255}), {-9, -9, 0});
    s->set_color(Color::white());
    camera->Render();
    auto copy = Texture::Create(4, 4);
    // ReadPixels takes its source from the active target. Push and pop must stay paired, or later
    // reads would come from this texture.
    RenderTexture::PushActive(target);
    copy->ReadPixels({0, 0, 4, 4}, 0, 0);
    RenderTexture::PopActive();
    EXPECT_EQ(copy->GetPixel32(0, 0), Color32(10, 20, 30, 255));
    EXPECT_EQ(copy->GetPixel32(1, 1), Color32(10, 20, 30, 255));
    EXPECT_EQ(copy->GetPixel32(2, 2), kNone);
}

TEST_F(RenderTest, TiledAndFlippedSprites) {
    auto tex = Texture::Create(2, 1);
    tex->set_filterMode(FilterMode::Point);
    tex->SetPixel32(0, 0, {255, 0, 0, 255});
    tex->SetPixel32(1, 0, {0, 0, 255, 255});
    auto* g = GameObject::Create("Tiled");
    auto* s = g->AddComponent<SpriteRenderer>();
    s->set_sprite(Sprite::Create(tex, {0, 0, 2, 1}, {0, 0}, 1));
    s->set_drawMode(SpriteDrawMode::Tiled);
    // Five units hold two and a half tiles across and two rows up, so the sprite covers pixels 10
    // to 14 by 10 to 11.
    s->set_size({5, 2});
    camera->Render();
    // Tiles from the lower-left corner: R B R B R, cut after five units; two rows.
    const uint8_t reds[] = {255, 0, 255, 0, 255};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Px(10 + x, 11).r, reds[x]) << x;
    EXPECT_EQ(Px(15, 10), kNone);
    EXPECT_EQ(Px(10, 12), kNone);

    // In this mode the tiled size no longer counts and the sprite is 2 x 1 units again.
    s->set_drawMode(SpriteDrawMode::Simple);
    s->set_flipX(true);  // mirrored about the pivot at the left edge
    camera->Render();
    // Mirroring moves the sprite to pixels 8 and 9. The first texel, red, stays next to the pivot
    // and so lands on 9.
    EXPECT_EQ(Px(9, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(Px(8, 10), Color32(0, 0, 255, 255));
    EXPECT_EQ(Px(10, 10), kNone);
}

TEST_F(RenderTest, CameraCullsByLayerAndKeepsTargetWithoutClear) {
    auto* s = AddSprite("S", SolidTexture(2, 2, kWhite), {0, 0, 0});
    s->gameObject()->set_layer(5);
    // Every layer except the sprite's.
    camera->set_cullingMask(~(1u << 5));
    camera->Render();
    EXPECT_EQ(Covered(), 0);
    camera->set_cullingMask(1u << 5);
    camera->Render();
    EXPECT_EQ(Covered(), 4);
    camera->set_clearFlags(CameraClearFlags::Nothing);
    // Moves the sprite from pixels 9 and 10 to 13 and 14, clear of its old place, so the old and
    // new squares add up to 4 + 4.
    s->transform()->set_position({4, 0, 0});
    camera->Render();
    EXPECT_EQ(Covered(), 8);  // the earlier draw stays
    s->gameObject()->SetActive(false);
    // With clearing back on and nothing to draw, both earlier squares must vanish.
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->Render();
    EXPECT_EQ(Covered(), 0);
}

TEST_F(RenderTest, ScreenAndWorldConversions) {
    camera->transform()->set_position({3, -2, -10});
    // The view reaches ten units each way from the camera, so its lower-left corner is 3 - 10 = -7
    // and -2 - 10 = -12. The z passed in is the distance from the camera: -10 + 10 = 0.
    Vector3 w = camera->ScreenToWorldPoint({0, 0, 10});
    EXPECT_FLOAT_EQ(w.x, -7);
    EXPECT_FLOAT_EQ(w.y, -12);
    EXPECT_FLOAT_EQ(w.z, 0);
    // The inverse, measured from that same corner: 4 + 7 = 11 and 1 + 12 = 13.
    Vector3 s = camera->WorldToScreenPoint({4, 1, 0});
    EXPECT_FLOAT_EQ(s.x, 11);
    EXPECT_FLOAT_EQ(s.y, 13);
    // Sends the screen point just found back into the world; where the ray meets the plane z = 0
    // must be the point it came from.
    Ray r = camera->ScreenPointToRay({11, 13, 0});
    Plane ground({0, 0, 1}, {0, 0, 0});
    float enter = 0;
    ASSERT_TRUE(ground.Raycast(r, enter));
    Vector3 hit = r.GetPoint(enter);
    EXPECT_NEAR(hit.x, 4, 1e-5);
    EXPECT_NEAR(hit.y, 1, 1e-5);
    camera->set_aspect(2);
    // The view is 20 units high, so aspect 2 makes it 40 wide. After the reset the aspect follows
    // the square target again.
    EXPECT_FLOAT_EQ(camera->viewRect().width, 40);
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->aspect(), 1);
}

TEST_F(RenderTest, EnabledTargetCamerasRenderEveryFrameAndAnnounceIt) {
    int announced = 0;
    // Adds one only for the fixture's camera, so announcements by another camera would not count.
    auto c = Camera::onPreRender().Subscribe([&](Camera& cam) { announced += &cam == camera; });
    AddSprite("S", SolidTexture(2, 2, kWhite), {0, 0, 0});
    Frames(1);
    // The fixture's camera starts disabled: a frame neither draws it nor announces it, though an
    // explicit Render() works in the other tests.
    EXPECT_EQ(Covered(), 0);
    EXPECT_EQ(announced, 0);
    camera->set_enabled(true);
    Frames(2);
    EXPECT_EQ(Covered(), 4);
    EXPECT_EQ(announced, 2);
    // The handler refers to a local variable, so it must be gone before the test returns.
    Camera::onPreRender().Unsubscribe(c);
}

TEST_F(RenderTest, MaterialsInstancesAndPropertyBlocks) {
    auto shared = Material::Create("Sprites/Default");
    shared->set_color(Color(1, 0, 0, 1));
    auto* a = AddSprite("A", SolidTexture(2, 2, kWhite), {-4, 0, 0});
    auto* b = AddSprite("B", SolidTexture(2, 2, kWhite), {4, 0, 0});
    a->set_sharedMaterial(shared);
    b->set_sharedMaterial(shared);
    // Asking for material() gives b a copy of its own, so the green does not reach a, which still
    // draws with the shared one.
    b->material()->set_color(Color(0, 1, 0, 1));  // b's own copy
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
    EXPECT_NE(b->sharedMaterial(), shared);
    camera->Render();
    EXPECT_EQ(Px(6, 10), Color32(255, 0, 0, 255));
    EXPECT_EQ(Px(14, 10), Color32(0, 255, 0, 255));

    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(0, 0, 1, 1));
    // The block overrides the colour for this renderer alone: the sprite turns blue while the
    // shared material stays red.
    a->SetPropertyBlock(block);
    camera->Render();
    EXPECT_EQ(Px(6, 10), Color32(0, 0, 255, 255));
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));

    EXPECT_EQ(PropertyId("_MainTex"), ShaderProperty::MainTex);
    EXPECT_EQ(PropertyName(PropertyId("_FillPhase")), "_FillPhase");
    // A copied material has its own properties, so a value set on it does not appear in the
    // source.
    Material copy(*shared);
    copy.SetFloat("_FillPhase", 0.5f);
    EXPECT_FALSE(shared->HasProperty("_FillPhase"));
    EXPECT_FLOAT_EQ(copy.GetFloat("_FillPhase"), 0.5f);
    // A texture scale that was never set reads as 1, 1.
    EXPECT_EQ(copy.GetTextureScale("_PatternTex"), Vector2(1, 1));
}

TEST_F(RenderTest, UnknownShaderLogsAndDrawsAsDefault) {
    auto* s = AddSprite("S", SolidTexture(2, 2, kWhite), {0, 0, 0});
    s->set_sharedMaterial(Material::Create("Nope/Missing"));
    camera->Render();
    camera->Render();
    // Two renders but a single error: the missing name is not reported again for each draw.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Nope/Missing"));
    EXPECT_EQ(Covered(), 4);
}

namespace {
// Writes the span's pixel x into red, and counts draws that it skipped in BeginDraw.
class ProbeKernel : public ShaderKernel {
public:
    // The method is const and one kernel object serves all draws, so the count is kept in the
    // pass, keyed by this kernel. It starts at 0: the first draw makes it 1 and is drawn, the
    // second makes it 2 and is skipped, the third makes it 3 and is drawn.
    bool BeginDraw(DrawContext& ctx) const override {
        int& draws = ctx.pass().State<int>(this);
        return ++draws % 2 == 1;  // every second draw of a render is skipped
    }
    void DrawSpan(const DrawContext&, const Span& s) const override {
        // Pixels are four bytes with red first and alpha last. The span's destination starts at
        // its own first pixel, so i counts from 0 while the written value uses s.x + i.
        for (int i = 0; i < s.count; ++i) s.dst[i * 4] = uint8_t(s.x + i), s.dst[i * 4 + 3] = 255;
    }
};
}  // namespace

TEST_F(RenderTest, KernelsPlugInByNameWithPerRenderState) {
    ShaderKernels::Register("Test/Probe", std::make_shared<ProbeKernel>());
    auto mat = Material::Create("Test/Probe");
    for (int i = 0; i < 3; ++i) {
        // Centres at 0.5, 2.5 and 4.5 put the one-unit sprites exactly on pixels 10, 12 and 14,
        // with a gap between them.
        auto* s = AddSprite(std::string(1, 'S') + std::to_string(i), SolidTexture(1, 1, kWhite),
                            {float(i) * 2 + 0.5f, 0.5f, 0});
        s->set_sharedMaterial(mat);
    }
    camera->Render();
    EXPECT_EQ(Px(10, 10).r, 10);
    EXPECT_EQ(Px(12, 10).a, 0);  // the second draw was skipped
    EXPECT_EQ(Px(14, 10).r, 14);
    camera->Render();  // state starts over with each render
    // Had the count of 3 carried over, the second draw would be the fifth and would be drawn,
    // giving alpha 255.
    EXPECT_EQ(Px(12, 10).a, 0);
}

TEST_F(RenderTest, DrawSamplingItsOwnTargetReadsASnapshot) {
    // A sprite showing the target itself, one pixel to the right: without the snapshot the
    // draw would smear the first pixel along the whole row.
    camera->set_clearFlags(CameraClearFlags::Nothing);
    target->Fill(kNone);
    // The only coloured pixel. It is the source of the draw, so a clear at the start of the render
    // would wipe it.
    target->SetPixel32(0, 0, {200, 0, 0, 255});
    target->set_filterMode(FilterMode::Point);
    auto* g = GameObject::Create("Self");
    g->transform()->set_position({1, 0, 0});
    auto* r = g->AddComponent<SpriteRenderer>();
    // The sprite is as large as the view and centred one unit to the right, so pixel x shows texel
    // x - 1: pixel 1 gets the red of texel 0, and pixel 2 the still empty texel 1.
    r->set_sprite(Sprite::Create(target, {0, 0, 20, 20}, {0.5f, 0.5f}, 1));
    camera->Render();
    EXPECT_EQ(Px(1, 0), Color32(200, 0, 0, 255));
    EXPECT_EQ(Px(2, 0), kNone);
}

TEST_F(RenderTest, SameSceneSameBytes) {
    // Mixes rotation, uneven scale, fractional positions, bilinear filtering, partial alpha and
    // two blend kernels, so a rounding change in any of them is likely to alter the hash.
    auto build = [&] {
        auto* a =
            AddSprite("A", SolidTexture(3, 5, {200, 10, 90, 255}, FilterMode::Bilinear), {-2.3f, 1.1f, 0});
        a->transform()->set_localEulerAngles({0, 0, 17});
        a->set_color(Color(0.9f, 0.8f, 1, 0.7f));
        auto* b = AddSprite("B", SolidTexture(4, 4, {10, 250, 90, 200}), {1.4f, -0.6f, 0});
        b->transform()->set_localScale({1.7f, 0.8f, 1});
        b->set_sharedMaterial(Material::Create("Sprites/Additive"));
    };
    build();
    camera->set_backgroundColor(Color(0.1f, 0.2f, 0.3f, 1));
    camera->Render();
    uint64_t first = Fnv(*target);
    camera->Render();
    // Compared with the first render before the fixed hash, which tells a result that varies from
    // run to run from one that has changed for good.
    EXPECT_EQ(Fnv(*target), first);
    // A checked-in hash: the raster is integer after setup, so every machine gives these bytes.
    EXPECT_EQ(first, 0xd042d660d023db45ull) << std::hex << first;
}

TEST_F(RenderTest, ScreenIsCompositedOnlyWhenSomethingChanged) {
    // With an orthographic size of 4, eight units fill the eight rows, so one unit is again one
    // pixel and world 0 lies at pixel 8 across and 4 up.
    Screen::SetResolution(16, 8);
    auto& rendering = Rendering::Of(app);
    auto* g = GameObject::Create("Main");
    g->transform()->set_position({0, 0, -10});
    auto* main = g->AddComponent<Camera>();
    main->set_orthographicSize(4);
    auto* s = AddSprite("S", SolidTexture(2, 2, kWhite), {0, 0, 0});
    Frames(1);
    // Taken after the first frame, which had a new scene to draw, so the checks below count only
    // what follows.
    uint64_t n = rendering.compositeCount();
    Frames(5);
    EXPECT_EQ(rendering.compositeCount(), n);  // idle
    s->transform()->set_position({1, 0, 0});
    Frames(1);
    EXPECT_EQ(rendering.compositeCount(), n + 1);
    s->set_enabled(false);
    Frames(1);
    EXPECT_EQ(rendering.compositeCount(), n + 2);
    // Moved to x = 1, the sprite covers pixels 8 and 9, so this pixel shows the background while
    // it is disabled and white once it is back.
    EXPECT_EQ(Screen::frame().GetPixel32(9, 4), Color32(0, 0, 0, 255));
    s->set_enabled(true);
    Frames(1);
    EXPECT_EQ(Screen::frame().GetPixel32(9, 4), Color32(255, 255, 255, 255));
    rendering.set_forceEveryFrame(true);
    Frames(3);
    // Moving, hiding and showing gave one composite each, and the three forced frames add three
    // although nothing changed.
    EXPECT_EQ(rendering.compositeCount(), n + 6);
    // The resolution belongs to the whole program, not to this scene.
    Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
}
