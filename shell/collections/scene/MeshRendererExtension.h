#pragma once
// Fits a renderer into a UI rectangle at 100 UI units per world unit: Rescale matches the
// mesh's longer side (the height when both are equal), Center puts the bounds' centre on the
// rectangle's position, InscribeInRect does both in that order.

namespace Engine {
class Renderer;
namespace UI {
class RectTransform;
}
}  // namespace Engine

namespace Pigmo::Extensions {

class MeshRendererExtension {
public:
    static constexpr float kUiUnitsPerWorldUnit = 100;
    static void Rescale(Engine::Renderer& meshRenderer, const Engine::UI::RectTransform& rectTransform);
    static void Center(Engine::Renderer& meshRenderer, const Engine::UI::RectTransform& rectTransform);
    static void InscribeInRect(Engine::Renderer& meshRenderer,
                               const Engine::UI::RectTransform& rectTransform);
};

}  // namespace Pigmo::Extensions
