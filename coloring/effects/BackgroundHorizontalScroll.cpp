/*
 * Scrolls items by turning their world x into a fraction of the marker range once, in Awake, then
 * advancing that fraction and writing it back as x every frame. Range guards both steps, so
 * neither divides by an empty span. Renderers added under the root after Awake are not picked up.
 */
#include "coloring/effects/BackgroundHorizontalScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Fx::Sprites {

float Repeat01(float value) { return std::fmod(value, 1.0f); }

bool BackgroundHorizontalScroll::Range(float& start, float& finish) {
    if (!_startPosition || !_finishPosition) return false;
    start = _startPosition->position().x;
    finish = _finishPosition->position().x;
    // The finite check is needed as well, because a NaN coordinate also compares as unequal.
    if (finish != start && std::isfinite(finish - start)) return true;
    if (!_reportedEmpty) {
        _reportedEmpty = true;
        Engine::Log::Error("[BackgroundHorizontalScroll] " + name() + ": the start and finish share x = " +
                               std::to_string(start) + "; the scroll waits",
                           this);
    }
    return false;
}

void BackgroundHorizontalScroll::Awake() {
    float start = 0, finish = 0;
    bool ok = Range(start, finish);
    if (!_itemsRoot) return;
    for (auto* r : _itemsRoot->gameObject()->GetComponentsInChildren<Engine::Renderer>(false)) {
        float x = r->transform()->position().x;
        // With markers at -11 and 11, x = -7 becomes 4 / 22, about 0.18. Without a usable range
        // the item starts at 0.
        _items.push_back({r->transform(), ok ? (x - start) / (finish - start) : 0});
    }
}

void BackgroundHorizontalScroll::Update() {
    float start = 0, finish = 0;
    if (!Range(start, finish)) return;
    float dt = Engine::App::Current().time().deltaTime;
    // The absolute length lets the sign of the velocity alone decide direction: positive runs from
    // start to finish even when the finish has the smaller x.
    float span = std::abs(finish - start);
    for (auto& item : _items) {
        item.Position = Repeat01(item.Position + _worldVelocity * dt / span);
        auto* t = item.Transform.get();
        if (!t) continue;
        auto p = t->position();
        p.x = start + std::clamp(item.Position, 0.0f, 1.0f) * (finish - start);
        t->set_position(p);
    }
}

}  // namespace Tavo::Fx::Sprites
