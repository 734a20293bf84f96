/*
 * Turns a toggle's value change into a timed slide, and lets the owner set a value without one.
 * Initialize has to run first, since it hooks HandleValueChanged to the toggle. The running
 * sequence is kept in _animation, and both paths end it before they move the knob themselves.
 */
#include "shell/ui/toggles/SlideToggle.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace Pigmo::UI::Toggles {

void SlideToggle::Initialize() {
    // Dropping the earlier listener keeps a repeated Initialize from handling one change twice.
    if (_toggle && _listener) _toggle->onValueChanged.RemoveListener(_listener);
    _toggle = GetComponent<Engine::UI::Toggle>();
    if (!_toggle) {
        Engine::Log::Error("[SlideToggle] " + name() + ": no toggle on the object", this);
        return;
    }
    _listener = _toggle->onValueChanged.AddListener([this](bool value) { HandleValueChanged(value); });
}

void SlideToggle::HandleValueChanged(bool value) {
    _toggle->set_interactable(false);
    if (_animation) _animation->Kill();
    _animation = Engine::Tweens::NewSequence();
    auto* handler = _handler.get();
    auto* rest = (value ? _onPosition : _offPosition).get();
    // The knob and the resting rect need the same parent, as their local positions are compared.
    // With anchored x 10, local x -40 and resting x 60, endX is 10 + (60 + 40) = 110.
    if (handler && rest) {
        // The knob is a UI rect, placed from its anchored position: move that by the local gap.
        float endX = handler->anchoredPosition().x + (rest->localPosition().x - handler->localPosition().x);
        _animation->Insert(0, Engine::Tweens::AnchorPosX(handler, endX, _animationDuration));
    }
    if (auto* background = _background.get())
        _animation->Insert(
            0, Engine::Tweens::ToColor(background, value ? _onBackColor : _offBackColor, _animationDuration));
    // An empty sequence still lasts the slide, so the lock always ends.
    if (_animation->ItemCount() == 0) _animation->AppendInterval(_animationDuration);
    // The callback captures its own reference instead of this, so it does not reach through the
    // component.
    Engine::Ref<Engine::UI::Toggle> toggle = _toggle;
    _animation->SetOnComplete([toggle] {
        if (toggle) toggle->set_interactable(true);
    });
    // Raised last, so a handler that calls SetValue finds this slide in _animation and can end it.
    if (OnValueChanged) OnValueChanged(value);
}

void SlideToggle::SetValue(bool value) {
    if (_toggle) _toggle->SetIsOnWithoutNotify(value);
    // End the slide before the gap is measured, or its next step would move the knob away again.
    if (_animation) {
        _animation->Kill(true);
        _animation.reset();
    }
    auto* rest = (value ? _onPosition : _offPosition).get();
    if (auto* handler = _handler.get(); handler && rest) {
        auto gap = rest->localPosition() - handler->localPosition();
        handler->set_anchoredPosition(handler->anchoredPosition() + Engine::Vector2{gap.x, gap.y});
    }
    if (_background) _background->set_color(value ? _onBackColor : _offBackColor);
}

}  // namespace Pigmo::UI::Toggles
