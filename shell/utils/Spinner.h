#pragma once
// Turns its object steadily (loading indicators), on unscaled time. Designer field:
// `_degreesPerSecond` (negative turns clockwise).

#include <cmath>

#include "engine/app/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/GraphicDamage.h"

namespace Pigmo::Utils {

class Spinner : public Engine::Component {
public:
    float _degreesPerSecond = -240;
    void Update() override {
        _angle = std::fmod(_angle + _degreesPerSecond * Engine::Time::unscaledDeltaTime(), 360.0f);
        // A turning indicator redraws only where it is, not the whole screen.
        Engine::UI::TurnReportingDamage(*transform(), Engine::Quaternion::Euler({0, 0, _angle}));
    }

private:
    float _angle = 0;
};

}  // namespace Pigmo::Utils
