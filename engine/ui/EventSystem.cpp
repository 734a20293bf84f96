/*
 * Turns the frame's input events into handler calls on game objects. Process runs from a frame
 * phase hook; for each event it updates that pointer's record in _pointers, raycasts at the new
 * position and hands the record to Press, Move or Release. The record carries the press, drag and
 * hover targets from one event to the next, so a release is judged by what the press stored. The
 * result and collider lists are members that a new raycast overwrites.
 */
#include "engine/ui/EventSystem.h"

#include <functional>
#include <memory>

#include "engine/app/App.h"
#include "engine/app/PerApp.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

EventSystem::EventSystem(App&) {}

EventSystem& EventSystem::Of(App& app) {
    return *PerApp<EventSystem>(app, [&] {
        Input::Of(app);
        // The hook captures a bare pointer, so the instance has to live as long as the hook; the
        // returned shared pointer is what carries ownership.
        auto es = std::make_shared<EventSystem>(app);
        // After Input's hook, so events see this frame's input.
        app.AddPhaseHook(
            FramePhase::Input, [p = es.get()] { p->Process(); }, HookOrder::EventSystem);
        return es;
    });
}

EventSystem* EventSystem::Current() {
    App* app = App::TryCurrent();
    return app ? &Of(*app) : nullptr;
}

void EventSystem::Guard(GameObject* g, const std::function<void()>& f) { Log::Guarded(g, f); }

// The returned reference is to the shared list, so the next raycast, even one made inside a
// handler through IsPointerOverUI, replaces its contents.
const std::vector<RaycastResult>& EventSystem::RaycastAll(Vector2 screen) {
    _results.clear();
    for (Canvas* canvas : Canvas::AllByRaycastOrder()) {
        Vector3 world = canvas->ScreenToCanvasWorld(screen);
        auto gs = canvas->graphics();
        for (auto it = gs.rbegin(); it != gs.rend(); ++it) {
            Graphic* g = *it;
            if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (!CanvasGroup::BlocksRaycastsAt(g->gameObject())) continue;
            if (!RectMask2D::PassesAt(g->gameObject(), world) || !g->Raycast(world)) continue;
            _results.push_back({g->gameObject(), world, true});
        }
    }
    if (!_results.empty()) return _results;  // UI hits block the world
    if (Camera* cam = Camera::main()) {
        Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        // A collider must pass both masks: 0b0110 and 0b0011 leave only bit 1.
        Physics2D::OverlapPointAll({w.x, w.y}, _colliders, physicsEventMask & cam->cullingMask());
        for (Collider2D* c : _colliders) _results.push_back({c->gameObject(), {w.x, w.y, 0}, false});
    }
    return _results;
}

bool EventSystem::IsPointerOverUI(Vector2 screen) {
    auto& r = RaycastAll(screen);
    return !r.empty() && r[0].isUI;
}

// Returns a copy, so the hit stored in a pointer's record survives later raycasts that refill the
// list.
RaycastResult EventSystem::Raycast(Vector2 screen) {
    auto& r = RaycastAll(screen);
    return r.empty() ? RaycastResult{} : r[0];
}

void EventSystem::Process() {
    auto& input = Input::Current();
    if (input.frameEvents().empty()) return;
    Canvas::ForceUpdateCanvases();
    for (const InputEvent& e : input.frameEvents()) {
        // Negative mouse ids keep clear of touch fingers: button 2 becomes -(2 + 1) = -3 and does
        // not share a record with finger 2.
        int id;
        if (e.device == PointerDevice::Touch)
            id = e.button;
        else
            id = (input.mouseAsTouch() && e.button == 0) ? 0 : -(e.button + 1);
        // A mouse without a pressed button only hovers.
        auto& p = _pointers[id];
        p.pointerId = id;
        // Must come before position is overwritten: going from (10, 10) to (14, 7) gives (4, -3).
        p.delta = e.position - p.position;
        p.position = e.position;
        p.pointerCurrentRaycast = Raycast(e.position);
        switch (e.type) {
            case InputEventType::PointerDown:
                Press(p);
                break;
            case InputEventType::PointerMove:
                // An idle mouse has no drag target, so hover and move are all it needs. Touches,
                // and pointers holding a press or drag target, go on to the drag steps in Move.
                if (e.device == PointerDevice::Mouse && !input.GetMouseButton(0) && !p.pointerPress &&
                    !p.pointerDrag) {
                    UpdateHover(p);
                    SendMove(p);
                } else {
                    Move(p);
                }
                break;
            case InputEventType::PointerUp:
                Release(p);
                break;
            default:
                break;
        }
    }
}

