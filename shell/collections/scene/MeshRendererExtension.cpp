/*
 * Scales and moves a renderer's transform by comparing its current bounds with a UI rectangle.
 */
#include "shell/collections/scene/MeshRendererExtension.h"

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace Pigmo::Extensions {

void MeshRendererExtension::Rescale(Engine::Renderer& meshRenderer,
                                    const Engine::UI::RectTransform& rectTransform) {
    auto size = meshRenderer.bounds().size();
    auto rect = rectTransform.rect();
    float side = size.x > size.y ? size.x : size.y;
    if (side <= 0) return;  // nothing drawn yet: no scale to match
    // Example: bounds 2 by 1 and a rectangle 300 wide give 300 / 100 / 2 = 1.5, so the mesh
    // becomes 3 by 1.5.
    float factor = (size.x > size.y ? rect.width : rect.height) / kUiUnitsPerWorldUnit / side;
    auto* t = meshRenderer.transform();
    t->set_localScale(t->localScale() * factor);
}

void MeshRendererExtension::Center(Engine::Renderer& meshRenderer,
                                   const Engine::UI::RectTransform& rectTransform) {
    auto* t = meshRenderer.transform();
    // Moves by the offset between centres, not straight to the rectangle, because a mesh's pivot
    // may lie away from its bounds' centre.
    t->set_position(t->position() + (rectTransform.position() - meshRenderer.bounds().center));
}

void MeshRendererExtension::InscribeInRect(Engine::Renderer& meshRenderer,
                                           const Engine::UI::RectTransform& rectTransform) {
    // Scaling works about the pivot and can shift the bounds' centre, so centring must come
    // second.
    Rescale(meshRenderer, rectTransform);
    Center(meshRenderer, rectTransform);
}

}  // namespace Pigmo::Extensions
