#pragma once
// Lets its child objects (clouds) drift sideways at their own speed and wrap around inside an area
// centred on the object; vertically they are kept inside it. Designer fields: `_size` (world
// units), `_velocityRange` (units per second).

#include <vector>

#include "core/values/Ranges.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Pigmo::MainMenu {

class SkyController : public Engine::Component {
public:
    Engine::Vector2 _size{40.5f, 20.5f};
    Tavo::Core::RangeFloat _velocityRange{1, 2};

    void Start() override;
    void Update() override;
    // One step of a child at local (x, y) with speed v over dt seconds.
    static Engine::Vector3 Wrap(Engine::Vector3 local, float v, float dt, Engine::Vector2 size);

private:
    std::vector<Engine::Ref<Engine::Transform>> _childTransforms;
    std::vector<float> _velocity;
};

}  // namespace Pigmo::MainMenu
