#pragma once
// Loops the direct children of _itemsRoot along y between two markers; an item wraps only when
// its position passes 1 (strictly), then its IScrollReset hears ScrollReset before ItemReset is
// raised. Initialize appends the children again on a second call. An empty range pauses the
// scroll, logged once. Designer fields: _startPosition, _finishPosition, _itemsRoot,
// _worldVelocity, _velocityScale, _initOnCreate.

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Tavo::Fx::Sprites {

class IScrollReset {
public:
    virtual ~IScrollReset() = default;
    virtual void ScrollInit() = 0;
    virtual void ScrollReset() = 0;
};

struct ScrollItem {
    IScrollReset* scrollReset = nullptr;
    Engine::Ref<Engine::Component> scrollResetOwner;  // keeps the reset from outliving its component
    Engine::Ref<Engine::Transform> Transform;
    float Position = 0;
};

class BackgroundVerticalScroll : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> _startPosition;
    Engine::Ref<Engine::Transform> _finishPosition;
    Engine::Ref<Engine::Transform> _itemsRoot;
    float _worldVelocity = 1;
    float _velocityScale = 1;
    bool _initOnCreate = true;
    Engine::Event<Engine::Transform*> ItemInit;
    Engine::Event<Engine::Transform*> ItemReset;

    float WorldVelocity() const { return _worldVelocity; }
    void set_WorldVelocity(float v) { _worldVelocity = v; }
    float VelocityScale() const { return _velocityScale; }
    void set_VelocityScale(float v) { _velocityScale = v; }

    void Awake() override;
    void Initialize();
    void Update() override;

    const std::vector<ScrollItem>& items() const { return _items; }

private:
    bool Range(float& start, float& finish);
    std::vector<ScrollItem> _items;
    bool _reportedEmpty = false;
};

}  // namespace Tavo::Fx::Sprites
