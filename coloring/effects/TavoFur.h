#pragma once
// Leans a fur material away from the recent motion of a bone: at every physics step the sum of
// (queued position - current position) over the last framesCount steps, times `scale` and
// clamped per axis to clampForce, goes to "_ForceGlobal" of the renderer's own material.
// A negative framesCount counts as 0 (logged once). Designer fields: listenBone, scale,
// framesCount, clampForce.

#include <deque>

#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Tavo::Fx::Fur {

struct RangeFloat {
    float start = -10;
    float finish = 10;
};

class TavoFur : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> listenBone;
    float scale = 10;
    int framesCount = 10;
    RangeFloat clampForce;

    void Awake() override;
    void FixedUpdate() override;

    Engine::Vector4 lastForce() const { return _lastForce; }

private:
    Engine::Ref<Engine::Renderer> _renderer;
    std::deque<Engine::Vector3> _prevPositions;
    Engine::Vector4 _lastForce;
    bool _reportedNegative = false;
};

}  // namespace Tavo::Fx::Fur
