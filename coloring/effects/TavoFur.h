#pragma once
// Leans a fur material away from the recent motion of a bone: at every physics step the sum of
// (queued position - current position) over the last framesCount steps, times `scale` and
// clamped per axis to clampForce, goes to "_ForceGlobal" of the renderer's own material.
// A negative framesCount counts as 0 (logged once). Designer fields: listenBone, scale,
// framesCount, clampForce. The mesh whose colors TestColors reads is the object's mesh filter's.

#include <deque>

#include "core/values/Ranges.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Tavo::Fx::Fur {

class TavoFur : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> listenBone;
    float scale = 10;
    int framesCount = 10;
    Tavo::Core::RangeFloat clampForce{-10, 10};

    void Awake() override;
    void FixedUpdate() override;

    Engine::Vector4 lastForce() const { return _lastForce; }
    // A debugging aid: logs the alpha of the mesh's first vertex colors (up to 100), then of
    // those from the middle of the list on (up to 100, not past the end). Nothing without colors.
    void TestColors();

private:
    Engine::Ref<Engine::Renderer> _renderer;
    std::deque<Engine::Vector3> _prevPositions;
    Engine::Vector4 _lastForce;
    bool _reportedNegative = false;
};

}  // namespace Tavo::Fx::Fur
