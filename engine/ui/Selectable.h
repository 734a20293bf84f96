#pragma once
// Buttons and toggles. A selectable is interactable only while its own flag and every canvas group
// above it allow; its target graphic shows the transition tint (pressed, disabled). onClick and
// onValueChanged are listener lists: AddListener returns a handle for RemoveListener.

#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

template <class... Args>
class UiEvent {
public:
    EventConnection AddListener(std::function<void(Args...)> f) { return _event.Subscribe(std::move(f)); }
    void RemoveListener(EventConnection c) { _event.Unsubscribe(c); }
    void RemoveAllListeners() { _event.Clear(); }
    int listenerCount() const { return int(_event.Count()); }
    void Invoke(Args... args) { _event.Raise(args...); }

private:
    Event<Args...> _event;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return _interactable; }
    void set_interactable(bool on);
    bool IsInteractable() const;
    Ref<Graphic> targetGraphic;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void LateUpdate() override { UpdateTint(); }
    void OnDisable() override;

protected:
    void UpdateTint();
    bool _pressed = false;

private:
    bool _interactable = true;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    void OnPointerClick(PointerEventData&) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return _isOn; }
    void set_isOn(bool on);
    // Sets the value without telling the listeners.
    void SetIsOnWithoutNotify(bool on);
    UiEvent<bool> onValueChanged;
    // Shown while on (a checkmark).
    Ref<Graphic> graphic;
    void OnPointerClick(PointerEventData&) override;
    void Start() override { SetIsOnWithoutNotify(_isOn); }

private:
    bool _isOn = false;
};

}  // namespace Engine::UI
