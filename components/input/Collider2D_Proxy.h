#pragma once
// Passes every pointer notification on the surface's collider on as the pointer's world position
// (x, y), one event per notification. With `_pointerLock` it follows one pointer for drags
// (begin-drag takes it, end-drag frees it) and one for presses (pointer-down takes it, pointer-up
// frees it): the others' drags, presses, releases and moves are dropped, and moves pass only
// while the locked pointer is pressed; clicks, enters and exits always pass. Without the lock
// everything passes, and the two ids are still taken and freed.
// Designer field: `_pointerLock` (false).

#include <cstdint>

#include "components/input/Collider2DSurface.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace Pigmo::Minigames::Components {

class Collider2D_Proxy : public Engine::Component,
                         public Engine::UI::IBeginDragHandler,
                         public Engine::UI::IDragHandler,
                         public Engine::UI::IEndDragHandler,
                         public Engine::UI::IPointerDownHandler,
                         public Engine::UI::IPointerUpHandler,
                         public Engine::UI::IPointerClickHandler,
                         public Engine::UI::IPointerMoveHandler,
                         public Engine::UI::IPointerEnterHandler,
                         public Engine::UI::IPointerExitHandler {
public:
    bool _pointerLock = false;

    Engine::Event<Engine::Vector2> onBeginDrag, onDrag, onEndDrag, onPointerDown, onPointerUp, onPointerClick,
        onPointerMove, onPointerEnter, onPointerExit;

    int32_t DragPointerId() const { return _dragPointerId; }
    int32_t ClickPointerId() const { return _clickPointerId; }

    void OnBeginDrag(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnEndDrag(Engine::UI::PointerEventData& e) override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;
    void OnPointerClick(Engine::UI::PointerEventData& e) override;
    void OnPointerMove(Engine::UI::PointerEventData& e) override;
    void OnPointerEnter(Engine::UI::PointerEventData& e) override;
    void OnPointerExit(Engine::UI::PointerEventData& e) override;

private:
    int32_t _dragPointerId = kNoPointer;
    int32_t _clickPointerId = kNoPointer;
};

}  // namespace Pigmo::Minigames::Components
