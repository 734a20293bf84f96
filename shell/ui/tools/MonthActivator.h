#pragma once
// Seasonal objects: when its object is created, each target is active exactly in its months of
// the device's local date. A range whose start is after its end wraps over the year end
// (November to February); a range of one month (from equal to to) counts as every month.
// Designer field: _monthTargets.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Pigmo::Tools {

class MonthActivator : public Engine::Component {
public:
    struct MonthSceneObject {
        int fromMonth = 1;
        int toMonth = 12;
        Engine::Ref<Engine::GameObject> target;
    };
    std::vector<MonthSceneObject> _monthTargets;

    void Awake() override;

    // Whether a target of that range shows in `month` (1 to 12).
    static bool IsActiveIn(int fromMonth, int toMonth, int month);
};

}  // namespace Pigmo::Tools
