/*
 * Tests the pool of stamp sprites that a paint tool lays along a stroke, and the rules by which a
 * tool picks its color. A stroke runs as BeginPaint, any number of Paint calls and EndPaint, and
 * after each step the tests read which renderers are enabled and where they stand. The pool's size
 * is fixed when it is built, so it limits how many stamps one move can place.
 */
#include <gtest/gtest.h>

#include "animated/paint/PaintToolController.h"
#include "tests/animated/AnimatedFixture.h"

using namespace AnimatedFixtures;
using Engine::Vector2;

class PaintToolControllerTest : public AnimatedTest {
protected:
    // Builds a pool of n stamp renderers. The list is filled before Initialize runs, so the
    // controller starts with its complete pool.
    PaintToolController* Pool(int n) {
        auto* go = Engine::GameObject::Create("Stamps");
        auto* c = go->AddComponent<PaintToolController>();
        for (int i = 0; i < n; ++i) {
            auto* s = Engine::GameObject::Create("S", go->transform());
            c->_spriteRenderers.push_back(s->AddComponent<Engine::SpriteRenderer>());
        }
        c->Initialize();
        return c;
    }
    static std::vector<bool> Shown(PaintToolController* c) {
        std::vector<bool> out;
        for (auto* s : c->_spriteRenderers) out.push_back(s->enabled());
        return out;
    }
};

// The count is the distance divided by the spacing, rounded up, plus one, then limited by both
// _repeatCount and the pool. With the default spacing a distance of 10 asks for far more than the
// tool's 5, and the pool of 3 decides.
TEST_F(PaintToolControllerTest, StampCountsAreBoundedByThePoolAndTheSpacing) {
    auto* pool3 = Pool(3);
    auto* pool8 = Pool(8);
    PaintToolConfig t;
    t._repeatCount = 5;
    EXPECT_EQ(pool3->StampCount(t, 10.0f), 3);
    t._repeatCount = 8;
    EXPECT_EQ(pool8->StampCount(t, 0.35f), 5);  // ceil(3.5) + 1
    t._repeatDist = 0;
    EXPECT_EQ(pool8->StampCount(t, 0.35f), 0);  // no spacing: no stamps, and no undefined cast
    t._repeatDist = 1e-10f;
    // 1e20 / 1e-10 is 1e30, which a float holds but an int does not, so the limit has to be
    // applied before the conversion.
    EXPECT_EQ(pool8->StampCount(t, 1e20f), 8);  // a huge but finite quotient is clamped first
    t._repeatDist = 1e-30f;
    // 1e30 / 1e-30 is beyond the float range and becomes infinity.
    EXPECT_EQ(pool8->StampCount(t, 1e30f), 0);  // an infinite one places nothing
}

TEST_F(PaintToolControllerTest, AMovePlacesEvenlySpacedStampsFromThePreviousEnd) {
    auto* c = Pool(8);
    auto tool = Tool({kRed}, true, SolidSquareSprite(2));
    tool->_repeatCount = 8;
    c->BeginPaint(tool.get(), 1, {0, 0});
    EXPECT_EQ(Shown(c), (std::vector<bool>{true, false, false, false, false, false, false, false}));
    c->Paint({0.35f, 0});
    // Five stamps share the 0.35 move, at 0, 0.07, 0.14, 0.21 and 0.28. The end point gets none,
    // because the next move starts there.
    EXPECT_EQ(Shown(c), (std::vector<bool>{true, true, true, true, true, false, false, false}));
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(c->_spriteRenderers[size_t(i)]->transform()->localPosition().x, 0.35f * float(i) / 5, 1e-6f);
    // Exactly the minimum distance places nothing and keeps the previous end.
    c->Paint({0.45f, 0});
    EXPECT_EQ(Shown(c), std::vector<bool>(8, false));
    c->Paint({0.55f, 0});
    // The first stamp is at 0.35 and not 0.45, which shows that the short move before did not
    // become the new starting point.
    EXPECT_NEAR(c->_spriteRenderers[0]->transform()->localPosition().x, 0.35f, 1e-6f);
    c->EndPaint();
    // Ending the stroke hides every stamp and lets go of the tool.
    EXPECT_EQ(Shown(c), std::vector<bool>(8, false));
    EXPECT_EQ(c->CurrentTool(), nullptr);
}

TEST_F(PaintToolControllerTest, AOnceToolKeepsItsFirstStampAndAFixedToolStaysOnTheOffset) {
    auto* c = Pool(3);
    auto tool = Tool({kRed}, false, SolidSquareSprite(2));
    tool->_once = true;
    c->SetPaintOffset({1, 2});
    c->SetPaintScale(2);
    c->BeginPaint(tool.get(), 1.5f, {4, 4});
    c->Paint({8, 8});
    // Paint leaves a once tool's first stamp alone, even though the touch has moved.
    EXPECT_EQ(Shown(c), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(c->_spriteRenderers[0]->transform()->localPosition(), (Engine::Vector3{1, 2, 0}));
    // The stamp takes the size given to BeginPaint, 1.5; the paint scale of 2 does not enter into
    // it.
    EXPECT_EQ(c->_spriteRenderers[0]->transform()->localScale(), (Engine::Vector3{1.5f, 1.5f, 0}));
    // A moving tool maps the point: offset + p / scale.
    tool->_move = true;
    tool->_once = false;
    c->BeginPaint(tool.get(), 1, {4, 4});
    // With offset (1, 2) and scale 2, the point (4, 4) lands at 1 + 4 / 2 = 3 and 2 + 4 / 2 = 4.
    EXPECT_EQ(c->_spriteRenderers[0]->transform()->localPosition(), (Engine::Vector3{3, 4, 0}));
}

TEST(PaintToolConfig, ColorIndexAndPaletteRules) {
    PaintToolConfig none;
    // A tool without a palette still has a usable color.
    EXPECT_EQ(none.Color(), kWhite);
    EXPECT_EQ(none.Pattern(), nullptr);

    auto t = Tool({kRed, kBlue}, true, nullptr);
    t->_defaultColorIndex = 1;
    EXPECT_EQ(t->ColorIndex(), 1);
    EXPECT_EQ(t->_colorIndex, 1);  // the resolved default is kept
    // The two values just outside a palette of two. Both are ignored, and the earlier choice
    // stays.
    for (int bad : {-1, 2}) {
        t->SetColorIndex(bad);
        EXPECT_EQ(t->ColorIndex(), 1) << bad;
    }
    t->SetColorIndex(0);
    EXPECT_EQ(t->Color(), kRed);
    // A default outside the palette reads as no entry: white.
    auto u = Tool({kRed}, true, nullptr);
    // The default is not limited to the palette when it is set; the lookup is what falls back.
    u->_defaultColorIndex = 7;
    EXPECT_EQ(u->Color(), kWhite);
    EXPECT_EQ(u->ColorCollection(), (std::vector<Engine::Color>{kRed}));
}
