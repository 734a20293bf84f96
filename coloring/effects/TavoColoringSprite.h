#pragma once
// Shows a palette coloring picture on the sprite renderer of its object and reveals an area in
// its color when the child taps it. The picture starts with every area but the paper hidden.
// Taps arrive as pointer clicks through a 2D collider on the object (scene data). When destroyed
// it releases only what it made, so other sprites of the same picture keep theirs.
// Designer field: _coloring. The renderer's shared material gets "_Palette" (its shader should
// be "Sprites/Palette").

#include <memory>

#include "coloring/effects/Palette.h"
#include "coloring/effects/TavoColoring.h"
#include "engine/math/Geometry.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace Tavo::Fx::Sprites::Coloring {

class TavoColoringSprite : public Engine::Component, public Engine::UI::IPointerClickHandler {
public:
    std::shared_ptr<TavoColoring> _coloring;

    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(Engine::UI::PointerEventData& data) override;

    // Reveals the area under a screen point; false when there is none.
    bool RevealAt(Engine::Vector2 screenPosition);
    // Where the camera's ray through the screen point meets the plane z = 0 (x and y); for a ray
    // parallel to the plane, the ray's origin.
    static Engine::Vector2 Raycast(const Engine::Camera& mainCamera, Engine::Vector3 screenPosition);

    // Editor aids: the whole picture in its colors, and its clean-up.
    void Preview();
    void ClearPreview();

    Palette* palette() const { return _palette.get(); }

private:
    void Show();
    void ReleaseCreated();

    std::shared_ptr<Palette> _palette;
    Engine::SpritePtr _sprite;
    Engine::Ref<Engine::SpriteRenderer> _renderer;
};

}  // namespace Tavo::Fx::Sprites::Coloring
