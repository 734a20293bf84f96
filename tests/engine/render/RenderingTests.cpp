// The screen composite: what a camera that reports its own damage sees does not recomposite the
// screen; reported damage recomposites and presents only its rectangle, with the same pixels a
// whole composite gives; anything else that changed still recomposites the whole screen. A sprite
// on the moving-sprites layer damages where it was and where it is, and where it takes a new
// colour; several damaged rectangles redraw in one walk; placing an object where it already is
// changes nothing.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "tests/common/TestApp.h"

namespace {

using namespace Engine;

class RecordingPresenter : public FramePresenter {
public:
    void Present(const Texture&) override { ++wholes; }
    void PresentRect(const Texture&, const RectInt& rect) override { rects.push_back(rect); }
    int wholes = 0;
    std::vector<RectInt> rects;
};

constexpr int kPaintLayer = 8;

// A 64 x 48 screen whose camera shows world (x, y) at pixel (x + 32, y + 24); a 32 x 32 picture
// in the middle (pixels 16..47 x 8..39); an off-screen camera drawing a stamp on its own layer.
class RenderingTest : public TestSupport::AppTest {
protected:
    RenderingTest() {
        Screen::SetResolution(64, 48);
        auto* main = GameObject::Create("Main Camera");
        main->transform()->set_position({0, 0, -10});
        screenCamera = main->AddComponent<Camera>();
        screenCamera->set_orthographicSize(24);
        screenCamera->set_backgroundColor({0.2f, 0.4f, 0.6f, 1});
        screenCamera->set_cullingMask(~(1u << kPaintLayer));

        picture = Texture::Create(32, 32);
        picture->Fill({255, 255, 255, 255});
        auto* pic = GameObject::Create("Picture");
        pictureObject = pic;
        pic->AddComponent<SpriteRenderer>()->set_sprite(Sprite::Create(picture, 1.0f));

        auto* off = GameObject::Create("PaintCamera");
        off->transform()->set_position({1000, 0, -10});
        paintCamera = off->AddComponent<Camera>();
        paintCamera->set_orthographicSize(8);
        paintCamera->set_targetTexture(RenderTexture::Create(16, 16, 0, "Paint"));
        paintCamera->set_cullingMask(1u << kPaintLayer);
        paintCamera->set_reportsScreenDamage(true);
        stamp = GameObject::Create("Stamp");
        stamp->set_layer(kPaintLayer);
        stamp->transform()->set_position({1000, 0, 0});
        stamp->AddComponent<SpriteRenderer>()->set_sprite(Sprite::Create(Texture::Create(2, 2), 1.0f));

        Rendering::Of(app).set_presenter(&presenter);
        Frames(2);
        presenter = {};
    }
    ~RenderingTest() override {
        Rendering::Of(app).set_presenter(nullptr);
        Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
    }
    uint64_t Composites() { return Rendering::Of(app).compositeCount(); }
    std::vector<uint8_t> ScreenBytes() {
        const Texture& f = Screen::frame();
        return {f.data(), f.data() + f.byteSize()};
    }
    void MoveStamp() {
        Vector3 p = stamp->transform()->position();
        stamp->transform()->set_position(p + Vector3{0.5f, 0, 0});
    }

    Camera* screenCamera = nullptr;
    Camera* paintCamera = nullptr;
    GameObject* stamp = nullptr;
    GameObject* pictureObject = nullptr;
    TexturePtr picture;
    RecordingPresenter presenter;
};

}  // namespace

TEST_F(RenderingTest, WhatOnlyADamageReportingCameraSeesDoesNotRecomposite) {
    uint64_t before = Composites();
    MoveStamp();
    stamp->GetComponent<SpriteRenderer>()->set_enabled(false);
    Frames(1);
    stamp->GetComponent<SpriteRenderer>()->set_enabled(true);
    Frames(1);
    EXPECT_EQ(Composites(), before);

    // A stamp with a child moves what the child shows, wherever that is.
    auto* child = GameObject::Create("Child", stamp->transform());
    Frames(1);
    before = Composites();
    MoveStamp();
    Frames(1);
    EXPECT_EQ(Composites(), before + 1);
    DestroyImmediate(child);
    Frames(1);

    // A camera that does not report its damage: its objects' changes count again.
    paintCamera->set_reportsScreenDamage(false);
    Frames(1);
    before = Composites();
    MoveStamp();
    Frames(1);
    EXPECT_EQ(Composites(), before + 1);
    EXPECT_TRUE(presenter.rects.empty());
}

