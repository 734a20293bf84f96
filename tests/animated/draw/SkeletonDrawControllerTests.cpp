/*
 * Checks how a triangle list is reduced to its boundary loop, and how a character's mesh slots
 * become separate pieces when it is set up. The outline tests pass index lists straight to
 * TraceOutline and look at both the loop and its complete flag. The set-up tests build a character
 * from the fixture, then either initialize it or ask it to generate groups, and read its public
 * state afterwards. Groups and pieces are held in different orders, so the same part has a
 * different index in each list.
 */
#include <gtest/gtest.h>

#include "animated/draw/SkeletonDrawController.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/animated/AnimatedFixture.h"

using namespace AnimatedFixtures;
using Engine::Vector3;

namespace {
std::vector<int32_t> Loop(const std::vector<int>& triangles) { return TraceOutline(triangles).indices; }
}  // namespace

// Edges shared by two triangles drop out and the rest are joined in winding order. In the quad,
// edge 0-2 belongs to both triangles, which leaves 0, 1, 2, 3. In the fan every spoke from 0 is
// shared, so the hub itself is absent from the loop. In the last row 65536 and 131072 would both
// become 0 if indices were cut to 16 bits.
TEST(TraceOutline, FollowsTheBoundaryInWindingOrder) {
    struct Case {
        std::vector<int> triangles;
        std::vector<int32_t> loop;
    } cases[] = {
        {{0, 1, 2, 0, 2, 3}, {0, 1, 2, 3}},                       // a quad
        {{4, 7, 9}, {4, 7, 9}},                                   // one triangle
        {{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}, {1, 2, 3, 4}},     // a fan around 0
        {{0, 65536, 65537, 0, 65537, 131072}, {0, 65536, 65537, 131072}},  // indices past 16 bits
    };
    for (const auto& c : cases) {
        OutlineLoop loop = TraceOutline(c.triangles);
        EXPECT_EQ(loop.indices, c.loop);
        EXPECT_TRUE(loop.complete);
    }
}

