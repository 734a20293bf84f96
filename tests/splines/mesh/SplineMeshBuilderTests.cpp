/*
 * Checks the builders that turn splines into meshes and lines, along with the mesh broker and the
 * clamped grid. The scene tests place a spline and a builder on objects, call the build by hand
 * into a local mesh or a line renderer, and compare counts, positions and indices with values
 * worked out from simple outlines. Several tests first build with references still unset and
 * expect empty output, then assign them and build again. Object positions are chosen so that world
 * and local coordinates differ and a missed conversion shows up.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "splines/mesh/SplineMeshBuilders.h"
#include "splines/mesh/TavoGridData.h"
#include "splines/mesh/TavoMeshBroker.h"
#include "splines/spline/TavoSpline.h"
#include "tests/common/TestApp.h"
#include "tests/splines/SplineTestSupport.h"

using Engine::Vector2;
using Engine::Vector3;
using SplineTests::Near;
using namespace Tavo::Splines;
using Core::TavoSplinePoint;

namespace {

using SplineMeshBuilders = TestSupport::AppTest;

TavoSplinePoint P(Vector3 pos) {
    TavoSplinePoint p;
    p.position = pos;
    return p;
}

// A square outline of four straight segments, side 2, centred on the origin.
TavoSpline* Square(Engine::GameObject* go, int detail) {
    auto* s = go->AddComponent<TavoSpline>();
    s->points = {P({-1, -1, 0}), P({1, -1, 0}), P({1, 1, 0}), P({-1, 1, 0})};
    // Closing the loop adds the fourth side, from (-1, 1) back to (-1, -1).
    s->loop = true;
    s->detail = detail;
    return s;
}

TEST_F(SplineMeshBuilders, RibbonBetweenTwoSplines) {
    auto* holder = Engine::GameObject::Create("ribbon");
    holder->transform()->set_position({0, 0, 5});
    auto* left = Engine::GameObject::Create("left")->AddComponent<TavoSpline>();
    left->points = {P({0, 1, 0}), P({10, 1, 0})};
    auto* right = Engine::GameObject::Create("right")->AddComponent<TavoSpline>();
    // Half of this length is x = 2.5, inside the first segment, whereas stepping by point index
    // would give x = 4.
    right->points = {P({0, -1, 0}), P({4, -1, 0}), P({5, -1, 0})};  // uneven samples, same length 5
    auto* ribbon = holder->AddComponent<Tavo2SplineMesh>();
    Engine::Mesh mesh;
    ribbon->BuildMesh(&mesh);
    EXPECT_TRUE(mesh.vertices.empty());  // splines missing
    ribbon->leftSpline = left;
    ribbon->rightSpline = right;
    ribbon->BuildMesh(&mesh);
    // Eleven rows of four vertices; the ten gaps hold three quads each, so 10 * 3 * 2 = 60
    // triangles.
    ASSERT_EQ(mesh.vertices.size(), 44u);
    EXPECT_EQ(mesh.triangles.size(), 60u * 3);
    EXPECT_EQ(mesh.uv.size(), 44u);
    // Row 5 (s = 0.5): right point at half its length, left at half its own; local space (z - 5).
    EXPECT_TRUE(Near(mesh.vertices[5 * 4 + 0], {2.5f, -1, -5}, 1e-4f));
    // The middle column is the mean of the two sides: (2.5 + 5) / 2 = 3.75 in x and (-1 + 1) / 2 =
    // 0 in y.
    EXPECT_TRUE(Near(mesh.vertices[5 * 4 + 1], {3.75f, 0, -5}, 1e-4f));
    EXPECT_TRUE(Near(mesh.vertices[5 * 4 + 2], {5, 1, -5}, 1e-4f));
    EXPECT_EQ(mesh.vertices[5 * 4 + 3], mesh.vertices[5 * 4 + 2]);  // the extra column
    EXPECT_EQ(mesh.uv[5 * 4 + 3], Vector2(0.5f, 1.5f));
    // First quad of the first row.
    const std::vector<int> first{0, 1, 5, 0, 5, 4};
    EXPECT_EQ(std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 6), first);
    for (int i : mesh.triangles) EXPECT_LT(i, 44);
}

TEST_F(SplineMeshBuilders, ConvexFanAndRing) {
    auto* outlineObject = Engine::GameObject::Create("outline");
    TavoSpline* square = Square(outlineObject, 2);  // 4 curves x 2 steps = 8 outline points
    auto* meshObject = Engine::GameObject::Create("mesh");
    // With the mesh object at x = 1, the outline corner (-1, -1) has to come out as (-2, -1) in
    // mesh space.
    meshObject->transform()->set_position({1, 0, 0});
    auto* filter = meshObject->AddComponent<Engine::MeshFilter>();

    auto* fan = meshObject->AddComponent<TavoConvexSpline2Mesh>();
    fan->spline = square;
    Engine::Mesh mesh;
    fan->BuildMesh(&mesh);
    EXPECT_TRUE(mesh.vertices.empty());  // no mesh object yet
    fan->meshFilter = filter;
    fan->BuildMesh(&mesh);
    // The centre takes index 0 and the eight outline points follow as 1 to 8. The centre is the
    // mesh object's own origin, not the middle of the square, which would be (-1, 0, 0) here.
    ASSERT_EQ(mesh.vertices.size(), 9u);
    EXPECT_EQ(mesh.vertices[0], Vector3(0, 0, 0));
    EXPECT_TRUE(Near(mesh.vertices[1], {-2, -1, 0}));  // in the mesh object's space
    ASSERT_EQ(mesh.triangles.size(), 8u * 3);
    // The last triangle wraps from outline point 8 back to 1 and closes the fan.
    EXPECT_EQ(std::vector<int>(mesh.triangles.end() - 3, mesh.triangles.end()), (std::vector<int>{0, 8, 1}));
    EXPECT_TRUE(Near(mesh.bounds().max(), {0, 1, 0}));
    fan->addCenter = false;
    fan->BuildMesh(&mesh);
    // The same mesh is filled again, so a count of 8 also shows that a rebuild replaces the old
    // vertices instead of appending to them.
    EXPECT_EQ(mesh.vertices.size(), 8u);
    EXPECT_EQ(mesh.triangles.size(), 7u * 3);

    auto* ring = meshObject->AddComponent<TavoConvexSpline2RingMesh>();
    ring->spline = square;
    ring->meshFilter = filter;
    ring->uScale = 2;
    // Back at the origin, mesh space and world space agree, so the ring can be compared with the
    // outline directly.
    meshObject->transform()->set_position({0, 0, 0});
    ring->BuildMesh(&mesh);
    // Eight inner and outer pairs plus a repeat of the first make 18 vertices, and the eight quads
    // between them 16 triangles.
    ASSERT_EQ(mesh.vertices.size(), 18u);
    EXPECT_EQ(mesh.triangles.size(), 16u * 3);
    EXPECT_TRUE(Near(mesh.vertices[0], Vector3(-1, -1, 0).Normalized()));  // inner, radius 1
    EXPECT_TRUE(Near(mesh.vertices[1], {-1, -1, 0}));
    EXPECT_EQ(mesh.vertices[16], mesh.vertices[0]);  // closed
    // The repeated pair has the position of the first but its own u, which lets the texture run up
    // to uScale at the seam.
    EXPECT_EQ(mesh.uv[16], Vector2(2, 0));
    EXPECT_EQ(mesh.uv[17], Vector2(2, 1));
    EXPECT_EQ(std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 6),
              (std::vector<int>{0, 1, 3, 0, 3, 2}));
}

TEST_F(SplineMeshBuilders, SplineToLine) {
    auto* go = Engine::GameObject::Create("line");
    go->transform()->set_position({3, 0, 0});
    TavoSpline* square = Square(go, 4);
    auto* line = go->AddComponent<Engine::LineRenderer>();
    auto* tool = go->AddComponent<TavoSpline2Line>();
    // With neither source nor target set, the call must leave the renderer without positions.
    tool->BuildLine();
    EXPECT_EQ(line->positionCount(), 0);
    tool->_sourceSpline = square;
    tool->_targetLine = line;
    tool->BuildLine();
    // Four curves at detail 4 give five positions each, 20 in all.
    ASSERT_EQ(line->positionCount(), 20);
    EXPECT_EQ(line->GetPosition(0), Vector3(-1, -1, 0));  // local space
    // The positions are local, so the renderer must not read them as world space; the object's
    // offset of 3 would be lost.
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_TRUE(line->loop);
}

TEST_F(SplineMeshBuilders, MeshBrokerEdits) {
    Core::TavoMeshBroker a, b;
    Engine::Mesh quad;
    quad.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    quad.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad.triangles = {0, 1, 2, 0, 2, 3};
    auto* go = Engine::GameObject::Create("piece");
    go->transform()->set_position({10, 0, 0});
    // This turn takes local +x to -z, so vertex (1, 0, 0) lands at (10, 0, -1). Normals turn too
    // but are not moved by the position.
    go->transform()->set_localRotation(Engine::Quaternion::Euler(0, 90, 0));
    a.FromMesh(quad, *go->transform());
    EXPECT_TRUE(Near(a.vertices()[1], {10, 0, -1}));
    EXPECT_TRUE(Near(a.normals()[0], {-1, 0, 0}));
    a.Inverse(*go->transform());
    EXPECT_TRUE(Near(a.vertices()[2], {1, 1, 0}));
    EXPECT_TRUE(Near(a.normals()[0], {0, 0, -1}));

    Engine::Mesh tri;
    tri.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tri.triangles = {0, 1, 2};
    b.FromMesh(tri, *Engine::GameObject::Create("plain")->transform());
    // Appended indices are raised by the four vertices already present: 0, 1, 2 become 4, 5, 6.
    a.Add(b);
    ASSERT_EQ(a.triangles().size(), 9u);
    EXPECT_EQ(std::vector<int>(a.triangles().begin() + 6, a.triangles().end()), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(a.vertices().size(), 7u);

    a.Clear();
    a.Add(b);
    // Vertex (1, 0, 0) goes to (2, 2, 3), then (4, 4, 6), then (-4, 4, 6). The order matters,
    // since scaling before moving would not double the offset.
    a.Move({1, 2, 3});
    a.Scale(2);
    a.Rotate(Engine::Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(Near(a.vertices()[1], {-4, 4, 6}));
    Engine::Mesh out;
    a.ToMesh(out);
    EXPECT_EQ(out.vertices, a.vertices());
    EXPECT_EQ(out.triangles, (std::vector<int>{0, 1, 2}));
}

TEST(TavoGridData, ClampedCells) {
    Core::TavoGridData<int> grid;
    grid.Initialize(3, 4);
    ASSERT_EQ(grid.cells.size(), 12u);
    // Three rows of four cells, indexed as row * 4 + column. Out-of-range coordinates clamp to the
    // nearest cell, so (5, 9) reads (2, 3), which is index 11.
    grid.SetCell(2, 3, 7);
    EXPECT_EQ(grid(5, 9), 7);
    grid(0, 0) = 1;
    EXPECT_EQ(grid.GetCell(-1, 0), 1);
    EXPECT_EQ(grid.CalcIndex(1, -3), 4);
    // Row 9 clamps to 2, and the result is the index where that row starts: 2 * 4 = 8.
    EXPECT_EQ(grid.CalcRow(9), 8);
}

}  // namespace
