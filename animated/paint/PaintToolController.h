#pragma once
// The stamp pool of the animated painter. The stamps lie in the paint camera's view; during a
// stroke some of them are placed along the path the touch travelled since the last frame and
// shown, and the paint camera, which never clears its target, records them into the painting.
// A paint point p (world units around the paint area's centre) lands in the view at
// PaintOffset + p / PaintScale. Nothing is allocated during a stroke: the pool is fixed and the
// two material copies made at Initialize are shared by every stamp.
// Designer fields: `_spriteRenderers` (the pool, in index order), `_drawMaterial`,
// `_eraseMaterial`.

#include <vector>

#include "animated/paint/PaintToolConfig.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace Pigmo::Minigames::AnimatedColoring {

class PaintToolController : public Engine::Component {
public:
    std::vector<Engine::SpriteRenderer*> _spriteRenderers;
    Engine::MaterialPtr _drawMaterial, _eraseMaterial;

    void Initialize();
    void BeginPaint(PaintToolConfig* tool, float toolScale, Engine::Vector2 paintPoint);
    void Paint(Engine::Vector2 paintPoint);
    void EndPaint();

    float PaintScale() const { return _paintScale; }
    void SetPaintScale(float s) { _paintScale = s; }
    Engine::Vector2 PaintOffset() const { return _paintOffset; }
    void SetPaintOffset(Engine::Vector2 o) { _paintOffset = o; }
    PaintToolConfig* CurrentTool() const { return _paintToolConfig; }
    // How many stamps a move of `distance` places with `tool` on this pool.
    int StampCount(const PaintToolConfig& tool, float distance) const;
    // Seeds the stamps' random rotations.
    void SeedRandom(uint64_t seed) { _random.Seed(seed); }

private:
    Engine::Vector2 Map(Engine::Vector2 p) const { return _paintOffset + p / _paintScale; }
    Engine::MaterialPtr _sharedDrawMaterial, _sharedEraseMaterial;
    PaintToolConfig* _paintToolConfig = nullptr;
    Engine::Vector2 _prevPos{0, 0};
    float _paintScale = 1;
    Engine::Vector2 _paintOffset{0, 0};
    Engine::RandomGenerator _random;
};

}  // namespace Pigmo::Minigames::AnimatedColoring
