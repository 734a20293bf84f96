/*
 * Forwards pointer notifications while one flag, set when a drag begins and cleared by its end or
 * by ResetDrag, gates the moves and the end.
 */
#include "splines/tracing/DragPointEvents.h"

namespace Tavo::Game::LearnWrite {

void DragPointEvents::OnPointerClick(Engine::UI::PointerEventData& e) { click.Raise(e.position); }

void DragPointEvents::OnBeginDrag(Engine::UI::PointerEventData& e) {
    _drag = true;
    dragBegin.Raise(e.position);
}

void DragPointEvents::OnDrag(Engine::UI::PointerEventData& e) {
    if (_drag) drag.Raise(e.position);
}

void DragPointEvents::OnEndDrag(Engine::UI::PointerEventData& e) {
    if (!_drag) return;
    // Cleared before raising, so dragEnd listeners see Dragging() as false.
    _drag = false;
    dragEnd.Raise(e.position);
}

}  // namespace Tavo::Game::LearnWrite
