/*
 * Assembles a painter's scene objects and wires them into the controller's fields. The visible
 * quads hang under the painter itself, while the paint camera, mask, clear quad and stamps hang
 * under a separate root at the offscreen position. Layers keep the two sets apart for the main
 * camera, and sorting orders put the mask and clear quads ahead of higher-ordered renderers.
 * RigPainter does the wiring; BuildPainterRig just creates a controller first.
 */
#include "coloring/painter/PainterRig.h"

#include <string>

#include "coloring/painter/PaintShaders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::Coloring {

using namespace Engine;

std::shared_ptr<Mesh> UnitQuadMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles share the diagonal from corner 0 to corner 2 and wind counterclockwise.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateBounds();
    return mesh;
}

namespace {
MeshRenderer* Quad(const char* name, Transform* parent, int layer, const char* shader, int order) {
    // Made on the first call and shared by all these quads, so editing the mesh through one of
    // them would change the others too.
    static const std::shared_ptr<Mesh> quad = UnitQuadMesh();
    GameObject* go = GameObject::Create(name, parent);
    go->set_layer(layer);
    go->AddComponent<MeshFilter>()->set_sharedMesh(quad);
    auto* r = go->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(Material::Create(shader));
    r->set_sortingOrder(order);
    return r;
}
}  // namespace

PaintController* BuildPainterRig(Camera* mainCamera, const PainterRigOptions& o) {
    auto* painter = GameObject::Create("Painter")->AddComponent<PaintController>();
    RigPainter(painter, mainCamera, o);
    return painter;
}

void RigPainter(PaintController* painter, Camera* mainCamera, const PainterRigOptions& o) {
    // Comes before the quads and tools, whose materials name these shaders.
    RegisterPaintShaders();
    GameObject* root = painter->gameObject();
    root->transform()->set_position(o.position);
    painter->_camera = mainCamera;
    // Clears one bit and keeps the rest: for layer 8 the mask loses 0x100. A null camera is
    // accepted and skips this step.
    if (mainCamera) mainCamera->set_cullingMask(mainCamera->cullingMask() & ~(1u << o.paintLayer));
    painter->_paintSize = o.paintSize;
    painter->_previewSize = o.paintSize;
    painter->_activePaintRect = {0, 0, o.paintSize.x, o.paintSize.y};
    painter->_textureSize = o.textureSize;
    painter->_storeTextureSize = o.textureSize;
    painter->_previewTextureSize = o.previewTextureSize;
    painter->_maxUndoCount = o.maxUndoCount;

    painter->_drawMeshRenderer = Quad("Canvas", root->transform(), 0, "Paint/Canvas", 0);
    painter->_outputMeshRenderer = Quad("Output", root->transform(), 0, "Paint/Canvas", 0);
    painter->_outputMeshRenderer->set_enabled(false);  // the canvas quad shows the painting
    painter->_outlineMeshRenderer = Quad("Outline", root->transform(), 0, "Paint/Outline", 10);
    painter->_outlineMeshRenderer->set_color(Color(0.13f, 0.11f, 0.16f, 1));
    painter->_additionalToTextureRenderers = {painter->_outlineMeshRenderer->transform()};

    // Has no parent, so moving the painter does not move the offscreen area.
    GameObject* off = GameObject::Create("PaintArea");
    off->transform()->set_position(o.offscreen);
    painter->_offscreenTransform = off->transform();
    GameObject* camGo = GameObject::Create("PaintCamera", off->transform());
    camGo->set_layer(o.paintLayer);
    auto* cam = camGo->AddComponent<Camera>();
    // The target keeps its pixels from one render to the next, so stamps add to the painting;
    // blanking it is left to the Clear quad.
    cam->set_clearFlags(CameraClearFlags::Nothing);
    // Sees the paint layer and layer 0: for paint layer 8 the mask is 0x101.
    cam->set_cullingMask((1u << o.paintLayer) | 1u);
    // Kept off so that it does not render with the scene's regular cameras.
    cam->set_enabled(false);
    painter->_paintCamera = cam;
    // Has the lowest order of the rig so that the clip is in place before any stamp is drawn.
    painter->_maskMeshRenderer = Quad("Mask", off->transform(), o.paintLayer, "Paint/Mask", -1000);
    painter->_clearMeshRenderer = Quad("Clear", off->transform(), o.paintLayer, "Paint/Clear", -500);

    GameObject* toolsGo = GameObject::Create("Tools", off->transform());
    auto* tools = toolsGo->AddComponent<ToolController>();
    tools->_drawMaterial = Material::Create("Paint/Stamp");
    tools->_eraseMaterial = Material::Create("Paint/Erase");
    for (int i = 0; i < o.stampPool; ++i) {
        GameObject* s = GameObject::Create("Stamp" + std::to_string(i), toolsGo->transform());
        s->set_layer(o.paintLayer);
        // The renderers are made once here and kept in the tool controller's list; a stampPool of
        // 0 leaves that list empty.
        tools->_spriteRenderers.push_back(s->AddComponent<SpriteRenderer>());
    }
    painter->_toolController = tools;
}

}  // namespace Pigmo::Minigames::Coloring