TEST_F(RenderingTest, DamageRecompositesOnlyItsRectangleWithTheWholeCompositesPixels) {
    // Two changes to the picture; only the first is reported.
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 10; ++x) picture->SetPixel32(x, y, {250, 20, 20, 255});
    picture->SetPixel32(30, 30, {0, 0, 0, 255});
    picture->ApplyUnseen();  // as a damage-reporting owner does
    MoveStamp();
    Rendering::Of(app).AddDamage({16 + 4, 8 + 4, 6, 4});
    Frames(1);
    EXPECT_EQ(Rendering::Of(app).partialCompositeCount(), 1u);
    ASSERT_EQ(presenter.rects.size(), 1u);
    EXPECT_EQ(presenter.rects[0], (RectInt{20, 12, 6, 4}));
    EXPECT_EQ(presenter.wholes, 0);
    EXPECT_EQ(Screen::frame().GetPixel32(22, 13), (Color32{250, 20, 20, 255}));
    EXPECT_EQ(Screen::frame().GetPixel32(16 + 30, 8 + 30), (Color32{255, 255, 255, 255}))
        << "outside the damage";

    // Within the damage the pixels are the whole composite's.
    auto partial = ScreenBytes();
    Rendering::Of(app).CompositeScreen(true);
    auto whole = ScreenBytes();
    for (int y = 12; y < 16; ++y)
        for (int x = 20; x < 26; ++x) {
            size_t i = (size_t(y) * 64 + size_t(x)) * 4;
            EXPECT_TRUE(
                std::equal(partial.begin() + long(i), partial.begin() + long(i) + 4, whole.begin() + long(i)))
                << x << "," << y;
        }
}

// Counts the camera walks that draw it.
class CountingSprite : public SpriteRenderer {
public:
    void OnWillRenderObject() override { ++walks; }
    int walks = 0;
};

TEST_F(RenderingTest, SeveralDamagedRectanglesRedrawInOneWalkWithTheWholeCompositesPixels) {
    // A half-transparent sprite over the picture: a pixel drawn twice would show.
    auto veil = Texture::Create(32, 32);
    veil->Fill({200, 0, 0, 128});
    auto* veilObject = GameObject::Create("Veil");
    auto* counting = veilObject->AddComponent<CountingSprite>();
    counting->set_sprite(Sprite::Create(veil, 1.0f));
    Frames(1);
    presenter = {};
    counting->walks = 0;
    const RectInt changed[] = {{2, 2, 4, 4}, {20, 6, 5, 3}, {8, 26, 3, 5}};  // picture pixels
    for (const RectInt& r : changed)
        for (int y = r.y; y < r.yMax(); ++y)
            for (int x = r.x; x < r.xMax(); ++x) picture->SetPixel32(x, y, {20, 90, 250, 255});
    picture->ApplyUnseen();
    for (const RectInt& r : changed) Rendering::Of(app).AddDamage({16 + r.x, 8 + r.y, r.width, r.height});
    Frames(1);
    EXPECT_EQ(presenter.wholes, 0);
    EXPECT_EQ(presenter.rects.size(), 3u);
    EXPECT_EQ(counting->walks, 1) << "one walk of the camera for all three rectangles";
    auto partial = ScreenBytes();
    Rendering::Of(app).CompositeScreen(true);
    EXPECT_EQ(partial, ScreenBytes()) << "the same screen as a whole composite";
}

