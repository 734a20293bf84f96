#pragma once
// Marks a scene object as something a tutorial focuses on, with the size of the rectangle (world
// units) centred on the object's origin.
// Designer field: `_size`.

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Pigmo::Minigames::Components {

class FocusTarget : public Engine::Component {
public:
    Engine::Vector2 _size;
    Engine::Vector2 Size() const { return _size; }
};

}  // namespace Pigmo::Minigames::Components
