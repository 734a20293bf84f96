/*
 * Records a press, derives a tint from it and lets clicks act only while the control is
 * interactable. The disabled colour wins over the pressed one.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Canvas.h"

namespace Engine::UI {

void Selectable::set_interactable(bool on) {
    _interactable = on;
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    return _interactable && gameObject() && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::UpdateTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    g->set_tintMultiplier(!IsInteractable() ? disabledColor : _pressed ? pressedColor : Color::white());
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A press on a disabled control is not kept, so enabling it before the release shows no
    // pressed tint.
    _pressed = IsInteractable();
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    UpdateTint();
}

void Selectable::OnDisable() {
    _pressed = false;
    UpdateTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    if (Graphic* g = graphic.get()) g->set_enabled(on);
}

void Toggle::set_isOn(bool on) {
    if (on == _isOn) return;
    // The value and its graphic change first, so listeners that read isOn see the new state.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) set_isOn(!_isOn);
}

}  // namespace Engine::UI
