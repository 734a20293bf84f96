#pragma once
// Lets its child objects (snowflakes) fall at their own speed while swaying gently sideways;
// a flake leaving the bottom of the area centred on the object comes back in at its top.
// Designer fields: `_size` (world units), `_fallRange` (units per second), `_swayAmplitude`
// (units), `_swayPeriod` (seconds).

#include <vector>

#include "core/values/Ranges.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Pigmo::MainMenu {

class SnowController : public Engine::Component {
public:
    Engine::Vector2 _size{20, 11.5f};
    Tavo::Core::RangeFloat _fallRange{0.35f, 0.7f};
    float _swayAmplitude = 0.35f;
    float _swayPeriod = 5;

    void Start() override;
    void Update() override;

    struct Flake {
        float baseX = 0;  // the centre of its sway
        float y = 0;
        float fall = 0;   // units per second
        float phase = 0;  // radians
    };
    // The flake after falling for dt seconds.
    static Flake Step(Flake flake, float dt, Engine::Vector2 size);
    // Where a flake shows at `time`.
    Engine::Vector3 Position(const Flake& flake, float time) const;

    const std::vector<Flake>& flakes() const { return _flakes; }

private:
    std::vector<Engine::Ref<Engine::Transform>> _childTransforms;
    std::vector<Flake> _flakes;
    float _time = 0;
};

}  // namespace Pigmo::MainMenu
