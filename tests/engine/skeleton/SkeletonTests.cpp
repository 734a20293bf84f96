// Skeleton data, poses and mesh generation on the fixture skeleton (SkeletonFixture.h).

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonMeshGenerator.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

using namespace Engine;

namespace {

// Checks the skeleton runtime from data to drawn mesh against values worked out by hand. Poses are
// set directly or by applying an animation, which changes local values; UpdateWorldTransform then
// carries them into the world values that skinning and the mesh generator read. Tests that look at
// world positions after a change have to keep that order. The later tests take the generated mesh
// apart by vertex, color and sub-mesh, in slot order s0, s1, s2.
constexpr float kEps = 1e-4f;

// Takes the world values as x' = a*x + b*y + wx and y' = c*x + d*y + wy, with bb standing for b
// because the bone has that name.
void ExpectBone(const Bone& b, float a, float bb, float c, float d, float wx, float wy) {
    SCOPED_TRACE(b.data().name);
    EXPECT_NEAR(b.a, a, kEps);
    EXPECT_NEAR(b.b, bb, kEps);
    EXPECT_NEAR(b.c, c, kEps);
    EXPECT_NEAR(b.d, d, kEps);
    EXPECT_NEAR(b.worldX, wx, kEps);
    EXPECT_NEAR(b.worldY, wy, kEps);
}

// Reference skinning straight from the bones' world values.
Vector2 ReferenceSkin(const Skeleton& s, const MeshAttachment& m, int v) {
    float x = 0, y = 0;
    // The weights of vertex v lie from weightStart[v] up to, but not including, weightStart[v +
    // 1], so the list has one entry more than there are vertices.
    for (int w = m.weightStart[size_t(v)]; w < m.weightStart[size_t(v) + 1]; ++w) {
        const auto& wt = m.weights[size_t(w)];
        const Bone& b = s.bones()[size_t(wt.bone)];
        // Each weight has its own x and y, given in the space of its bone. The bone moves that
        // point into the world, and the results are blended by weight.
        x += (b.a * wt.x + b.b * wt.y + b.worldX) * wt.weight;
        y += (b.c * wt.x + b.d * wt.y + b.worldY) * wt.weight;
    }
    return {x, y};
}

}  // namespace

TEST(Skeleton, WorldTransformsMatchHandComputedValues) {
    // The world values are read right after construction, so a new skeleton must already be in its
    // setup pose with its world transforms worked out.
    Skeleton s(TestSupport::MakeSkeletonData());
    // arm: turned 90 at x 10; hand: 5 along the arm (so straight up), stretched 2 along its x.
    ExpectBone(s.bones()[0], 1, 0, 0, 1, 0, 0);
    ExpectBone(s.bones()[1], 0, -1, 1, 0, 10, 0);
    ExpectBone(s.bones()[2], 0, -1, 2, 0, 10, 5);

    s.bones()[0].rotation = 90;
    s.bones()[0].x = 1;
    // Changing a bone's local values does not move its children until this runs.
    s.UpdateWorldTransform();
    // The root's turn of 90 carries the arm's offset (10, 0) to (0, 10), and the root's x of 1
    // makes that (1, 10). Two turns of 90 leave the arm at 180, so a and d are -1.
    ExpectBone(s.bones()[1], -1, 0, 0, -1, 1, 10);

    Matrix4x4 m = s.bones()[2].WorldMatrix();
    // Indices are row, then column: the position is in column 3, and the bone's x axis (a, c) in
    // column 0.
    EXPECT_NEAR(m.at(0, 3), s.bones()[2].worldX, kEps);
    EXPECT_NEAR(m.at(1, 0), s.bones()[2].c, kEps);
    // The setup matrix ignores the current pose.
    Matrix4x4 setup = s.SetupWorldMatrix(2);
    // The root is still turned by 90 here, yet the hand comes out at its setup place (10, 5).
    EXPECT_NEAR(setup.at(0, 3), 10, kEps);
    EXPECT_NEAR(setup.at(1, 3), 5, kEps);
    EXPECT_NEAR(setup.at(1, 0), 2, kEps);
}