TEST_F(RenderingTest, DamageWithAnotherChangeRecompositesTheWholeScreen) {
    Rendering::Of(app).AddDamage({20, 12, 6, 4});
    screenCamera->set_backgroundColor({0, 1, 0, 1});
    Frames(1);
    EXPECT_EQ(Rendering::Of(app).partialCompositeCount(), 0u);
    EXPECT_EQ(presenter.wholes, 1);
    EXPECT_EQ(Screen::frame().GetPixel32(1, 1), (Color32{0, 255, 0, 255}));

    // Damage outside the screen draws nothing.
    uint64_t before = Composites();
    Rendering::Of(app).AddDamage({-50, -50, 10, 10});
    Frames(1);
    EXPECT_EQ(Composites(), before);
}

// An animator holding a pose and a layout placing its children write the values the transforms
// already have, every frame: that is no change, and must not recomposite the whole screen.
TEST_F(RenderingTest, WritingTheValueATransformAlreadyHasDoesNotRecomposite) {
    Transform* t = pictureObject->transform();
    auto* rt = GameObject::Create("Panel")->AddComponent<UI::RectTransform>();
    auto* child = GameObject::Create("Item", rt)->AddComponent<UI::RectTransform>();
    rt->set_sizeDelta({20, 10});
    child->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, {3, -4}, {6, 2});
    Frames(1);
    struct Write {
        const char* name;
        std::function<void()> same, changed;
    };
    const Write writes[] = {
        {"local position", [&] { t->set_localPosition(t->localPosition()); },
         [&] {
             t->set_localPosition(t->localPosition() + Vector3{1, 0, 0});
         }},
        {"local rotation", [&] { t->set_localRotation(t->localRotation()); },
         [&] {
             t->set_localEulerAngles({0, 0, 10});
         }},
        {"local scale", [&] { t->set_localScale(t->localScale()); },
         [&] {
             t->set_localScale({2, 2, 1});
         }},
        {"rect set",
         [&] {
             child->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, {3, -4}, {6, 2});
         },
         [&] {
             child->Set({0, 1}, {0, 1}, {0.5f, 0.5f}, {5, -4}, {6, 2});
         }},
        {"rect size", [&] { rt->set_sizeDelta(rt->sizeDelta()); },
         [&] {
             rt->set_sizeDelta({22, 10});
         }},
        {"anchored position", [&] { rt->set_anchoredPosition(rt->anchoredPosition()); },
         [&] {
             rt->set_anchoredPosition({1, 1});
         }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        uint64_t before = Composites();
        for (int i = 0; i < 3; ++i) {
            w.same();
            Frames(1);
        }
        EXPECT_EQ(Composites(), before);
        w.changed();
        Frames(1);
        EXPECT_EQ(Composites(), before + 1);
    }
}

TEST_F(RenderingTest, DamageRectanglesApartStayApartAndOverlappingOnesMerge) {
    auto& rendering = Rendering::Of(app);
    rendering.AddDamage({0, 0, 4, 4});
    rendering.AddDamage({40, 30, 4, 4});
    rendering.AddDamage({2, 2, 4, 4});  // overlaps the first
    Frames(1);
    ASSERT_EQ(presenter.rects.size(), 2u);
    EXPECT_EQ(presenter.rects[0], (RectInt{40, 30, 4, 4}));
    EXPECT_EQ(presenter.rects[1], (RectInt{0, 0, 6, 6}));
    EXPECT_EQ(rendering.partialCompositeCount(), 1u) << "one composite for all rectangles";

    // Past the limit they become their union.
    presenter = {};
    static_assert(Rendering::kMaxDamageRects < 48, "the dots below fit the screen");
    for (int k = 0; k <= int(Rendering::kMaxDamageRects); ++k)
        rendering.AddDamage({(k % 16) * 4, (k / 16) * 4, 1, 1});
    Frames(1);
    ASSERT_EQ(presenter.rects.size(), 1u);
    const int lastRow = int(Rendering::kMaxDamageRects) / 16 * 4;
    EXPECT_EQ(presenter.rects[0], (RectInt{0, 0, 61, lastRow + 1}));
}

