#pragma once
// A switch whose knob slides between two resting rects while the background changes colour.
// A change by the user locks the toggle for the slide (_animationDuration) and raises
// OnValueChanged at the start of it; SetValue places the knob at once, silently (it is how the
// owner shows a stored value, not a change by the user).
// Initialize (called by its owner) finds the toggle on the same object.
// Designer fields: _animationDuration, _onBackColor, _offBackColor, _background, _handler,
// _onPosition, _offPosition.

#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Pigmo::UI::Toggles {

class SlideToggle : public Engine::Component {
public:
    float _animationDuration = 0.5f;
    Engine::Color _onBackColor{0, 1, 0, 1};
    Engine::Color _offBackColor{1, 0, 0, 1};
    Engine::Ref<Engine::UI::Image> _background;
    Engine::Ref<Engine::UI::RectTransform> _handler;
    Engine::Ref<Engine::UI::RectTransform> _onPosition;
    Engine::Ref<Engine::UI::RectTransform> _offPosition;
    std::function<void(bool)> OnValueChanged;

    void Initialize();
    void SetValue(bool value);

    Engine::UI::Toggle* toggle() const { return _toggle.get(); }

private:
    void HandleValueChanged(bool value);

    Engine::Ref<Engine::UI::Toggle> _toggle;
    Engine::EventConnection _listener;
    std::shared_ptr<Engine::Sequence> _animation;
};

}  // namespace Pigmo::UI::Toggles