TEST(Skeleton, KeyedPosesAtAndBetweenKeys) {
    auto data = TestSupport::MakeSkeletonData();
    Skeleton s(data);
    struct Case {
        const char* anim;
        float time, rotation;
    } cases[] = {{"spin", 0, 0},     {"spin", 0.5f, 45},      {"spin", 1, 90},
                 {"spin", 3, 90},    {"step", 0.99f, 0},      {"step", 1, 90},
                 {"ease", 0.5f, 45}, {"ease", 0.25f, 11.62f}, {"ease", 0.75f, 78.38f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.anim) + " at " + std::to_string(c.time));
        data->FindAnimation(c.anim)->Apply(s, c.time);
        EXPECT_NEAR(s.bones()[0].rotation, c.rotation, 0.01f);
    }
    // Translation adds to the setup position, scale multiplies the setup scale.
    data->FindAnimation("walk")->Apply(s, 1);
    // Halfway between keys at 0 and 2 the offsets are x 2 and y -1: 10 + 2 = 12 and 0 - 1 = -1.
    // The scale is 1 * 2.
    EXPECT_NEAR(s.bones()[1].x, 12, kEps);
    EXPECT_NEAR(s.bones()[1].y, -1, kEps);
    EXPECT_NEAR(s.bones()[1].scaleX, 2, kEps);
    // Slot attachment and color keys.
    const Animation* blink = data->FindAnimation("blink");
    // The attachment is the one from the key at 0.5, while the color is blended between its keys:
    // alpha falls from 1 to 0 over a second and is 0.4 here.
    blink->Apply(s, 0.6f);
    EXPECT_EQ(s.slots()[0].attachment->name, "a2");
    EXPECT_NEAR(s.slots()[0].color.a, 0.4f, kEps);
    // Past the key at 0.75, whose null name takes the attachment off the slot.
    blink->Apply(s, 0.8f);
    EXPECT_EQ(s.slots()[0].attachment, nullptr);
    s.SetToSetupPose();
    EXPECT_EQ(s.slots()[0].attachment->name, "a");
    EXPECT_FLOAT_EQ(s.bones()[1].x, 10);
}

TEST(Skeleton, RotatedRegionMapsToTurnedPageUVs) {
    auto data = TestSupport::MakeSkeletonData();
    const AtlasRegion* b = data->atlases[0]->FindRegion("b");
    ASSERT_TRUE(b && b->rotate);
    // 8 x 16 picture stored 16 wide and 8 tall from the page's top-left; v descends.
    EXPECT_FLOAT_EQ(b->u, 0.25f);
    // The region starts at x 16 and takes up 16 on the page once turned: 32 / 64 = 0.5. It is 8
    // tall there, so v goes down to 1 - 8 / 32 = 0.75.
    EXPECT_FLOAT_EQ(b->u2, 0.5f);
    EXPECT_FLOAT_EQ(b->v, 1.0f);
    EXPECT_FLOAT_EQ(b->v2, 0.75f);
    struct Case {
        // The st values run right and up across the upright picture. Going up the picture moves
        // right on the page, and going right moves down, so (0, 0) sits at the region's top-left.
        Vector2 st, uv;
    } cases[] = {
        {{0, 0}, {0.25f, 1}}, {{0, 1}, {0.5f, 1}}, {{1, 0}, {0.25f, 0.75f}}, {{1, 1}, {0.5f, 0.75f}}};
    for (const auto& c : cases) {
        Vector2 uv = b->PageUV(c.st);
        EXPECT_FLOAT_EQ(uv.x, c.uv.x);
        EXPECT_FLOAT_EQ(uv.y, c.uv.y);
    }
    const AtlasRegion* a = data->atlases[0]->FindRegion("a");
    // Without a turn, st and uv run the same way. Region a is 16 x 8 at the top-left, which gives
    // u 0 to 0.25 and v 0.75 to 1.
    Vector2 bottomLeft = a->PageUV({0, 0}), topRight = a->PageUV({1, 1});
    EXPECT_FLOAT_EQ(bottomLeft.x, 0);
    EXPECT_FLOAT_EQ(bottomLeft.y, 0.75f);
    EXPECT_FLOAT_EQ(topRight.x, 0.25f);
    EXPECT_FLOAT_EQ(topRight.y, 1);
    // The region attachment's corners carry the same mapping.
    auto* att = static_cast<const RegionAttachment*>(data->defaultSkin.GetAttachment(1, "b"));
    // Corner 0 is the picture's bottom-left and corner 2 the one opposite, its top-right.
    EXPECT_FLOAT_EQ(att->uvs[0].x, 0.25f);
    EXPECT_FLOAT_EQ(att->uvs[0].y, 1);
    EXPECT_FLOAT_EQ(att->uvs[2].x, 0.5f);
    EXPECT_FLOAT_EQ(att->uvs[2].y, 0.75f);
}

