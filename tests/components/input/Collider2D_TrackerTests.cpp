#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "components/input/Collider2D_Tracker.h"
#include "tests/components/ComponentsFixture.h"
#include "tests/components/input/DragTestObjects.h"

using namespace Pigmo::Minigames::Components;
using Engine::Vector2;
using TestSupport::Bit;
using TestSupport::ColliderOn;

namespace {

std::string D(float d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", d);
    return buf;
}

struct Knob : Engine::Component, ICollider2D_Track {
    TestSupport::Trace* trace = nullptr;
    std::unique_ptr<TrackData> track;
    const TrackData* GetTrackData() const override { return track.get(); }
    void OnPointerTrackBegin(float t) override { (*trace)("begin " + D(t)); }
    void OnPointerTrack(float t) override { (*trace)("track " + D(t)); }
    void OnPointerTrackEnd(float t) override { (*trace)("end " + D(t)); }
    void OnPointerTrackComplete() override { (*trace)("complete"); }
};

// A 10-unit track along x from (-5, 0) to (5, 0), its knob at the start.
class TrackerTest : public TestSupport::ComponentsTest {
protected:
    TrackerTest() {
        auto* box = AddBox("Surface", {0, 0, 5}, {30, 20}, TestSupport::kLayerSurface);
        tracker = box->gameObject()->AddComponent<Collider2D_Tracker>();
        tracker->_raycastMask = Bit(TestSupport::kLayerDraggable);
        tracker->TrackBegin.Subscribe([this](ICollider2D_Track*, float d) { trace("TrackBegin " + D(d)); });
        tracker->Track.Subscribe([this](ICollider2D_Track*, float d) { trace("Track " + D(d)); });
        tracker->TrackEnd.Subscribe([this](ICollider2D_Track*, float d) { trace("TrackEnd " + D(d)); });
        tracker->TrackComplete.Subscribe([this](ICollider2D_Track*) { trace("TrackComplete"); });
        knob = AddKnob({-5, 0}, {5, 0});
    }
    Knob* AddKnob(Vector2 from, Vector2 to) {
        auto* start = Engine::GameObject::Create("Start")->transform();
        start->set_position({from.x, from.y, 0});
        auto* end = Engine::GameObject::Create("End")->transform();
        end->set_position({to.x, to.y, 0});
        auto* box = AddBox("knob", {from.x, from.y, 0}, {1, 1}, TestSupport::kLayerDraggable);
        auto* k = box->gameObject()->AddComponent<Knob>();
        k->trace = &trace;
        k->track = std::make_unique<TrackData>(start, end);
        return k;
    }
    // Picks the knob up with no offset: the press lands left of its centre and the drag begins on it.
    void Grab(Vector2 at) {
        Down({at.x - 0.12f, at.y});
        Move(at);
    }

    Collider2D_Tracker* tracker = nullptr;
    Knob* knob = nullptr;
};

}  // namespace

TEST_F(TrackerTest, TheKnobFollowsTheFingerForwardOnlyAndNeverBack) {
    Grab({-5, 0});
    Move({-2, 1.5f});  // projected onto the track: 3 along it
    Move({-3, 0});     // backwards: nothing
    Move({-1, -2});
    EXPECT_EQ(trace.Joined(), "begin 0.00,TrackBegin 0.00,track 3.00,Track 3.00,track 4.00,Track 4.00");
    EXPECT_AT(knob, -1, 0);
    EXPECT_FALSE(ColliderOn(knob));
}

TEST_F(TrackerTest, PushedPastTheEndItSnapsThereAndCompletesDuringTheDrag) {
    Grab({-5, 0});
    Move({7, 0});
    EXPECT_EQ(trace.Joined(), "begin 0.00,TrackBegin 0.00,complete,TrackComplete");
    EXPECT_AT(knob, 5, 0);
    EXPECT_FALSE(tracker->IsFree());  // the finger still owns the surface
    Move({8, 0});
    Up({8, 0});
    EXPECT_EQ(trace.calls.size(), 4u);
    EXPECT_FALSE(ColliderOn(knob));
    EXPECT_TRUE(tracker->IsFree());

    // Picking up a knob that stands at the end does nothing.
    trace.Clear();
    knob->GetComponent<Engine::Collider2D>()->set_enabled(true);
    Grab({5, 0});
    Move({6, 0});
    Up({6, 0});
    EXPECT_EQ(trace.Joined(), "");
}

TEST_F(TrackerTest, LettingGoFromEightTenthsSlidesToTheEndAndBelowItStaysWithTheFarthestDistance) {
    Grab({-5, 0});
    Move({1, 0});
    Move({3, 0});  // 8 along
    trace.Clear();
    Up({3, 0});
    EXPECT_EQ(trace.Joined(), "");
    Frames(4, 1.0f / 60);  // with the release's own frame, 0.08 s of the 0.1 s slide
    EXPECT_EQ(trace.Joined(), "");
    Frames(2, 1.0f / 60);
    EXPECT_EQ(trace.Joined(), "complete,TrackComplete");
    EXPECT_AT(knob, 5, 0);
    EXPECT_FALSE(ColliderOn(knob));

    // Another knob: pushed to 9, slid back to 7.9 and let go there.
    trace.Clear();
    auto* second = AddKnob({-5, -3}, {5, -3});
    Grab({-5, -3});
    Move({4, -3});
    Move({2.9f, -3});
    Up({2.9f, -3});
    EXPECT_EQ(trace.Joined(), "begin 0.00,TrackBegin 0.00,track 9.00,Track 9.00,end 9.00,TrackEnd 9.00");
    EXPECT_AT(second, 4, -3);
    EXPECT_TRUE(ColliderOn(second));
    Grab({4, -3});  // picked up again where it stands
    EXPECT_NE(trace.Joined().find("TrackBegin 9.00"), std::string::npos);
}

TEST_F(TrackerTest, BadTracksAndAKnobDestroyedMidDragEndCleanly) {
    // Start and end in one place: never picked up, and said so.
    auto* still = AddKnob({0, 4}, {0, 4});
    Grab({0, 4});
    Move({3, 4});
    Up({3, 4});
    EXPECT_EQ(trace.Joined(), "");
    EXPECT_TRUE(ColliderOn(still));
    EXPECT_TRUE(log.Contains("ends coincide"));

    // A knob with no track at all.
    still->track.reset();
    Grab({0, 4});
    Up({0, 4});
    EXPECT_TRUE(log.Contains("no track"));

    Grab({-5, 0});
    Move({-3, 0});
    Engine::Destroy(knob->gameObject());
    Frames(1);
    Move({0, 0});
    Up({0, 0});
    EXPECT_TRUE(tracker->IsFree());
    EXPECT_EQ(trace.Joined(), "begin 0.00,TrackBegin 0.00,track 2.00,Track 2.00");
}

TEST_F(TrackerTest, ASecondFingerCannotTakeOrDisturbTheTrack) {
    Engine::Input::Of(app).set_multiTouchEnabled(true);
    Grab({-5, 0});
    Move({-4, 0});
    Down({-4, 0}, 1);
    Move({2, 0}, 1);
    Up({2, 0}, 1);
    EXPECT_EQ(trace.Joined(), "begin 0.00,TrackBegin 0.00,track 1.00,Track 1.00");
    Up({-4, 0});
    EXPECT_EQ(trace.Joined(), "begin 0.00,TrackBegin 0.00,track 1.00,Track 1.00,end 1.00,TrackEnd 1.00");
}
