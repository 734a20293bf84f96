/*
 * Assembles the painter's objects in code and hands their pointers to the painter, in place of a
 * prepared scene. Two cameras split the work by layer: the main camera stops seeing the paint
 * layer, and the paint camera sees nothing else. The painter is returned uninitialized, so no page
 * texture exists until the caller runs Initialize.
 */
#include "animated/paint/AnimatedPainterRig.h"

#include <string>

#include "coloring/painter/PaintShaders.h"
#include "coloring/painter/PainterRig.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Pigmo::Minigames::AnimatedColoring {

using namespace Engine;

SpritePtr SolidSquareSprite(int pixels, float unit, uint8_t alpha) {
    std::vector<Color32> px(size_t(pixels) * size_t(pixels), Color32{255, 255, 255, alpha});
    // The second argument is pixels per world unit: 8 pixels at 0.4 units give 20, so the square
    // is 0.4 units wide.
    auto texture = Texture::FromPixels(pixels, pixels, px, "Square");
    return Sprite::Create(texture, float(pixels) / unit);
}

PaintControllerAnimated* BuildAnimatedPainterRig(Camera* mainCamera, const AnimatedPainterRigOptions& o) {
    // Runs first because the materials further down are created by shader name.
    Coloring::RegisterPaintShaders();
    GameObject* root = GameObject::Create("AnimatedPainter");
    root->transform()->set_position({0, 0, 0});
    auto* painter = root->AddComponent<PaintControllerAnimated>();
    painter->_mainCamera = mainCamera;
    painter->_drawArea = o.drawArea;
    // Clears one bit and keeps the other layers: layer 9 drops bit 512 from the mask.
    if (mainCamera) mainCamera->set_cullingMask(mainCamera->cullingMask() & ~(1u << o.paintLayer));

    auto picture = [&](const char* name, SpritePtr sprite, Color tint) {
        GameObject* go = GameObject::Create(name, root->transform());
        auto* r = go->AddComponent<SpriteRenderer>();
        // A missing picture becomes a 0.4 unit square with the tint; a given one keeps its own
        // colors.
        r->set_sprite(sprite ? sprite : SolidSquareSprite(8, 0.4f));
        if (!sprite) r->set_color(tint);
        r->set_sortingOrder(500);
        go->SetActive(false);
        return go;
    };
    painter->_pencilObject = picture("Pencil", o.pencil, {0.25f, 0.2f, 0.2f, 1});
    painter->_eraserObject = picture("Eraser", o.eraser, {1, 0.75f, 0.8f, 1});

    // Has no parent, so moving the painter does not move the paint area.
    GameObject* area = GameObject::Create("PaintArea");
    area->transform()->set_position(o.offscreen);
    GameObject* camGo = GameObject::Create("PaintCamera", area->transform());
    camGo->set_layer(o.paintLayer);
    auto* cam = camGo->AddComponent<Camera>();
    // Each render adds to the page; clearing here would wipe the earlier strokes.
    cam->set_clearFlags(CameraClearFlags::Nothing);
    cam->set_cullingMask(1u << o.paintLayer);
    cam->set_enabled(false);
    painter->_paintCamera = cam;

    GameObject* quad = GameObject::Create("PaintQuad", area->transform());
    quad->set_layer(o.paintLayer);
    quad->AddComponent<MeshFilter>()->set_sharedMesh(Coloring::UnitQuadMesh());
    auto* quadRenderer = quad->AddComponent<MeshRenderer>();
    quadRenderer->set_sharedMaterial(Material::Create("Paint/Load"));
    quadRenderer->set_sortingOrder(-1000);
    painter->_paintMeshRenderer = quadRenderer;

    // The mask is a unit square scaled over the group's rectangle; the painter clips its renders
    // to it, which costs nothing per pixel.
    GameObject* mask = GameObject::Create("Mask", area->transform());
    mask->set_layer(o.paintLayer);
    painter->_maskObject = mask;

    GameObject* toolsGo = GameObject::Create("Stamps", area->transform());
    toolsGo->set_layer(o.paintLayer);
    auto* tools = toolsGo->AddComponent<PaintToolController>();
    tools->_drawMaterial = Material::Create("Paint/Stamp");
    tools->_eraseMaterial = Material::Create("Paint/Erase");
    for (int i = 0; i < o.stampPool; ++i) {
        GameObject* s = GameObject::Create("Stamp" + std::to_string(i), toolsGo->transform());
        s->set_layer(o.paintLayer);
        auto* r = s->AddComponent<SpriteRenderer>();
        // Stamps start hidden, so a render before the first stroke leaves no marks from the pool.
        r->set_enabled(false);
        tools->_spriteRenderers.push_back(r);
    }
    painter->_paintToolController = tools;
    return painter;
}

}  // namespace Pigmo::Minigames::AnimatedColoring