TEST(Skeleton, WeightedMeshIsSkinnedByItsBones) {
    auto data = TestSupport::MakeSkeletonData();
    Skeleton s(data);
    // Attachments are found by slot index and name; the cast relies on "m" being declared as a
    // mesh.
    auto* mesh = static_cast<const MeshAttachment*>(data->defaultSkin.GetAttachment(2, "m"));
    ASSERT_TRUE(mesh && mesh->IsWeighted());

    // Setup pose, by hand: arm(1, 0) = (10, 1); half arm(0, 1) + half hand(2, 0) = (9.5, 4.5); hand(0, 0).
    Mesh setup;
    s.bones()[1].rotation = 30;  // the setup fill ignores the pose
    s.UpdateWorldTransform();
    s.FillSetupMesh(*mesh, setup);
    ASSERT_EQ(setup.vertices.size(), 3u);
    EXPECT_NEAR(setup.vertices[0].x, 10, kEps);
    EXPECT_NEAR(setup.vertices[0].y, 1, kEps);
    EXPECT_NEAR(setup.vertices[1].x, 9.5f, kEps);
    EXPECT_NEAR(setup.vertices[1].y, 4.5f, kEps);
    EXPECT_NEAR(setup.vertices[2].x, 10, kEps);
    EXPECT_NEAR(setup.vertices[2].y, 5, kEps);
    EXPECT_EQ(setup.triangles, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(setup.uv[1].x, 1.0f);  // region m spans u 0.5..1 and v 0..1
    EXPECT_FLOAT_EQ(setup.uv[0].x, 0.5f);

    // A posed skeleton: the generated mesh (slot s2 comes last) against the reference.
    data->FindAnimation("walk")->Apply(s, 1.3f);
    s.bones()[0].rotation = 20;
    // Needed because both the reference and the generator work from world values, which would
    // still hold the earlier pose.
    s.UpdateWorldTransform();
    SkeletonMeshGenerator gen;
    gen.Generate(s, {});
    const Mesh& out = gen.mesh();
    // The two region attachments give four vertices each, and the mesh its three.
    ASSERT_EQ(out.vertices.size(), 4u + 4u + 3u);
    for (int v = 0; v < 3; ++v) {
        Vector2 ref = ReferenceSkin(s, *mesh, v);
        // Skips the eight vertices of s0 and s1.
        EXPECT_NEAR(out.vertices[size_t(8 + v)].x, ref.x, kEps) << v;
        EXPECT_NEAR(out.vertices[size_t(8 + v)].y, ref.y, kEps) << v;
    }
}

TEST(Skeleton, MeshColorsMultiplySkeletonSlotAndAttachment) {
    Skeleton s(TestSupport::MakeSkeletonData());
    s.set_color(Color(1, 1, 1, 0.5f));
    SkeletonMeshGenerator gen;
    gen.Generate(s, {});
    const auto& colors = gen.mesh().colors;
    ASSERT_EQ(colors.size(), 11u);
    // s0: green attachment; s1: red slot at half alpha; both under the half-alpha skeleton.
    EXPECT_NEAR(colors[0].r, 0, kEps);
    EXPECT_NEAR(colors[0].g, 1, kEps);
    EXPECT_NEAR(colors[0].a, 0.5f, kEps);
    // Vertex 4 is the first one of s1.
    EXPECT_NEAR(colors[4].r, 1, kEps);
    EXPECT_NEAR(colors[4].g, 0, kEps);
    // The slot's alpha is hex 80, or 128 of 255, so under the half-alpha skeleton it comes to
    // about 0.251.
    EXPECT_NEAR(colors[4].a, 0.5f * 128.0f / 255.0f, kEps);
    // Region s1 sits on the arm: its quad centre is 1 along the arm, i.e. (10, 1).
    float cx = 0, cy = 0;
    for (int i = 4; i < 8; ++i) {
        // The mean of the four corners is the centre of the quad.
        cx += gen.mesh().vertices[size_t(i)].x / 4;
        cy += gen.mesh().vertices[size_t(i)].y / 4;
    }
    EXPECT_NEAR(cx, 10, kEps);
    EXPECT_NEAR(cy, 1, kEps);
}

TEST(Skeleton, MaterialOverridesSplitAndMergeSubMeshes) {
    auto data = TestSupport::MakeSkeletonData();
    Skeleton s(data);
    const MaterialPtr& p = data->atlases[0]->pages[0].material;
    const MaterialPtr& q = data->atlases[0]->pages[1].material;
    ASSERT_EQ(p->mainTexture(), data->atlases[0]->pages[0].texture);
    SkeletonMeshGenerator gen;
    MaterialOverrides overrides;

    struct Step {
        const char* what;
        std::function<void()> change;
        // Compared by address, so a different material with equal settings would not pass.
        std::vector<const Material*> expected;
        // Index counts: a region's quad has 6 and the one-triangle mesh has 3.
        std::vector<size_t> counts;
    };
    auto fill = Material::Create("Sprites/Default");
    // Sub-meshes join when neighbors end up with the same material, as with 6 + 6 + 3 = 15 once
    // the second page uses p. In the third step the two fill parts stay apart because q is drawn
    // between them.
    std::vector<Step> steps = {
        {"pages alternate", [] {}, {p.get(), q.get(), p.get()}, {6, 6, 3}},
        {"second page drawn as the first", [&] { overrides.Add(q, p); }, {p.get()}, {15}},
        {"first page drawn as fill",
         [&] {
             overrides.Clear();
             overrides.Add(p, fill);
         },
         {fill.get(), q.get(), fill.get()},
         {6, 6, 3}},
        {"override removed", [&] { overrides.Remove(p); }, {p.get(), q.get(), p.get()}, {6, 6, 3}},
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The steps share one set of overrides and depend on their order: the last one removes
        // what the third added.
        step.change();
        // The generator is reused too, so nothing of the previous mesh may remain.
        gen.Generate(s, overrides);
        ASSERT_EQ(gen.subMeshes().size(), step.expected.size());
        size_t first = 0;
        for (size_t i = 0; i < step.expected.size(); ++i) {
            EXPECT_EQ(gen.subMeshes()[i].material.get(), step.expected[i]);
            // Sub-meshes follow one another in the index list without gaps: with counts 6, 6 and 3
            // they begin at 0, 6 and 12.
            EXPECT_EQ(gen.subMeshes()[i].firstIndex, first);
            EXPECT_EQ(gen.subMeshes()[i].indexCount, step.counts[i]);
            first += step.counts[i];
        }
    }
}
