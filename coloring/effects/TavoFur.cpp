#include "coloring/effects/TavoFur.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Fx::Fur {

void TavoFur::Awake() {
    _renderer = GetComponent<Engine::Renderer>();
    if (listenBone) _prevPositions.push_back(listenBone->position());
}

void TavoFur::FixedUpdate() {
    static const int forceGlobal = Engine::PropertyId("_ForceGlobal");
    if (!listenBone) return;
    if (framesCount < 0 && !_reportedNegative) {
        _reportedNegative = true;
        Engine::Log::Error(
            "[TavoFur] " + name() + ": framesCount " + std::to_string(framesCount) + " counts as 0", this);
    }
    size_t keep = size_t(std::max(framesCount, 0));
    while (_prevPositions.size() > keep) _prevPositions.pop_front();
    Engine::Vector3 p = listenBone->position();
    Engine::Vector3 sum;
    for (auto& q : _prevPositions) sum = sum + (q - p);
    float lo = std::min(clampForce.start, clampForce.finish),
          hi = std::max(clampForce.start, clampForce.finish);
    auto axis = [&](float v) { return std::clamp(v * scale, lo, hi); };
    _lastForce = {axis(sum.x), axis(sum.y), axis(sum.z), 0};
    if (_renderer) _renderer->material()->SetVector(forceGlobal, _lastForce);
    _prevPositions.push_back(p);
}

}  // namespace Tavo::Fx::Fur
