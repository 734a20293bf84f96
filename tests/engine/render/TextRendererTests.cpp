#include <gtest/gtest.h>

#include "engine/render/TextRenderer.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace {

bool HasFont() { return UI::Font::Default() != nullptr; }

// A 64 x 64 target over 4 x 4 world units: 16 pixels a unit, world (0, 0) at pixel (32, 32).
class TextRendererTest : public TestSupport::AppTest {
protected:
    TextRendererTest() {
        target = RenderTexture::Create(64, 64, 0, "Target");
        auto* g = GameObject::Create("Camera");
        g->transform()->set_position({0, 0, -10});
        camera = g->AddComponent<Camera>();
        camera->set_orthographicSize(2);
        camera->set_targetTexture(target);
        camera->set_backgroundColor(Color::clear());
        camera->set_enabled(false);
    }
    TextRenderer* AddLabel(const std::string& text, Vector3 pos, float size, Color color) {
        auto* g = GameObject::Create("Label " + text);
        g->transform()->set_position(pos);
        auto* t = g->AddComponent<TextRenderer>();
        t->set_text(text);
        t->set_characterSize(size);
        t->set_color(color);
        return t;
    }
    // The box of the pixels whose alpha is at least `minAlpha`.
    RectInt Ink(int minAlpha = 128) const {
        int x0 = 64, y0 = 64, x1 = -1, y1 = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (target->GetPixel32(x, y).a >= minAlpha)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        return x1 < 0 ? RectInt{} : RectInt{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    int MaxAlpha() const {
        int a = 0;
        for (auto& p : target->GetPixels32()) a = std::max(a, int(p.a));
        return a;
    }

    RenderTexturePtr target;
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(TextRendererTest, LabelDrawsItsInkCentredInItsColourAtItsWorldSize) {
    if (!HasFont()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto* label = AddLabel("8", {0.5f, -0.5f, 0}, 2, Color(1, 0, 0, 1));
    camera->Render();
    RectInt ink = Ink();
    ASSERT_GT(ink.width, 0);
    // A 32-pixel face: a digit's ink is about three quarters of it high and half of it wide.
    EXPECT_GE(ink.height, 20);
    EXPECT_LE(ink.height, 28);
    EXPECT_GE(ink.width, 12);
    EXPECT_LE(ink.width, 22);
    // Centred on world (0.5, -0.5), which is pixel (40, 24).
    EXPECT_NEAR(ink.x + ink.width / 2.0f, 40, 1.5f);
    EXPECT_NEAR(ink.y + ink.height / 2.0f, 24, 1.5f);
    EXPECT_EQ(MaxAlpha(), 255);
    for (auto& p : target->GetPixels32())
        if (p.a == 255) {
            ASSERT_EQ(p, Color32(255, 0, 0, 255));
        }
    // Its bounds hold what it drew (in world units around its origin).
    Bounds b = label->bounds();
    EXPECT_NEAR(b.center.x, 0.5f, 0.05f);
    EXPECT_NEAR(b.center.y, -0.5f, 0.05f);
    EXPECT_NEAR(b.size().y, float(ink.height) / 16, 0.15f);
}

TEST_F(TextRendererTest, AlphaFadesAndSortingPutsItAmongSprites) {
    if (!HasFont()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto* label = AddLabel("1", {0, 0, 0}, 2.5f, Color(0, 0, 1, 1));
    label->set_sortingOrder(5);
    // A white square under it (lower order), drawn first although it is nearer the camera.
    auto* g = GameObject::Create("Under");
    g->transform()->set_position({0, 0, -1});
    auto* under = g->AddComponent<SpriteRenderer>();
    under->set_sprite(Sprite::Create(TestSupport::SolidTexture(2, 2, {255, 255, 255, 255}), 1.0f));
    under->set_sortingOrder(4);
    camera->Render();
    Color32 centre = target->GetPixel32(32, 32);
    EXPECT_EQ(centre, Color32(0, 0, 255, 255)) << "the stem of the 1 over the white square";

    // Faded to half: blue blends half over the white.
    Tweens::Fade(label, 0.5f, 0.25f);
    Frames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(label->color().a, 0.5f);
    camera->Render();
    centre = target->GetPixel32(32, 32);
    EXPECT_NEAR(centre.r, 128, 12);
    EXPECT_NEAR(centre.b, 255, 1);

    // Above it in order, the square hides the label.
    under->set_sortingOrder(6);
    camera->Render();
    EXPECT_EQ(target->GetPixel32(32, 32), Color32(255, 255, 255, 255));

    // A transparent or emptied label draws nothing.
    under->gameObject()->SetActive(false);
    label->set_color({0, 0, 1, 0});
    camera->Render();
    EXPECT_EQ(MaxAlpha(), 0);
    label->set_color({0, 0, 1, 1});
    label->set_text("");
    camera->Render();
    EXPECT_EQ(MaxAlpha(), 0);
}

TEST_F(TextRendererTest, StillLabelRastersOnceAndAgainWhenItsSizeOnTargetChanges) {
    if (!HasFont()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    auto* label = AddLabel("12", {0, 0, 0}, 1.5f, Color::white());
    camera->Render();
    camera->Render();
    EXPECT_EQ(label->rasterCount(), 1);
    label->transform()->set_localScale({2, 2, 1});
    camera->Render();
    EXPECT_EQ(label->rasterCount(), 2);
    EXPECT_GE(Ink().height, 28) << "twice the size on the target";
    label->set_text("34");
    camera->Render();
    EXPECT_EQ(label->rasterCount(), 3);
}
