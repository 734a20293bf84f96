/*
 * Drives the UI widgets through real frames and judges them by what reaches the screen: each test
 * builds objects under the fixture's canvas or a camera canvas, changes a property, runs a frame,
 * then reads or counts pixels. Taps and raycasts use the same screen coordinates, with y growing
 * upwards, so one set of numbers serves both drawing and input. The expected values are worked out
 * by hand from a 320 x 180 screen whose centre is (160, 90). Most tests reuse one widget for a
 * table of cases, so they also check that a later setter call replaces the earlier picture.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

class WidgetTest : public TestSupport::UiPixelTest {
protected:
    // Matches full white only, so a blended or tinted pixel is not counted; alpha is ignored.
    static bool White(Color32 c) { return c.r == 255 && c.g == 255 && c.b == 255; }
};

}  // namespace

// A 100 x 100 white image centred on the screen covers x 110..210, y 40..140.
TEST_F(WidgetTest, FilledImageCoversItsFillAmount) {
    // A horizontal fill grows from the left: 0.25 of 100 columns lights x 110..134, so 134 is lit,
    // 135 is dark and 25 * 100 = 2500 pixels are drawn. A radial fill runs clockwise from the top,
    // which is why 0.25 is the top-right quarter and 0.75 leaves only the top-left dark.
    struct Case {
        FillMethod method;
        float amount;
        int lit;  // pixels drawn
        // Zero wherever the fill's edge follows pixel borders. At 0.125 the edge is the diagonal
        // of the top-right quarter, so the count may stray from 10000 / 8 = 1250 by the pixels
        // that the diagonal cuts.
        int tolerance;
        // A pixel that must be lit and one that must not (screen coordinates), or -1.
        int onX, onY, offX, offY;
    } cases[] = {
        {FillMethod::Horizontal, 0.25f, 2500, 0, 134, 60, 135, 60},
        {FillMethod::Horizontal, 0, 0, 0, -1, -1, 110, 40},
        {FillMethod::Horizontal, 1.5f, 10000, 0, 209, 139, -1, -1},   // clamped to 1
        {FillMethod::Horizontal, NAN, 0, 0, -1, -1, 110, 40},         // bad value: nothing
        {FillMethod::Radial360, 0.25f, 2500, 0, 200, 130, 150, 130},  // the top-right quarter
        {FillMethod::Radial360, 0.5f, 5000, 0, 200, 50, 150, 50},     // the right half
        {FillMethod::Radial360, 0.125f, 1250, 60, 200, 138, 200, 100},
        {FillMethod::Radial360, 0.75f, 7500, 0, 120, 50, 120, 130},  // all but the top-left
        {FillMethod::Radial360, 1, 10000, 0, 110, 139, -1, -1},
    };
    auto* img = Add<UI::Image>("Fill", {0, 0}, {100, 100});
    img->set_type(ImageType::Filled);
    for (const auto& c : cases) {
        img->set_fillMethod(c.method);
        img->set_fillAmount(c.amount);
        Frames(1);
        std::string what = std::string(c.method == FillMethod::Horizontal ? "horizontal " : "radial ") +
                           std::to_string(c.amount);
        EXPECT_NEAR(Count(0, 0, W, H, White), c.lit, c.tolerance) << what;
        // Equal counts for the whole screen and for the image's rect mean that no white pixel lies
        // outside the rect.
        EXPECT_EQ(Count(0, 0, W, H, White), Count(110, 40, 210, 140, White)) << what << ": outside the rect";
        if (c.onX >= 0) {
            EXPECT_TRUE(White(Px(c.onX, c.onY))) << what << " at " << c.onX << "," << c.onY;
        }
        if (c.offX >= 0) {
            EXPECT_FALSE(White(Px(c.offX, c.offY))) << what << " at " << c.offX << "," << c.offY;
        }
    }
}

TEST_F(WidgetTest, RawImageShowsItsUvRectTinted) {
    // 2 x 2 texels: red, green along the bottom row; blue, white along the top.
    auto tex = Texture::FromPixels(
        2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    // Point sampling keeps each texel a flat colour. In the zoomed cases the probes fall off the
    // texel centres, for instance at u = 0.5 + 0.25 * 0.5 = 0.625, where linear filtering would
    // mix neighbours.
    tex->set_filterMode(FilterMode::Point);
    auto* raw = Add<RawImage>("Raw", {0, 0}, {100, 100});
    raw->set_texture(tex);
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    struct Case {
        // A negative height walks v downwards: with y 1 and height -0.5 the lower probes read v =
        // 1 - 0.25 * 0.5 = 0.875 and the upper ones 0.625. Both lie in the top row, so blue and
        // white appear in both halves.
        Rect uv;
        Color32 lowerLeft, lowerRight, upperLeft, upperRight;  // at the quarters' centres
    } cases[] = {
        {{0, 0, 1, 1}, red, green, blue, white},
        {{0.5f, 0.5f, 0.5f, 0.5f}, white, white, white, white},
        {{0, 0, 0.5f, 1}, red, red, blue, blue},
        {{0, 1, 1, -0.5f}, blue, white, blue, white},  // upside down: the top row only
    };
    for (const auto& c : cases) {
        raw->set_uvRect(c.uv);
        Frames(1);
        // The probes sit 25 and 75 pixels into the rect, whose corner is (110, 40).
        EXPECT_EQ(Px(135, 65), c.lowerLeft)
            << c.uv.x << "," << c.uv.y << "," << c.uv.width << "," << c.uv.height;
        EXPECT_EQ(Px(185, 65), c.lowerRight);
        EXPECT_EQ(Px(135, 115), c.upperLeft);
        EXPECT_EQ(Px(185, 115), c.upperRight);
    }
    // The last case left a flipped half rect; the full rect brings red back to the lower left and
    // white to the upper right before the tint is tested.
    raw->set_uvRect({0, 0, 1, 1});
    raw->set_color(Color(1, 1, 1, 0.5f));
    Frames(1);
    Color32 half = Px(185, 115);  // white at half alpha over black
    // 255 * 0.5 = 127.5, so either rounding is accepted.
    EXPECT_NEAR(half.r, 128, 1);
    EXPECT_EQ(Px(135, 65).g, 0);
}

TEST_F(WidgetTest, RectMasksClipDrawingAndRaycastsToTheirIntersection) {
    // The mask: 100 x 100 at the centre (x 110..210, y 40..140).
    auto* mask = AddRect("Mask", {0, 0}, {100, 100});
    mask->gameObject()->AddComponent<RectMask2D>();
    auto* child = Add<UI::Image>("Child", {0, 0}, {200, 50}, mask);
    child->gameObject()->AddComponent<Button>();
    auto& es = EventSystem::Of(app);
    struct Case {
        Vector2 pos, size;
        int lit;
    } cases[] = {
        {{0, 0}, {200, 50}, 100 * 50},  // wider than the mask: cut on both sides
        {{80, 0}, {100, 20}, 20 * 20},  // x 190..290: 20 columns inside
        {{0, 200}, {50, 50}, 0},        // wholly outside
        {{0, 0}, {20, 20}, 400},        // wholly inside
    };
    for (const auto& c : cases) {
        child->rectTransform()->set_anchoredPosition(c.pos);
        child->rectTransform()->set_sizeDelta(c.size);
        Frames(1);
        EXPECT_EQ(Count(0, 0, W, H, White), c.lit) << c.pos.x << "," << c.pos.y;
    }
    child->rectTransform()->set_anchoredPosition({0, 0});
    child->rectTransform()->set_sizeDelta({200, 50});
    // No frame is run between the move and the raycasts, so the canvases are updated by hand for
    // the raycasts to see the new rect.
    Canvas::ForceUpdateCanvases();
    // The child spans x 60..260 and the mask x 110..210, so 200 lies in both while 240 lies in the
    // child alone.
    EXPECT_FALSE(es.RaycastAll({200, 90}).empty());
    EXPECT_TRUE(es.RaycastAll({240, 90}).empty()) << "the part the mask hides takes no taps";
    // A second, inner mask narrows the clip to both.
    auto* inner =
        AddRect("Inner", {-40, 0}, {60, 100}, mask);  // x 90..150, of which 110..150 is inside the outer
    inner->gameObject()->AddComponent<RectMask2D>();
    child->transform()->SetParent(inner, false);
    // Centres the child on the inner mask at x 120, so it spans x 20..220 and y 65..115. The two
    // masks share x 110..150, which leaves 40 columns of 50 rows.
    child->rectTransform()->set_anchoredPosition({0, 0});
    Frames(1);
    EXPECT_EQ(Count(0, 0, W, H, White), 40 * 50);
    // The same count inside the shared area as on the whole screen shows that nothing is drawn
    // beyond it.
    EXPECT_EQ(Count(110, 65, 150, 115, White), 40 * 50);
}

TEST_F(WidgetTest, ToggleFlipsOnTapAndTellsItsListeners) {
    auto* box = Add<UI::Image>("Toggle", {0, 0}, {60, 60});
    auto* check = Add<UI::Image>("Check", {0, 0}, {30, 30}, box->transform());
    // The checkmark lies over the middle of the box, exactly where the taps land; as it takes no
    // raycasts, they reach the box.
    check->raycastTarget = false;
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    toggle->targetGraphic = box;
    toggle->onValueChanged.AddListener([this](bool on) { trace(on ? "on" : "off"); });
    Frames(1);
    EXPECT_FALSE(check->enabled()) << "the checkmark follows the initial value";
    auto* group = box->gameObject()->AddComponent<CanvasGroup>();
    // The steps share one toggle and run in order, each starting from the state the one before it
    // left.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool isOn;
        // The whole trace so far, not just this step's calls, so a step that must stay silent
        // repeats the previous string. The last step gives "on,off,off" because the toggle was
        // switched on without a notification in between.
        const char* calls;
    } steps[] = {
        {"tap",
         [&] {
             Tap({160, 90});
         },
         true, "on"},
        {"tap again",
         [&] {
             Tap({160, 90});
         },
         false, "on,off"},
        {"tap beside it",
         [&] {
             Tap({260, 90});
         },
         false, "on,off"},
        {"set without notify", [&] { toggle->SetIsOnWithoutNotify(true); }, true, "on,off"},
        {"set the same value", [&] { toggle->set_isOn(true); }, true, "on,off"},
        {"not interactable",
         [&] {
             toggle->set_interactable(false), Tap({160, 90});
         },
         true, "on,off"},
        {"group not interactable",
         [&] {
             // The toggle itself is made interactable again first, so only the group can be what
             // blocks this tap.
             toggle->set_interactable(true), group->interactable = false, Tap({160, 90});
         },
         true, "on,off"},
        {"interactable again",
         [&] {
             group->interactable = true, Tap({160, 90});
         },
         false, "on,off,off"},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(toggle->isOn(), s.isOn) << s.what;
        EXPECT_EQ(check->enabled(), s.isOn) << s.what;
        EXPECT_EQ(trace.Joined(), s.calls) << s.what;
    }
    toggle->set_interactable(false);
    Frames(1);
    EXPECT_EQ(box->tintMultiplier(), toggle->disabledColor);
}

TEST_F(WidgetTest, CameraSpaceCanvasSitsInTheCameraViewAndSortsWithSprites) {
    auto* camObj = GameObject::Create("UI Camera");
    camObj->transform()->set_position({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->set_orthographicSize(0.9f);  // 1.8 units over 180 pixels: 100 pixels a unit
    cam->set_backgroundColor(Color::black());
    canvas->gameObject()->SetActive(false);  // only the camera canvas below
    auto* c = GameObject::Create("CameraCanvas")->AddComponent<Canvas>();
    c->renderMode = RenderMode::ScreenSpaceCamera;
    c->worldCamera = cam;
    // A reference resolution equal to the screen makes one canvas unit one pixel, so the rect
    // below can be written in pixels.
    c->referenceResolution = {float(W), float(H)};
    c->set_sortingOrder(5);
    auto* g = GameObject::Create("Img", c->transform());
    auto* rt = g->AddComponent<RectTransform>();
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-60, 0}, {100, 100});  // x 50..150, y 40..140
    g->AddComponent<UI::Image>();
    int clicks = 0;
    g->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // A red world sprite of 1 x 1 unit (100 x 100 pixels) overlapping the image's right part.
    auto tex = Texture::Create(1, 1);
    tex->Fill({255, 0, 0, 255});
    auto* s = GameObject::Create("Sprite");
    s->transform()->set_position({-0.5f, 0, 0});  // pixels 60..160
    auto* sr = s->AddComponent<SpriteRenderer>();
    // One texel at one pixel per unit gives a sprite of 1 x 1 unit, which this camera shows as 100
    // x 100 pixels.
    sr->set_sprite(Sprite::Create(tex, 1));
    Frames(1);
    EXPECT_EQ(Count(50, 40, 150, 140, White), 100 * 100)
        << "the canvas (order 5) draws over the sprite (order 0)";
    // x 155 is past the image's right edge at 150 but still within the sprite, which ends at 160.
    EXPECT_EQ(Px(155, 90), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(Count(0, 0, W, H, White), 100 * 100);
    // Order 6 puts the sprite above the canvas at order 5. It covers x 60..160, so only x 50..60
    // of the image stays white.
    sr->set_sortingOrder(6);
    Frames(1);
    EXPECT_EQ(Count(50, 40, 150, 140, White), 10 * 100) << "only the strip the sprite leaves";
    // The tap lands in that strip, on the image; the later one at x 200 is outside its rect and
    // must leave the count unchanged.
    Tap({55, 90});
    EXPECT_EQ(clicks, 1);
    Tap({200, 90});
    EXPECT_EQ(clicks, 1);
}
