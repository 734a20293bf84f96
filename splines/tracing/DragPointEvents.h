#pragma once
// Pointer relays of a tracing handle. DragPointEvents passes the engine's click and drag
// notifications on as screen positions; a drag ended by ResetDrag (a rejected move) is ignored
// to its end and raises no dragEnd. DragPointOneClickEvent raises OnClick on a click, and
// DragPointAnimator holds the handle's animator for the scene (its operations do nothing).

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace Tavo::Game::LearnWrite {

class DragPointEvents : public Engine::Component,
                        public Engine::UI::IPointerClickHandler,
                        public Engine::UI::IBeginDragHandler,
                        public Engine::UI::IDragHandler,
                        public Engine::UI::IEndDragHandler {
public:
    Engine::Event<Engine::Vector2> click;
    Engine::Event<Engine::Vector2> dragBegin;
    Engine::Event<Engine::Vector2> drag;
    Engine::Event<Engine::Vector2> dragEnd;

    void OnPointerClick(Engine::UI::PointerEventData& e) override;
    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;
    // Ignores the rest of the current drag.
    void ResetDrag() { _drag = false; }
    bool Dragging() const { return _drag; }

private:
    bool _drag = false;
};

class DragPointOneClickEvent : public Engine::Component, public Engine::UI::IPointerClickHandler {
public:
    Engine::Event<> OnClick;
    void OnPointerClick(Engine::UI::PointerEventData&) override { OnClick.Raise(); }
};

class DragPointAnimator : public Engine::Component {
public:
    std::string _autoComplete = "AutoComplete";
    std::string _correct = "Correct";

    void Awake() override { _animator = GetComponent<Engine::Animator>(); }
    void AutoComplete() {}
    void Correct() {}
    void InCorrect() {}

private:
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace Tavo::Game::LearnWrite