// A cloud-like sprite on the moving-sprites layer: each move redraws where it was and where it is,
// with the whole composite's pixels, and nothing else.
TEST_F(RenderingTest, AMovingSpriteDamagesWhereItWasAndWhereItIs) {
    auto spot = Texture::Create(4, 4);
    spot->Fill({10, 200, 10, 255});
    auto* mover = GameObject::Create("Mover");
    mover->set_layer(Rendering::kMovingSpritesLayer);
    mover->transform()->set_position({-26, 14, 0});  // pixels 4..7 x 36..39, left of the picture
    mover->AddComponent<SpriteRenderer>()->set_sprite(Sprite::Create(spot, 1.0f));
    Frames(1);  // a new renderer: the whole screen
    ASSERT_EQ(Screen::frame().GetPixel32(5, 37), (Color32{10, 200, 10, 255}));
    presenter = {};
    const uint64_t partial = Rendering::Of(app).partialCompositeCount();

    mover->transform()->set_position({-16, 14, 0});  // pixels 14..17: apart from where it was
    Frames(1);
    EXPECT_EQ(Rendering::Of(app).partialCompositeCount(), partial + 1);
    EXPECT_EQ(presenter.wholes, 0);
    ASSERT_EQ(presenter.rects.size(), 2u);
    for (const RectInt& r : presenter.rects)
        EXPECT_LE(r.width * r.height, 8 * 8) << "about the sprite's size";
    EXPECT_NE(Screen::frame().GetPixel32(5, 37), (Color32{10, 200, 10, 255})) << "the old place redrawn";
    EXPECT_EQ(Screen::frame().GetPixel32(15, 37), (Color32{10, 200, 10, 255}));
    auto partialBytes = ScreenBytes();
    Rendering::Of(app).CompositeScreen(true);
    EXPECT_EQ(partialBytes, ScreenBytes()) << "the same screen as a whole composite";

    // A turn in place is a move too; holding still is none.
    presenter = {};
    mover->transform()->set_rotation(Quaternion::Euler(0, 0, 90));
    Frames(1);
    EXPECT_FALSE(presenter.rects.empty());
    const uint64_t before = Composites();
    mover->transform()->set_rotation(Quaternion::Euler(0, 0, 90));
    Frames(2);
    EXPECT_EQ(Composites(), before);

    // A new colour where it stands (the hint hand fading in) damages only there.
    presenter = {};
    mover->GetComponent<SpriteRenderer>()->set_color({1, 1, 1, 0.5f});
    Frames(1);
    EXPECT_EQ(presenter.wholes, 0);
    ASSERT_FALSE(presenter.rects.empty());
    for (const RectInt& r : presenter.rects) EXPECT_LE(r.width * r.height, 8 * 8);
    partialBytes = ScreenBytes();
    Rendering::Of(app).CompositeScreen(true);
    EXPECT_EQ(partialBytes, ScreenBytes());

    // A hand holding its picture: moving the parent, all on the tracked layer, damages only where
    // the picture was and is; a child on another layer makes it a whole composite again.
    auto* hand = GameObject::Create("Hand");
    hand->set_layer(Rendering::kMovingSpritesLayer);
    mover->transform()->SetParent(hand->transform());
    Frames(1);
    presenter = {};
    hand->transform()->set_position({10, 0, 0});
    Frames(1);
    EXPECT_EQ(presenter.wholes, 0);
    EXPECT_EQ(presenter.rects.size(), 2u);
    GameObject::Create("Other layer", hand->transform());
    Frames(1);
    presenter = {};
    hand->transform()->set_position({0, 0, 0});
    Frames(1);
    EXPECT_EQ(presenter.wholes, 1);

    // Off the tracked layer the same move recomposites the whole screen.
    Rendering::Of(app).set_trackedLayers(0);
    Frames(1);
    presenter = {};
    mover->transform()->set_position({-26, 14, 0});
    Frames(1);
    EXPECT_EQ(presenter.wholes, 1);
    EXPECT_TRUE(presenter.rects.empty());
}