// A shape with more than one boundary yields one loop and complete == false, which is how a caller
// can tell that edges were left over. For the two islands, triangle 3, 4, 5 is what remains after
// the first loop closes.
TEST(TraceOutline, StopsOnIslandsAndHolesWithTheFirstLoop) {
    // Two separate triangles.
    OutlineLoop islands = TraceOutline({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(islands.indices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_FALSE(islands.complete);
    // A square ring: outer 0..3, inner 4..7.
    std::vector<int> ring{0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    OutlineLoop hole = TraceOutline(ring);
    EXPECT_FALSE(hole.complete);
    // Both squares of the ring have four corners, so the size holds whichever boundary is traced
    // first.
    EXPECT_EQ(hole.indices.size(), 4u);
    // No triangles give an empty loop rather than an error.
    EXPECT_TRUE(Loop({}).empty());
}

class SkeletonDrawSetUp : public AnimatedTest {};

// The groups are passed as Body, BodyLine, Tail, while the slots draw as Tail, Body, a region
// slot, BodyLine. The test relies on this difference to show that pieces follow the slots and
// groups keep the order they were given.
TEST_F(SkeletonDrawSetUp, CutsEveryMeshSlotIntoAPieceWhereTheSlotDraws) {
    auto* c = BuildCharacter({Group("Body", GroupType::Fill, ActionType::Manual),
                              Group("BodyLine", GroupType::Line, ActionType::AutoForeground),
                              Group("Tail", GroupType::Fill, ActionType::AutoBackground)});
    BuildPainter();
    c->Initialize({10, 10}, painter);
    Frames(1);

    Engine::GameObject* root = c->ExternalObject();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Extracted");
    // Three mesh slots give three pieces; the region slot gives none but keeps its sorting number.
    const auto& pieces = c->ExternalMeshRenderers();
    // Fatal, because the lines below index the first three entries.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0]->gameObject()->name(), "Tail");
    EXPECT_EQ(pieces[1]->gameObject()->name(), "Body");
    EXPECT_EQ(pieces[2]->gameObject()->name(), "BodyLine");
    EXPECT_EQ(pieces[0]->sortingOrder(), 0);
    EXPECT_EQ(pieces[1]->sortingOrder(), 1);
    // 3 and not 2: the region slot between Body and BodyLine uses up number 2 without giving a
    // piece.
    EXPECT_EQ(pieces[2]->sortingOrder(), 3);
    // Pieces start hidden, and all of them share the character's one material instance, so a
    // change to that material shows on every piece.
    for (auto* r : pieces) {
        EXPECT_FALSE(r->gameObject()->activeSelf()) << r->gameObject()->name();
        EXPECT_EQ(r->sharedMaterial(), c->AlternativeMaterialInstance());
    }
    EXPECT_EQ(c->AlternativeMaterialInstance()->name(), "AlternativeMaterial");
    EXPECT_EQ(c->AlternativeMaterialInstance()->GetTexture("_AlphaTex"), c->OriginalTexture());
    EXPECT_FALSE(c->_skeletonAnimation->gameObject()->activeSelf());

    // Group order here: entry 0 is Body, which is pieces[1] in drawing order.
    auto& body = c->_skeletonDrawGroups[0];
    EXPECT_EQ(body.extObject.get(), pieces[1]->gameObject());
    EXPECT_EQ(body.extObject->transform()->localPosition(), (Vector3{2, 1, 0}));
    // The quad sits in its bone's space, around the piece's origin, outlined corner by corner.
    ASSERT_EQ(body.outlinePoints.size(), 4u);
    EXPECT_EQ(body.outlinePoints[0], (Vector3{-1, -1, 0}));
    EXPECT_EQ(body.outlinePoints[2], (Vector3{1, 1, 0}));
    // The Body region is the page's lower-left quarter (rows count up from the bottom).
    EXPECT_FLOAT_EQ(std::min(body.textureRegion.u, body.textureRegion.u2), 0.0f);
    // Taking the smaller and larger of each pair makes the check independent of which edge the
    // region stores first.
    EXPECT_FLOAT_EQ(std::max(body.textureRegion.u, body.textureRegion.u2), 0.5f);
    EXPECT_FLOAT_EQ(std::min(body.textureRegion.v, body.textureRegion.v2), 0.0f);
    EXPECT_FLOAT_EQ(std::max(body.textureRegion.v, body.textureRegion.v2), 0.5f);

    // A weighted mesh is cut in skeleton space, then moved to its bone's origin.
    auto& tail = c->_skeletonDrawGroups[2];
    // The piece stands at (1, 1), and its outline is stored relative to that point: (0.5, 1)
    // becomes (-0.5, 0) and (1, 2) becomes (0, 1). Weighted points are blended from bone
    // transforms, hence the tolerance.
    Vector3 tailAt = tail.extObject->transform()->localPosition();
    EXPECT_NEAR(tailAt.x, 1, 1e-5f);
    EXPECT_NEAR(tailAt.y, 1, 1e-5f);
    ASSERT_EQ(tail.outlinePoints.size(), 3u);
    EXPECT_NEAR(tail.outlinePoints[0].x, -0.5f, 1e-5f);  // (0.5, 1) in skeleton space
    EXPECT_NEAR(tail.outlinePoints[0].y, 0.0f, 1e-5f);
    EXPECT_NEAR(tail.outlinePoints[2].x, 0.0f, 1e-5f);  // 1 along the turned tail: (1, 2)
    EXPECT_NEAR(tail.outlinePoints[2].y, 1.0f, 1e-5f);
}

// Set-up reports a bad group twice, as a thrown SkeletonDrawSetupError and as a log line with the
// slot's name. A slot that does not exist and a slot that shows no mesh get different messages.
TEST_F(SkeletonDrawSetUp, ABrokenGroupFailsTheSetUpWithAnErrorNamingIt) {
    struct Case {
        const char* slot;
        const char* message;
    } cases[] = {
        {"Nope", "InitializeGroups: slot with name \"Nope\" not found"},
        {"Hat", "InitializeGroups: slot with name \"Hat\" shows no mesh attachment"},
    };
    for (const auto& k : cases) {
        // Cleared for each case, so a message logged by the previous one cannot satisfy this
        // check.
        log.Clear();
        auto* c = BuildCharacter({Group(k.slot, GroupType::Fill, ActionType::Manual)});
        EXPECT_THROW(c->Initialize({10, 10}, nullptr), SkeletonDrawSetupError) << k.slot;
        EXPECT_TRUE(log.Contains(k.message)) << k.slot;
    }
}

// Generation works on a character that has not been initialized. The result follows the order of
// the body words and not the drawing order, so Tail, which draws first, comes last.
TEST_F(SkeletonDrawSetUp, GeneratedGroupsFollowTheBodyWords) {
    auto* c = BuildCharacter({});
    c->GenerateDrawGroups();
    std::vector<std::string> names;
    for (auto& g : c->_skeletonDrawGroups) names.push_back(g.primarySlotName);
    // Tail, Body and BodyLine are mesh slots; BodyLine and Body match "Body", Tail "Tail".
    EXPECT_EQ(names, (std::vector<std::string>{"BodyLine", "Body", "Tail"}));
    // A generated line draws itself, while the body fill waits for the child.
    EXPECT_EQ(c->_skeletonDrawGroups[0].groupType, GroupType::Line);
    EXPECT_EQ(c->_skeletonDrawGroups[0].actionType, ActionType::AutoForeground);
    EXPECT_EQ(c->_skeletonDrawGroups[1].groupType, GroupType::Fill);
    EXPECT_EQ(c->_skeletonDrawGroups[1].actionType, ActionType::Manual);
}