// The hover target is the nearest object upwards with an enter handler, so moving between two
// children of one such object sends nothing. An object with only an exit handler is not tracked.
void EventSystem::UpdateHover(PointerEventData& p) {
    GameObject* now = FindHandler<IPointerEnterHandler>(p.pointerCurrentRaycast.gameObject);
    GameObject* before = p.pointerEnter.get();
    if (now == before) return;
    if (before) Execute<IPointerExitHandler>(before, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    // Changed between the two calls: the exit handler still sees the old target in the record, the
    // enter handler the new one.
    p.pointerEnter = now;
    if (now) Execute<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p); });
}

void EventSystem::Press(PointerEventData& p) {
    UpdateHover(p);
    GameObject* hit = p.pointerCurrentRaycast.gameObject;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    // A press that hit nothing also gets the main camera, because an empty result has isUI false.
    p.pressEventCamera = p.pointerCurrentRaycast.isUI ? nullptr : Camera::main();
    p.eligibleForClick = true;
    p.dragging = false;
    p.delta = {};
    // A down handler anywhere above the hit wins over a nearer click handler. Release sends a
    // click only if the click handler it finds is this same object.
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    p.pointerPress = press;
    p.pointerDrag = FindHandler<IDragHandler>(hit);
    // Pressing where no down or click handler is found clears the selection.
    _selected = press;
    if (press) Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
}

void EventSystem::SendMove(PointerEventData& p) {
    if (GameObject* mover = FindHandler<IPointerMoveHandler>(p.pointerCurrentRaycast.gameObject))
        Execute<IPointerMoveHandler>(mover, [&](IPointerMoveHandler& h) { h.OnPointerMove(p); });
}

void EventSystem::Move(PointerEventData& p) {
    UpdateHover(p);
    SendMove(p);
    GameObject* drag = p.pointerDrag.get();
    if (!drag) return;
    // Measured straight from the press point, not along the path: from (100, 100), reaching (106,
    // 108) is a distance of 10 and starts the drag at the default threshold.
    if (!p.dragging && Vector2::Distance(p.position, p.pressPosition) >= dragThreshold) {
        p.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        GameObject* press = p.pointerPress.get();
        // A press target other than the drag target gets its pointer-up now and is then forgotten,
        // so Release sends it neither a second pointer-up nor a click.
        if (press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
            p.pointerPress = nullptr;
        }
        // Uses the local press, since the record's copy may just have been cleared. The click
        // survives only when one object is both pressed and dragged.
        p.eligibleForClick = press == drag && p.eligibleForClick;
    }
    if (p.dragging) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Release(PointerEventData& p) {
    GameObject* press = p.pointerPress.get();
    GameObject* hit = p.pointerCurrentRaycast.gameObject;
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // Searched after pointer-up has run, so a click handler disabled by the up handler no longer
    // counts.
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // An object that is both press and drag target is still clicked when released over itself, and
    // then no drop is sent.
    if (press && clickTarget == press && p.eligibleForClick) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    } else if (p.dragging && p.pointerDrag) {
        if (GameObject* drop = FindHandler<IDropHandler>(hit))
            Execute<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(p); });
    }
    if (p.dragging && p.pointerDrag)
        Execute<IEndDragHandler>(p.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    // Cleared only after the handlers above, which can still read the drag and press state from
    // the record.
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.pointerDrag = nullptr;
    // A release also ends the hover, so a mouse still over the object gets a new enter on that
    // pointer's next event.
    if (GameObject* before = p.pointerEnter.get())
        Execute<IPointerExitHandler>(before, [&](IPointerExitHandler& h) { h.OnPointerExit(p); });
    p.pointerEnter = nullptr;
}

}  // namespace Engine::UI
