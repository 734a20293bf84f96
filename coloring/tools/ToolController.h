#pragma once
// Places, scales and shows the stamps of a stroke every frame. The stamps are a designer-set pool
// of sprite renderers in front of the paint camera; whatever they show when it renders is added
// to the canvas. Positions are paint-area coordinates (origin at the paint area's centre).
// Rotation draws come from a generator the controller owns (seedable for tests).

#include <vector>

#include "coloring/tools/ToolOptions.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace Pigmo::Minigames::Coloring {

class ToolController : public Engine::Component {
public:
    std::vector<Engine::SpriteRenderer*> _spriteRenderers;
    Engine::MaterialPtr _drawMaterial;
    Engine::MaterialPtr _eraseMaterial;

    void Initialize();
    void BeginPaint(ToolOptions* tool, Engine::Vector2 position);
    // Once per frame while the stroke lasts; dt is the frame's time.
    void Paint(Engine::Vector2 position, float dt);
    void EndPaint();

    bool AnimationRunning() const { return _animation; }
    bool Rendering() const { return _rendering; }
    ToolOptions* CurrentTool() const { return _toolOptions; }
    const Engine::MaterialPtr& SharedDrawMaterial() const { return _sharedDrawMaterial; }
    const Engine::MaterialPtr& SharedEraseMaterial() const { return _sharedEraseMaterial; }
    Engine::RandomGenerator& random() { return _random; }

private:
    void SetStamp(Engine::SpriteRenderer* stamp, Engine::Vector2 position, bool show);

    ToolOptions* _toolOptions = nullptr;
    Engine::Vector2 _prevWorldPos;
    Engine::MaterialPtr _sharedDrawMaterial;
    Engine::MaterialPtr _sharedEraseMaterial;
    bool _animation = false;
    bool _animationLast = false;
    bool _rendering = false;
    float _animationDuration = 0;
    float _animationTimer = 0;
    Engine::RandomGenerator _random;
};

}  // namespace Pigmo::Minigames::Coloring
