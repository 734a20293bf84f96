/*
 * Keeps each child's place as a fraction of the marker range, as the horizontal scroll does, but
 * also tells listeners when an item enters the list and when it wraps. Initialize must run before
 * Update has anything to move; Awake calls it only when _initOnCreate is set, otherwise the owner
 * has to.
 */
#include "coloring/effects/BackgroundVerticalScroll.h"

#include <algorithm>
#include <cmath>

#include "coloring/effects/BackgroundHorizontalScroll.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Fx::Sprites {

bool BackgroundVerticalScroll::Range(float& start, float& finish) {
    if (!_startPosition || !_finishPosition) return false;
    start = _startPosition->position().y;
    finish = _finishPosition->position().y;
    if (finish != start && std::isfinite(finish - start)) return true;
    if (!_reportedEmpty) {
        _reportedEmpty = true;
        Engine::Log::Error("[BackgroundVerticalScroll] " + name() + ": the start and finish share y = " +
                               std::to_string(start) + "; the scroll waits",
                           this);
    }
    return false;
}

void BackgroundVerticalScroll::Awake() {
    if (_initOnCreate) Initialize();
}

void BackgroundVerticalScroll::Initialize() {
    if (!_itemsRoot) return;
    float start = 0, finish = 0;
    bool ok = Range(start, finish);
    for (auto* child : _itemsRoot->children()) {
        ScrollItem item;
        item.Transform = child;
        // Only the first component that implements IScrollReset is used; later ones on the same
        // object are ignored.
        for (auto& c : child->gameObject()->components())
            if (auto* reset = dynamic_cast<IScrollReset*>(c.get())) {
                item.scrollReset = reset;
                item.scrollResetOwner = c.get();
                break;
            }
        item.Position = ok ? (child->position().y - start) / (finish - start) : 0;
        if (item.scrollReset) item.scrollReset->ScrollInit();
        // Stored before ItemInit is raised, so a handler that reads items() already finds this
        // one.
        _items.push_back(item);
        ItemInit.Raise(child);
    }
}

void BackgroundVerticalScroll::Update() {
    float start = 0, finish = 0;
    if (!Range(start, finish)) return;
    float dt = Engine::App::Current().time().deltaTime;
    float span = std::abs(finish - start);
    // The list is walked by index: an ItemReset handler may not add items, but it may read them.
    for (size_t i = 0; i < _items.size(); ++i) {
        auto& item = _items[i];
        auto* t = item.Transform.get();
        item.Position += _worldVelocity * _velocityScale * dt / span;
        // Exactly 1 stays at the finish for now; 1.05 wraps to 0.05, keeping the overshoot so
        // spacing between items holds. Values below 0 are not wrapped, and the clamp further down
        // shows them at the start.
        if (item.Position > 1) {
            item.Position = Repeat01(item.Position);
            // scrollReset is a raw pointer, so the owner reference is tested first to avoid
            // calling into a destroyed component.
            if (item.scrollReset && item.scrollResetOwner) item.scrollReset->ScrollReset();
            ItemReset.Raise(t);
        }
        if (!t) continue;
        auto p = t->position();
        p.y = start + std::clamp(item.Position, 0.0f, 1.0f) * (finish - start);
        t->set_position(p);
    }
}

}  // namespace Tavo::Fx::Sprites
