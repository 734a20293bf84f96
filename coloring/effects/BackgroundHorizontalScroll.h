#pragma once
// Loops background items (clouds, hills) along x between two marker transforms: each item keeps
// a position in [0, 1) of the range that advances by the world velocity every frame and wraps
// from the finish back to the start. A negative velocity holds items at the start. The range is
// read again every frame; an empty range (both markers at the same x) pauses the scroll, logged
// once, so no position becomes NaN.
// Designer fields: _startPosition, _finishPosition, _itemsRoot, _worldVelocity.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Tavo::Fx::Sprites {

struct BackgroundScrollItem {
    Engine::Ref<Engine::Transform> Transform;
    float Position = 0;
};

// The remainder by 1 with the dividend's sign (-0.25 stays -0.25, 1.25 gives 0.25).
float Repeat01(float value);

class BackgroundHorizontalScroll : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> _startPosition;
    Engine::Ref<Engine::Transform> _finishPosition;
    Engine::Ref<Engine::Transform> _itemsRoot;
    float _worldVelocity = 1;

    float WorldVelocity() const { return _worldVelocity; }
    void set_WorldVelocity(float v) { _worldVelocity = v; }

    void Awake() override;
    void Update() override;

    const std::vector<BackgroundScrollItem>& items() const { return _items; }

private:
    bool Range(float& start, float& finish);
    std::vector<BackgroundScrollItem> _items;
    bool _reportedEmpty = false;
};

}  // namespace Tavo::Fx::Sprites
