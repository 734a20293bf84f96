/*
 * Drives drag handles along strokes with simulated presses, moves and releases, and checks the
 * progress they report. A move is projected onto the stroke to give an amount from 0 to 1; it is
 * then accepted as an update, ignored as a small step back, or rejected, which ends the drag. Most
 * strokes are straight from x = -5 to 5, so the amount is simply (x + 5) / 10. Other tests cover
 * automatic completion, clicks, the shake after a wrong move, and input with nothing to project
 * onto.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "splines/tracing/DragPoint.h"
#include "splines/tracing/DragPointAutoComplete.h"
#include "splines/tracing/DragPointNormal.h"
#include "tests/splines/tracing/TracingFixture.h"

using namespace Tavo::Game::LearnWrite;
using namespace TracingTests;
using Engine::Vector3;

namespace {

// An S of two curved segments from (-4, 0) to (4, 0).
std::vector<TavoSplinePoint> SStroke() {
    return {Pt({-4, 0, 0}, {1.5f, 2, 0}), Pt({0, 0, 0}, {1.5f, -2, 0}, {-1.5f, -2, 0}),
            Pt({4, 0, 0}, {}, {-1.5f, 2, 0})};
}

// Collects what one handle reports. The subscriptions capture this object's address, so it must
// not move or go away while the handle can still raise events.
struct Recorder {
    std::vector<float> updates, incorrect;
    int dragEnds = 0;
    void Attach(DragPoint* d) {
        d->OnUpdateAmount.Subscribe([this](float a) { updates.push_back(a); });
        d->OnIncorrectAmount.Subscribe([this](float a) { incorrect.push_back(a); });
        d->GetComponent<DragPointEvents>()->dragEnd.Subscribe([this](Engine::Vector2) { ++dragEnds; });
    }
};

}  // namespace

TEST_F(TracingTest, AFaithfulTraceAdvancesWindowByWindowAndReachesOneOnce) {
    auto* stroke = Stroke(SStroke());
    auto* handle = Handle(stroke);
    Recorder rec;
    rec.Attach(handle);
    EXPECT_EQ(handle->transform()->position(), (Vector3{-4, 0, 0}));
    EXPECT_EQ(handle->Amount(), 0);

    const auto& geo = handle->SplineGeometry();
    Down({-4, 0, 0});
    // The hundred steps advance the curve parameter by 0.01 each, well inside the forward window
    // of 0.05, so no single move has to be cut short.
    for (int i = 1; i <= 100; ++i)
        Move(geo.GetPointInfo(i / 100.0f).position +
             Vector3{0, 0.2f, 0});  // a little beside, as a child draws
    // ... and on past the end.
    Vector3 end = geo.GetPointInfo(1).position, out = geo.GetPointInfo(1).tangent.Normalized();
    // These moves run up to 0.3 past the end. They all project to the end of the stroke, which
    // must still yield a single report of 1.
    for (int i = 0; i < 4; ++i) Move(end + out * (0.1f * float(i)));
    Up(end + out * 0.3f);

    ASSERT_FALSE(rec.updates.empty());
    EXPECT_TRUE(rec.incorrect.empty());
    float previous = 0;
    for (float a : rec.updates) {
        EXPECT_GE(a, previous);
        EXPECT_LE(a - previous, 0.05f + 1e-5f);  // never more than the forward window
        previous = a;
    }
    EXPECT_EQ(std::count(rec.updates.begin(), rec.updates.end(), 1.0f), 1);
    EXPECT_EQ(handle->Amount(), 1);
    // The handle sits on the stroke, not under the finger.
    EXPECT_LT((handle->transform()->position() - geo.GetPointInfo(1).position).Magnitude(), 1e-3f);
    EXPECT_EQ(rec.dragEnds, 1);
}

TEST_F(TracingTest, ASmallStepBackIsIgnoredAndALargeOneEndsTheDragWithoutARelease) {
    auto* stroke = Stroke({Pt({-5, 0, 0}), Pt({5, 0, 0})});  // straight: the window does not limit
    auto* handle = Handle(stroke);
    Recorder rec;
    rec.Attach(handle);
    Down({-5, 0, 0});
    Move({-4.8f, 0, 0});
    // A jump from 0.02 to 0.5 is accepted because projection onto a straight segment is not held
    // to the window.
    Move({0, 0, 0});
    EXPECT_FLOAT_EQ(handle->Amount(), 0.5f);
    Move({-1, 0, 0});  // 0.4: back by 0.1, ignored
    EXPECT_FLOAT_EQ(handle->Amount(), 0.5f);
    EXPECT_TRUE(rec.incorrect.empty());
    Move({-2, 0, 0});  // 0.3: back by 0.2, rejected
    // The rejected amount is reported through the incorrect event only; the handle keeps its last
    // accepted 0.5.
    ASSERT_EQ(rec.incorrect.size(), 1u);
    EXPECT_NEAR(rec.incorrect[0], 0.3f, 1e-5f);
    Move({3, 0, 0});  // the rest of the drag is ignored
    Up({3, 0, 0});
    EXPECT_FLOAT_EQ(handle->Amount(), 0.5f);
    // A rejection finishes the drag on its own, so the later release raises no dragEnd.
    EXPECT_EQ(rec.dragEnds, 0);
}

TEST_F(TracingTest, AFingerTooFarFromTheStrokeIsRejectedUnlessLenient) {
    struct Case {
        bool soft;
        float beside;
        bool rejected;
    };
    // The first two distances lie on either side of the strict limit; the third is far beyond it
    // and passes only because _softError is set.
    for (Case c : {Case{false, 0.7f, false}, Case{false, 1.0f, true}, Case{true, 3.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "soft " << c.soft << " beside " << c.beside);
        auto* stroke = Stroke({Pt({-5, 0, 0}), Pt({5, 0, 0})});
        auto* handle =
            Handle(stroke, [&](Engine::GameObject* g) { g->GetComponent<DragPoint>()->_softError = c.soft; });
        Recorder rec;
        rec.Attach(handle);
        Down({-5, 0, 0});
        Move({-4.8f, 0, 0});
        Move({-2, c.beside, 0});
        EXPECT_EQ(!rec.incorrect.empty(), c.rejected);
        // The first move to x = -4.8 gives 0.02, which remains after a rejection. An accepted move
        // to x = -2 gives 0.3.
        EXPECT_NEAR(handle->Amount(), c.rejected ? 0.02f : 0.3f, 1e-4f);
        Up({-2, c.beside, 0});
        // Each case removes its handle and stroke so that the next case's input meets only its own
        // objects.
        Engine::DestroyImmediate(handle->gameObject());
        Engine::DestroyImmediate(stroke->gameObject());
    }
}

TEST_F(TracingTest, AReleaseFromFourFifthsOnCompletesAtTheNextLateUpdate) {
    // The two releases lie on either side of the 0.8 threshold: 0.85 is at x = 3.5 and 0.7 at x =
    // 2.
    for (float release : {0.85f, 0.7f}) {
        SCOPED_TRACE(release);
        auto* stroke = Stroke({Pt({-5, 0, 0}), Pt({5, 0, 0})});
        DragPointAutoComplete* auto_ = nullptr;
        auto* handle = Handle(stroke, [&](Engine::GameObject* g) {
            auto_ = g->AddComponent<DragPointAutoComplete>();
            auto_->_spline = stroke;
        });
        Recorder rec;
        rec.Attach(handle);
        Down({-5, 0, 0});
        Move({-4.8f, 0, 0});
        Move({-5 + 10 * release, 0, 0});
        Up({-5 + 10 * release, 0, 0});
        if (release >= 0.8f) {
            // No frame is run between the release and this check, so completion must be done by
            // the time Up returns.
            EXPECT_EQ(handle->Amount(), 1);
            EXPECT_LT((handle->transform()->position() - Vector3{5, 0, 0}).Magnitude(), 1e-4f);
        } else {
            // Below the threshold there is nothing to complete, and the amount stays where the
            // finger left it.
            EXPECT_FALSE(auto_->CompleteActive());
            EXPECT_NEAR(handle->Amount(), release, 1e-4f);
        }
        Engine::DestroyImmediate(handle->gameObject());
        Engine::DestroyImmediate(stroke->gameObject());
    }
}

TEST_F(TracingTest, ClicksCompleteDotsAndOneClickHandlesOnly) {
    auto* stroke = Stroke({Pt({-1, 0, 0}), Pt({1, 0, 0})});
    auto* plain = Handle(stroke);
    // A click on an ordinary handle does nothing; setting _pointShape is what turns the same call
    // into a completion.
    plain->ThumbOnClick({});
    EXPECT_EQ(plain->Amount(), 0);
    plain->_pointShape = true;
    plain->ThumbOnClick({});
    EXPECT_EQ(plain->Amount(), 1);
    // After 1 nothing moves.
    plain->ApplyThumbProjection({-1, 0, 0}, true);
    // A finished handle ignores even a projection at the start of the stroke.
    EXPECT_EQ(plain->Amount(), 1);

    auto* oneClick = Handle(stroke, [](Engine::GameObject* g) { g->AddComponent<DragPointOneClickEvent>(); });
    oneClick->GetComponent<DragPointOneClickEvent>()->OnClick.Raise();
    EXPECT_EQ(oneClick->Amount(), 1);
}

TEST_F(TracingTest, AWrongMoveShakesTheViewSidewaysToTheStroke) {
    auto* stroke = Stroke({Pt({-5, 0, 0}), Pt({5, 0, 0})});
    auto* view = Engine::GameObject::Create("View")->transform();
    DragPointNormal* shake = nullptr;
    auto* handle = Handle(stroke, [&](Engine::GameObject* g) {
        shake = g->AddComponent<DragPointNormal>();
        shake->_spline = stroke;
        shake->_view = view;
        // Kept off during the drag so that the view stays still until the wrong move has set u.
        shake->set_enabled(false);
    });
    Down({-5, 0, 0});
    Move({-4.8f, 0, 0});
    Move({-3, 2, 0});
    // The finger is 2 beside the stroke at x = -3, so the move is rejected at (-3 + 5) / 10 = 0.2.
    // The component receives this although it is disabled.
    EXPECT_NEAR(shake->u, 0.2f, 1e-4f);
    shake->set_enabled(true);
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1, 1.0f / 60);
        EXPECT_NEAR(view->localPosition().x, 0, 1e-5f);  // across the stroke (along y), not along it
        // Keeps the largest swing over half a second. The lower bound below proves that the view
        // moved at all, the upper one that it stays within 0.1.
        most = std::max(most, std::fabs(view->localPosition().y));
    }
    EXPECT_GT(most, 0.02f);
    EXPECT_LE(most, 0.1f + 1e-5f);
    shake->set_enabled(false);
    // Disabling in the middle of a shake must put the view back exactly, or it would stay
    // displaced.
    EXPECT_EQ(view->localPosition(), (Vector3{0, 0, 0}));
    (void)handle;
}

TEST_F(TracingTest, DegenerateStrokesAndRaysNeverCrashOrGiveNaN) {
    // A parallel ray gives its origin.
    auto* side = Engine::GameObject::Create("Side")->AddComponent<Engine::Camera>();
    side->transform()->set_position({2, 3, 0});
    // Turned by 90 degrees about y, the camera looks along x, parallel to the plane of the
    // strokes, so its central ray has no crossing point with that plane.
    side->transform()->set_eulerAngles({0, 90, 0});
    Engine::Vector2 p = DragPoint::Raycast(side, {960, 540, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(DragPoint::Raycast(nullptr, {1, 1, 0}), (Engine::Vector2{0, 0}));

    // One point: nothing to project onto; the drag just ends.
    auto* dot = Stroke({Pt({1, 1, 0})});
    auto* handle = Handle(dot);
    Recorder rec;
    rec.Attach(handle);
    Down({1, 1, 0});
    Move({1.5f, 1, 0});
    Move({2, 1, 0});
    Up({2, 1, 0});
    // With no segment there is no amount, so the drag counts neither as progress nor as a mistake,
    // and its end is not announced.
    EXPECT_EQ(handle->Amount(), 0);
    EXPECT_TRUE(rec.incorrect.empty());
    EXPECT_EQ(rec.dragEnds, 0);
}
