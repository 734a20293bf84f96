/*
 * Checks the strip mesh drawn along a stroke with a nine-sliced sprite, and the guide dots that
 * follow the same progress values. A strip is a list of cross-sections of five vertices each: a
 * start cap, one section for each sample of the stroke, and an end cap. Its builder is compared
 * bit for bit with a slower reference that samples each of the five rows on its own. The remaining
 * tests link strip and dots to a drag handle or an amount, and check what is shown after each
 * change.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "splines/tracing/SplinePathPoints.h"
#include "splines/tracing/SplineSlicedMesh.h"
#include "tests/splines/tracing/TracingFixture.h"

using namespace Tavo::Game::LearnWrite;
using namespace TracingTests;
using Engine::Vector3;

namespace {

// 64 x 64 pixels with 24-pixel borders, 100 pixels a unit.
Engine::SpritePtr StrokeSprite() {
    // The sprite is 0.64 units wide and high. Each border is 0.24 units, or 24 / 64 = 0.375 of the
    // texture, and the expected values below build on these two numbers.
    auto sprite = Engine::Sprite::Create(Engine::Texture::Create(64, 64), 100);
    sprite->set_border({24, 24, 24, 24});
    return sprite;
}

// A wave of `segments` curved segments along x.
std::vector<TavoSplinePoint> Wave(int segments) {
    // One point more than segments, two units apart and centred on x = 0. The handles at a point
    // are opposite, so neighbouring segments join smoothly, and dy changes sign from point to
    // point.
    std::vector<TavoSplinePoint> pts;
    for (int i = 0; i <= segments; ++i) {
        float dy = (i % 2 ? -1.0f : 1.0f);
        pts.push_back(Pt({float(i) * 2 - segments, 0, 0}, {0.7f, dy, 0}, {-0.7f, -dy, 0}));
    }
    return pts;
}

// Adds strip building to the tracing fixture. Strip puts the mesh components and the strip on the
// stroke's own object and then sets its inputs, so the tests call Rebuild before reading the
// cache.
class StripTest : public TracingTest {
protected:
    SplineSlicedMesh* Strip(Tavo::Splines::TavoSpline* stroke) {
        auto* g = stroke->gameObject();
        g->AddComponent<Engine::MeshFilter>();
        g->AddComponent<Engine::MeshRenderer>();
        auto* s = g->AddComponent<SplineSlicedMesh>();
        s->_spline = stroke;
        s->_sprite = StrokeSprite();
        s->_color = Engine::Color::white();
        return s;
    }
    // One infinite or NaN coordinate is enough to fail, which catches a division by a zero length
    // anywhere in the strip.
    static bool AllFinite(const std::vector<Vector3>& v) {
        for (auto& p : v)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        return true;
    }
};

}  // namespace

TEST_F(StripTest, CountsAndRowCoordinatesFollowTheNineSlicedSprite) {
    auto* strip = Strip(Stroke(Wave(4)));
    strip->Rebuild();
    const auto& cache = strip->cache();
    // Four segments give 33 samples each at detail 32, and the two caps make 134 sections of five
    // vertices. The 133 gaps hold four quads each: 133 * 4 * 2 = 1064 triangles.
    EXPECT_EQ(cache.vertices().size(), 670u);
    EXPECT_EQ(cache.triangles().size() / 3, 1064u);
    // Each cross-section: edge, border, centre, border, edge, top of the sprite to its bottom.
    const float rows[5] = {1, 0.625f, 0.5f, 0.375f, 0};
    for (int r = 0; r < 5; ++r) EXPECT_NEAR(cache.uvs()[size_t(r)].y, rows[r], 1e-5f) << r;
    EXPECT_FLOAT_EQ(cache.uvs()[0].x, 0);                               // start cap
    EXPECT_NEAR(cache.uvs()[5].x, 0.375f, 1e-5f);                       // body from the left border
    // The last five vertices are the end cap, so the sixth from the end belongs to the last body
    // section.
    EXPECT_NEAR(cache.uvs()[cache.uvs().size() - 6].x, 0.625f, 1e-5f);  // to the right one
    EXPECT_FLOAT_EQ(cache.uvs().back().x, 1);                           // end cap
    // The start cap lies 0.24 before the start along the stroke; the edges are 1 off the centre.
    Vector3 centre0 = cache.vertices()[7], cap = cache.vertices()[2];
    // Index 2 is the centre of the cap and index 7 the centre of the first body section, because
    // sections are five vertices apart.
    EXPECT_NEAR((centre0 - cap).Magnitude(), 0.24f, 1e-4f);
    EXPECT_NEAR((cache.vertices()[5] - centre0).Magnitude(), 1, 1e-4f);
    EXPECT_EQ(strip->GetMesh()->vertices.size(), 670u);

    // A zero-length range keeps the caps around two samples.
    strip->set_finishAmount(0);
    strip->Rebuild();
    // The start and end samples coincide but both remain. With the caps that is four sections, 4 *
    // 5 = 20 vertices and 3 * 4 * 2 = 24 triangles.
    EXPECT_EQ(cache.vertices().size(), 20u);
    EXPECT_EQ(cache.triangles().size() / 3, 24u);
    strip->set_finishAmount(1.3f);
    // Both setters clamp to the range from 0 to 1, so slight overshoot in the progress does no
    // harm.
    EXPECT_EQ(strip->finishAmount(), 1);
    strip->set_startAmount(-0.2f);
    EXPECT_EQ(strip->startAmount(), 0);
}

TEST_F(StripTest, DegenerateStrokesGiveAnEmptyOrNarrowedStripNeverNaN) {
    // A single point has no segment to sample, so even the caps are left out.
    auto* dot = Strip(Stroke({Pt({1, 1, 0})}));
    dot->Rebuild();
    EXPECT_TRUE(dot->cache().vertices().empty());
    EXPECT_TRUE(dot->GetMesh()->triangles.empty());

    auto* twin = Strip(Stroke({Pt({0, 0, 0}), Pt({0, 0, 0}), Pt({3, 0, 0}, {}, {-1, 1, 0})}));
    twin->Rebuild();
    // The second rebuild repeats the same condition, and the count below shows that it is logged
    // only once.
    twin->Rebuild();
    EXPECT_TRUE(AllFinite(twin->cache().vertices()));
    EXPECT_FALSE(twin->cache().vertices().empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("neighbouring points at the same place"));
}

namespace {

using Tavo::Splines::Core::TavoSplineGeometry;

// The strip as five separately sampled rows of the geometry (its offset curves and centre
// curve), with the caps and texture coordinates added per cross-section: what the builder must
// reproduce bit for bit.
SplineMeshCache ReferenceStrip(const TavoSplineGeometry& g, const Engine::Sprite& sprite,
                               Tavo::Core::RangeFloat range, Engine::Color color, float width, float scale) {
    // The early return leaves the result empty below two points. The code after it relies on at
    // least one sample when it uses index n - 1.
    SplineMeshCache out;
    if (g.count() < 2) return out;
    const float ppu = sprite.pixelsPerUnit(), h = width / 2;
    const Engine::Vector4 border = sprite.border();
    const Engine::Rect uv = sprite.uvRect(), rect = sprite.rect();
    // Borders are cut to half the width, so the border rows can reach the centre row but never
    // cross it.
    const float tb = std::min(border.w * scale / ppu, h), bbw = std::min(border.y * scale / ppu, h);
    const float sh = rect.height * scale / ppu;
    // Texture rows follow the cut border, not the full one. A border of 0.24 on a height of 0.64
    // takes 0.375 of the texture, and a sprite without height falls back to its edges.
    const float ys[5] = {uv.yMax(), sh > 0 ? uv.yMax() - tb * uv.height / sh : uv.yMax(),
                         (uv.yMin() + uv.yMax()) / 2, sh > 0 ? uv.yMin() + bbw * uv.height / sh : uv.yMin(),
                         uv.yMin()};
    std::vector<Vector3> rows[5];
    const Vector3 up{0, 0, -1};
    // All five rows use the same range and detail, so entry k of each belongs to the same
    // cross-section. The offsets run from +h at the top edge to -h at the bottom one.
    g.GetDrawOffsetVertices(rows[0], up, range, h, g.detail);
    g.GetDrawOffsetVertices(rows[1], up, range, h - tb, g.detail);
    g.GetDrawVertices(rows[2], range, g.detail);
    g.GetDrawOffsetVertices(rows[3], up, range, -(h - bbw), g.detail);
    g.GetDrawOffsetVertices(rows[4], up, range, -h, g.detail);
    const size_t n = rows[2].size();
    // The cap lengths come from the left and right borders and, unlike the top and bottom ones,
    // are not cut to the half width.
    const float cs = border.x * scale / ppu, ce = border.z * scale / ppu, sw = rect.width * scale / ppu;
    const float x0 = sw > 0 ? uv.xMin() + cs * uv.width / sw : uv.xMin();
    const float x1 = sw > 0 ? uv.xMax() - ce * uv.width / sw : uv.xMax();
    // Appends one cross-section in row order from top to bottom, the layout that the grid indices
    // at the end rely on.
    auto section = [&](size_t k, Vector3 shift, float u) {
        for (int r = 0; r < 5; ++r) out.AddVertex({rows[r][k] + shift, {u, ys[r]}, color});
    };
    // The start cap is the first section moved back along the unit tangent by the left border, and
    // the end cap mirrors this at the other end.
    section(0, g.GetPointInfo(range.min).tangent.Normalized() * -cs, uv.xMin());
    // The texture advances evenly by sample index, not by distance along the stroke. A single
    // sample would divide by zero, so it gets x0.
    for (size_t k = 0; k < n; ++k)
        section(k, {}, x0 + (x1 - x0) * (n > 1 ? std::clamp(float(k) / float(n - 1), 0.0f, 1.0f) : 0.0f));
    section(n - 1, g.GetPointInfo(range.max).tangent.Normalized() * ce, uv.xMax());
    // The two extra rows of the grid are the caps.
    out.BuildGridIndices(5, int(n) + 2);
    return out;
}

// Compares the stored bits instead of the values, so 0 and -0 count as different, and a NaN
// matches another with the same bits.
auto Bits(Vector3 v) {
    return std::make_tuple(std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                           std::bit_cast<uint32_t>(v.z));
}
auto Bits(Engine::Vector2 v) {
    return std::make_tuple(std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y));
}

}  // namespace

TEST(StripBuild, MatchesTheSeparatelySampledRowsBitForBit) {
    // A segment whose start handle is so short that only some of its rows count as straight: the
    // offset chord, and with it the handle's scale, grows with the offset on the wide side.
    auto mixed = [] {
        std::vector<TavoSplinePoint> p = {Pt({0, 0, 0}, {5e-6f, 0, 0}, {-1, 0, 0}),
                                          Pt({2, 0, 0}, {1, 0, 0}, {})};
        p[0].type = p[1].type = TavoSplinePointType::FreeBezier;
        p[1].widthLeft = 5;
        return p;
    };
    auto lines = [] {
        std::vector<TavoSplinePoint> p = {Pt({0, 0, 0}), Pt({1, 2, 0}),
                                          Pt({3, 2, 0}, {0.5f, 1, 0}, {-0.5f, -1, 0}), Pt({3, 0, 0})};
        // Uneven widths make the offset rows run at an angle to the centre curve, so they cannot
        // be had by shifting it.
        p[1].widthLeft = 2, p[2].widthRight = 0.5f;
        return p;
    };
    struct Case {
        const char* what;
        std::vector<TavoSplinePoint> points;
        bool loop;
        int detail;
        float from, to;
    };
    // The ranges cover a whole stroke, a part crossing joints, a piece within one segment (0.3 to
    // 0.31 of four segments is 1.2 to 1.24), and a single position.
    const Case cases[] = {
        {"whole wave", Wave(4), false, 32, 0, 1},
        {"part of a wave", Wave(4), false, 32, 0.13f, 0.77f},
        {"within one segment", Wave(4), false, 7, 0.3f, 0.31f},
        {"zero-length range", Wave(4), false, 32, 0.5f, 0.5f},
        {"a closed wave", Wave(3), true, 5, 0.1f, 0.95f},
        {"straight and curved segments, uneven widths", lines(), false, 9, 0, 1},
        {"some rows straight", mixed(), false, 16, 0, 1},
        {"coincident neighbours",
         {Pt({0, 0, 0}), Pt({0, 0, 0}), Pt({3, 0, 0}, {}, {-1, 1, 0})},
         false,
         8,
         0,
         1},
    };
    auto sprite = StrokeSprite();
    const Engine::Color color{0.2f, 0.4f, 0.6f, 1};
    SplineSlicedMeshBuilder builder;  // one builder throughout: its lists are reused
    SplineMeshCache built;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TavoSplineGeometry g;
        g.points = c.points;
        g.loop = c.loop;
        g.detail = c.detail;
        builder.Build(g, built, *sprite, {c.from, c.to}, color, 2, 1);
        SplineMeshCache expected = ReferenceStrip(g, *sprite, {c.from, c.to}, color, 2, 1);
        // Stops here on a size mismatch, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(built.vertices().size(), expected.vertices().size());
        for (size_t i = 0; i < built.vertices().size(); ++i) {
            ASSERT_EQ(Bits(built.vertices()[i]), Bits(expected.vertices()[i])) << "vertex " << i;
            ASSERT_EQ(Bits(built.uvs()[i]), Bits(expected.uvs()[i])) << "uv " << i;
        }
        EXPECT_EQ(built.colors(), expected.colors());
        EXPECT_EQ(built.triangles(), expected.triangles());
    }
}

TEST_F(StripTest, TheStripGrowsBehindTheHandleAndIsHiddenUntilItsFirstReport) {
    auto* stroke = Stroke({Pt({-5, 0, 0}), Pt({5, 0, 0})});
    auto* strip = Strip(stroke);
    auto* renderer = stroke->GetComponent<Engine::MeshRenderer>();
    DragPoint2SplineSlicedMesh* link = nullptr;
    auto* handle = Handle(stroke, [&](Engine::GameObject* g) {
        link = g->AddComponent<DragPoint2SplineSlicedMesh>();
        link->_dragPoint = g->GetComponent<DragPoint>();
        link->_splineSlicedMesh = strip;
        link->_renderer = renderer;
    });
    // Until a first amount arrives the renderer stays off, since even an empty range would draw
    // its two caps.
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(strip->finishAmount(), 0);
    Down({-5, 0, 0});
    Move({-4.8f, 0, 0});
    Move({0, 0, 0});
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FLOAT_EQ(strip->finishAmount(), 0.5f);
    // The strip's centre row ends under the handle.
    const auto& v = strip->cache().vertices();
    // Eight from the end is the centre vertex of the last body section: five for the end cap, then
    // three back. The cap itself reaches beyond the handle.
    EXPECT_NEAR(v[v.size() - 8].x, handle->transform()->position().x, 1e-4f);
}

TEST_F(TracingTest, GuideDotsHideAsTheHandlePassesTheNextOne) {
    auto* stroke = Stroke({Pt({-5, 0, 0}), Pt({5, 0, 0})});
    SplinePathPointsHandler* dots = nullptr;
    Engine::Transform* parent = nullptr;
    Handle(stroke, [&](Engine::GameObject* g) {
        parent = Engine::GameObject::Create("Dots")->transform();
        for (float x : {-5.0f, -4.0f, -3.0f})
            Engine::GameObject::Create("Dot", parent)->transform()->set_position({x, 0.1f, 0});
        dots = parent->gameObject()->AddComponent<SplinePathPointsHandler>();
        dots->_spline = stroke;
        dots->_dragPoint = g->GetComponent<DragPoint>();
    });
    ASSERT_EQ(dots->Points().size(), 3u);
    // The dots stand 0.1 beside the stroke and project to 0, 0.1 and 0.2 of its length.
    EXPECT_NEAR(dots->Points()[1].projection, 0.1f, 1e-4f);
    // A hidden dot is scaled to zero and remains a child of the parent, so the indices do not
    // shift.
    auto shown = [&](int i) { return parent->GetChild(i)->localScale().x > 0; };
    dots->UpdateAmountHandler(0.05f);
    EXPECT_TRUE(shown(0));
    // Dot 0 goes only when the amount reaches the projection of dot 1, not when the handle passes
    // dot 0 itself.
    dots->UpdateAmountHandler(0.1f);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    dots->UpdateAmountHandler(1);
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(shown(2));  // the last dot stays
}

TEST_F(TracingTest, DotsAreRevealedByAmountAndTheLightRunsAlongThem) {
    auto* parent = Engine::GameObject::Create("Dots");
    for (int i = 0; i < 5; ++i) {
        auto* d = Engine::GameObject::Create("Dot", parent->transform());
        auto* point = d->AddComponent<SplinePathSimplePoint>();
        point->_main = d->AddComponent<Engine::SpriteRenderer>();
    }
    SplinePathPointBuilderAmount* reveal = nullptr;
    {
        Engine::App::BuildScope scope(app);
        reveal = parent->AddComponent<SplinePathPointBuilderAmount>();
    }
    auto shown = [&] {
        int n = 0;
        // Each comparison adds 1 or 0, so n counts the dots with a scale above zero.
        for (int i = 0; i < 5; ++i) n += parent->transform()->GetChild(i)->localScale().x > 0;
        return n;
    };
    EXPECT_EQ(shown(), 0);
    Frames(1);
    EXPECT_EQ(shown(), 1);
    reveal->_amount = 0.375f;  // 1.5 rounds to 2
    Frames(1);
    // The amount is spread over the last index: 0.375 * 4 = 1.5 rounds to 2, which shows dots 0 to
    // 2. An amount of 0 already shows dot 0.
    EXPECT_EQ(shown(), 3);
    reveal->_amount = 0;
    Frames(1);
    // Lowering the amount does not hide dots that have been revealed.
    EXPECT_EQ(shown(), 3);

    SplinePathPointsBlinkAnimation* blink = nullptr;
    {
        Engine::App::BuildScope scope(app);
        blink = parent->AddComponent<SplinePathPointsBlinkAnimation>();
    }
    int frames[5] = {};
    // A power of two is exact in floating point, so 128 steps add up to one second without drift.
    const float dt = 1.0f / 128;
    for (int i = 0; i < 128; ++i) {
        Frames(1, dt);
        // Counts the frames for which each dot is lit; the index must stay within 0 to 4.
        ++frames[blink->LitIndex()];
    }
    // Over one second: the inner dots about a quarter each, the ends an eighth.
    for (int i : {1, 2, 3}) EXPECT_NEAR(frames[i], 32, 2) << i;
    // Rounding to the nearest dot gives the ends half a step each. The expected counts add up to
    // all frames: 3 * 32 + 2 * 16 = 128.
    for (int i : {0, 4}) EXPECT_NEAR(frames[i], 16, 2) << i;
}
