#pragma once
// Builds the scene objects a painter works with, in the current scene: the paint controller at
// `position` with its canvas and outline quads (seen by the main camera), and far away at
// `offscreen` the paint camera, the mask and clear quads and the tool controller's stamp pool
// (on `paintLayer`, which the main camera must not see). The caller fills the tools and calls
// Initialize and Load. Used by the painting scenes and the tests.

#include "coloring/painter/PaintController.h"
#include "engine/math/Vector.h"

namespace Pigmo::Minigames::Coloring {

struct PainterRigOptions {
    Engine::Vector2 paintSize{16, 12};
    Engine::Vector2Int textureSize{1024, 768};
    Engine::Vector2Int previewTextureSize{512, 384};
    Engine::Vector3 position{0, 0, 0};
    Engine::Vector3 offscreen{1000, 1000, 0};
    int stampPool = 16;
    int maxUndoCount = 3;
    int paintLayer = 8;
};

// A unit quad centred on its origin, uv 0..1.
std::shared_ptr<Engine::Mesh> UnitQuadMesh();

// `mainCamera` turns touches into world points; the main camera's culling mask drops the paint layer.
PaintController* BuildPainterRig(Engine::Camera* mainCamera, const PainterRigOptions& options = {});
// The same around a painter already made (of a derived kind) on its own object.
void RigPainter(PaintController* painter, Engine::Camera* mainCamera, const PainterRigOptions& options = {});

}  // namespace Pigmo::Minigames::Coloring
