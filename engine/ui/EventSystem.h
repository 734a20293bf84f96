#pragma once
// Pointer events to UI graphics and 2D colliders. Each frame (Input phase) the pointer events of
// Input are replayed in order, one state machine per pointer id (touch fingers 0 and up; the
// mouse's left, right and middle buttons -1, -2, -3, or 0 for the left one while it acts as
// touch 0). A raycast takes UI graphics first (overlay canvases, then canvases by sorting order;
// later-drawn graphics first; only raycast targets under groups that block raycasts), and only
// when none is hit, the colliders under the main camera in Physics2D order. Events go to the
// first object from the hit up through its parents that has an active, enabled handler, and to
// every such handler on it. On release the order is: pointer-up, then click (same press target,
// still eligible), otherwise drop (when dragging), then end-drag. On a move: enter and exit, then
// the move itself, then begin-drag and drag. Dragging starts once the pointer moves 10 pixels
// from the press.

#include <functional>
#include <map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/GameObject.h"

namespace Engine {
class App;
class Camera;
class Collider2D;
}  // namespace Engine

namespace Engine::UI {

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Vector3 worldPosition;
    bool isUI = false;
};

class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position, delta, pressPosition;
    RaycastResult pointerCurrentRaycast, pointerPressRaycast;
    Camera* pressEventCamera = nullptr;
    Ref<GameObject> pointerPress, pointerDrag, pointerEnter;
    bool dragging = false;
    bool eligibleForClick = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData&) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
// Every move of a pointer, pressed or hovering, to the handler above the object under it.
struct IPointerMoveHandler {
    virtual ~IPointerMoveHandler() = default;
    virtual void OnPointerMove(PointerEventData&) = 0;
};

class EventSystem {
public:
    explicit EventSystem(App& app);
    static EventSystem& Of(App& app);
    static EventSystem* Current();

    float dragThreshold = 10;
    uint32_t physicsEventMask = ~0u;

    // Hits under a screen point, topmost first, into a reused list.
    const std::vector<RaycastResult>& RaycastAll(Vector2 screen);
    bool IsPointerOverUI(Vector2 screen);
    // The object that received the last press (tests and focus).
    GameObject* currentSelectedGameObject() const { return _selected.get(); }
    void SetSelectedGameObject(GameObject* g) { _selected = g; }

    void Process();

    // The first object from `g` up that has an active, enabled handler of type H.
    template <class H>
    static GameObject* FindHandler(GameObject* g) {
        for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
            for (auto& c : t->gameObject()->components())
                if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return t->gameObject();
        return nullptr;
    }
    // Calls `f` on every active, enabled handler of type H on `g`; false when none.
    template <class H, class F>
    static bool Execute(GameObject* g, F&& f) {
        if (!g || !g->IsAlive()) return false;
        bool any = false;
        std::vector<H*> targets;
        for (auto& c : g->components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) targets.push_back(h);
        for (H* h : targets) {
            any = true;
            Guard(g, [&] { f(*h); });
        }
        return any;
    }

private:
    static void Guard(GameObject* g, const std::function<void()>& f);
    void Press(PointerEventData& p);
    void Move(PointerEventData& p);
    void Release(PointerEventData& p);
    void UpdateHover(PointerEventData& p);
    void SendMove(PointerEventData& p);
    RaycastResult Raycast(Vector2 screen);

    std::map<int, PointerEventData> _pointers;
    std::vector<RaycastResult> _results;
    std::vector<Collider2D*> _colliders;
    Ref<GameObject> _selected;
};

}  // namespace Engine::UI
