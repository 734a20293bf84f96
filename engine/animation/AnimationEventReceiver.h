#pragma once
// Mixin for components that take clip events: a component registers handlers by function name;
// an animator passes each event to every receiver on its own object, and logs once per name
// when none of them handles it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Engine {

class AnimationEventReceiver {
public:
    using Handler = std::function<void(const AnimationEvent&)>;
    virtual ~AnimationEventReceiver() = default;

    // Runs this receiver's handlers for the event's name; false when it has none.
    bool ReceiveAnimationEvent(const AnimationEvent& e) {
        bool handled = false;
        for (auto& [name, fn] : _animationEventHandlers)
            if (name == e.functionName) {
                handled = true;
                fn(e);
            }
        return handled;
    }

protected:
    void AddAnimationEventHandler(std::string functionName, Handler handler) {
        _animationEventHandlers.emplace_back(std::move(functionName), std::move(handler));
    }

private:
    std::vector<std::pair<std::string, Handler>> _animationEventHandlers;
};

}  // namespace Engine
