/*
 * Each physics step compares the bone's position with a queue of its earlier positions and hands
 * the scaled, clamped sum to the material. Awake seeds the queue when a bone is set; FixedUpdate
 * then trims it, sums it and appends the current position, in that order.
 */
#include "coloring/effects/TavoFur.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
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
    // Trimming drops the oldest positions first, so a lowered framesCount takes effect at the next
    // step. At 0 the queue empties and the force is zero.
    size_t keep = size_t(std::max(framesCount, 0));
    while (_prevPositions.size() > keep) _prevPositions.pop_front();
    Engine::Vector3 p = listenBone->position();
    Engine::Vector3 sum;
    for (auto& q : _prevPositions) sum = sum + (q - p);
    // The ends are sorted because std::clamp is undefined when the low bound exceeds the high one.
    float lo = std::min(clampForce.min, clampForce.max), hi = std::max(clampForce.min, clampForce.max);
    // With scale 10 and limits -10..10, a sum of 0.3 gives 3, while 2 gives 20 and is cut to 10.
    auto axis = [&](float v) { return std::clamp(v * scale, lo, hi); };
    _lastForce = {axis(sum.x), axis(sum.y), axis(sum.z), 0};
    if (_renderer) _renderer->material()->SetVector(forceGlobal, _lastForce);
    // Queued after the sum, since the current position would add nothing but take up a place.
    _prevPositions.push_back(p);
}

void TavoFur::TestColors() {
    auto* filter = GetComponent<Engine::MeshFilter>();
    const Engine::MeshPtr& mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh || mesh->colors.empty()) return;
    const auto& colors = mesh->colors;
    auto alphas = [&](size_t from) {
        std::string line;
        for (size_t i = from; i < colors.size() && i < from + 100; ++i) {
            char alpha[32];
            std::snprintf(alpha, sizeof alpha, "%g", double(colors[i].a));
            line += (line.empty() ? "" : " ") + std::string(alpha);
        }
        return line;
    };
    Engine::Log::Info("[TavoFur] " + name() + " first alphas: " + alphas(0), this);
    Engine::Log::Info("[TavoFur] " + name() + " middle alphas: " + alphas(colors.size() / 2), this);
}

}  // namespace Tavo::Fx::Fur
