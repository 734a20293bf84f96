#pragma once
// Fits an orthographic camera to the screen's aspect ratio after each frame's updates: the size
// is interpolated between its value at a narrow reference aspect (4:3) and at a wide one (16:9),
// held at the ends. Equal reference aspects give the first size instead of dividing by zero.

#include "core/values/Ranges.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {
class Camera;
}

namespace Tavo::Core {

class WorldOrthoCameraScale : public Engine::Component {
public:
    Engine::Vector2 _referenceHeightAspect{4, 3};
    Engine::Vector2 _referenceWidthAspect{16, 9};
    RangeFloat _orthographicSizeRange{10.24f, 7.68f};
    // Only outlined in the editor.
    Engine::Vector2 _maxRect{40.5f, 20.5f};

    void Apply(Engine::Camera* worldCamera) const;
    void LateUpdate() override;
};

}  // namespace Tavo::Core
