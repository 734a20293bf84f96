#include <gtest/gtest.h>

#include "animated/draw/SkeletonDrawController.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/animated/AnimatedFixture.h"

using namespace AnimatedFixtures;

class SkeletonDrawSteps : public AnimatedTest {
protected:
    SkeletonDrawController* Character(std::vector<SkeletonDrawGroup> groups) {
        BuildPainter();
        StartPainter();
        auto* c = BuildCharacter(std::move(groups));
        c->Initialize({10, 10}, painter);
        painter->Clear();
        Frames(1);
        return c;
    }
    // Runs frames until the step ends (at most `limit`), returning how many it took.
    int Await(const Tavo::Core::Asyncs::Promise<>& step, int limit = 400) {
        int n = 0;
        while (!step.IsCompleted() && n < limit) {
            Frames(1);
            ++n;
        }
        EXPECT_TRUE(step.IsCompleted());
        return n;
    }
    static bool Shown(const SkeletonDrawGroup& g) { return g.extObject && g.extObject->activeSelf(); }
};

TEST_F(SkeletonDrawSteps, ForwardDrawsAutomaticGroupsAndRestsOnTheNextManualOne) {
    auto* c = Character({Group("BodyLine", GroupType::Line, ActionType::AutoForeground),
                         Group("Body", GroupType::Fill, ActionType::Manual),
                         Group("Tail", GroupType::Fill, ActionType::AutoBackground)});
    EXPECT_EQ(c->Index(), -1);
    auto step = c->Forward();
    int frames = Await(step);
    EXPECT_GT(frames, 60);  // the pencil takes a second
    EXPECT_EQ(c->Index(), 1);
    EXPECT_NEAR(c->GetProgress(), 1.0f / 3.0f, 1e-6f);
    auto& groups = c->_skeletonDrawGroups;
    EXPECT_TRUE(Shown(groups[0]));
    EXPECT_TRUE(Shown(groups[1]));
    EXPECT_FALSE(Shown(groups[2]));
    EXPECT_TRUE(groups[1].visited);
    // The line's rectangle (the lower right quarter) is ink, the body's (lower left) white paper.
    EXPECT_EQ(Px(48, 16), Engine::Color32::FromColor(kInk));
    EXPECT_EQ(Px(16, 16), Engine::Color32::FromColor(kWhite));
    // Zoomed so the 2 x 2 body fills the 10 x 10 draw area.
    EXPECT_NEAR(c->ExternalObject()->transform()->localScale().x, 5.0f, 1e-4f);
    EXPECT_FALSE(c->ForwardAvailable());
    EXPECT_FALSE(c->BackwardAvailable());  // only automatic groups before it

    groups[1].painted = true;
    ASSERT_TRUE(c->ForwardAvailable());
    int entered = 0;
    auto sub = c->OnEnterFinal.Subscribe([&] { ++entered; });
    auto final = c->Forward();
    Await(final);
    EXPECT_TRUE(c->Finished());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(c->GetProgress(), 1.0f);
    EXPECT_TRUE(c->_skeletonAnimation->gameObject()->activeSelf());
    EXPECT_FALSE(c->ExternalObject()->activeSelf());
    EXPECT_EQ(c->_skeletonAnimation->skeleton()->color(), kWhite);
    EXPECT_EQ(c->_skeletonAnimation->transform()->localScale().x, 1.5f);
    EXPECT_FALSE(c->BackwardAvailable());

    // Back: the character turns into pieces and the walk rests on the manual body again.
    int left = 0;
    auto sub2 = c->OnLeaveFinal.Subscribe([&] { ++left; });
    auto back = c->Backward();
    Await(back);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(c->Index(), 1);
    EXPECT_FALSE(c->_skeletonAnimation->gameObject()->activeSelf());
    EXPECT_TRUE(c->ExternalObject()->activeSelf());
    EXPECT_EQ(Px(16, 16), Engine::Color32::FromColor(kWhite));  // the child's painting stays
}

TEST_F(SkeletonDrawSteps, EdgeCasesOfTheWalk) {
    // No groups: straight to the final, with a finite progress.
    auto* empty = Character({});
    EXPECT_EQ(empty->GetProgress(), 0.0f);
    auto step = empty->Forward();
    Await(step);
    EXPECT_TRUE(empty->Finished());
    EXPECT_EQ(empty->GetProgress(), 1.0f);
}

TEST_F(SkeletonDrawSteps, HideFillIsPaintedButNeverShownAndManualLinesDrawNothing) {
    auto* c = Character({Group("BodyLine", GroupType::Line, ActionType::Manual),
                         Group("Tail", GroupType::HideFill, ActionType::Manual),
                         Group("Body", GroupType::Fill, ActionType::Manual)});
    auto step = c->Forward();
    int frames = Await(step);
    EXPECT_LT(frames, 45);  // no pencil
    EXPECT_EQ(c->Index(), 1);
    EXPECT_TRUE(Shown(c->_skeletonDrawGroups[0]));
    EXPECT_FALSE(Shown(c->_skeletonDrawGroups[1]));
    EXPECT_EQ(Px(48, 16), Engine::Color32(255, 255, 255, 0));
    c->_skeletonDrawGroups[1].painted = true;
    auto next = c->Forward();
    Await(next);
    EXPECT_EQ(c->Index(), 2);
    EXPECT_TRUE(c->BackwardAvailable());
    auto back = c->Backward();
    Await(back);
    EXPECT_EQ(c->Index(), 1);
}
