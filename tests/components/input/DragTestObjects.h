/*
 * Supplies the recording components and small helpers that the surface tests share. The pieces and
 * slots turn interface callbacks into text in a trace owned by the test, while the helpers read
 * back an object's name, position and collider state for the assertions. A test must set `trace`
 * after adding a component and before any pointer input reaches it, since the callbacks
 * dereference it unchecked.
 */
#pragma once
// Draggables, targets and touchables for the surface tests: each says what it is told into the
// test's trace as "<object name>:<call>".

#include <string>

#include "components/input/ICollider2D_Drag.h"
#include "components/input/ICollider2D_MultiDrop.h"
#include "components/input/ICollider2D_Touch.h"
#include "components/input/ICollider2D_Track.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "tests/common/TestApp.h"

namespace TestSupport {

struct TracedPiece : Engine::Component, Pigmo::Minigames::Components::ICollider2D_Drag {
    Trace* trace = nullptr;
    void Say(const std::string& what) { (*trace)(name() + ":" + what); }
    void OnPointerBeginDrag() override { Say("begin"); }
    void OnPointerDragBeforeCancel(bool wrong) override {
        Say(wrong ? "beforeCancel(wrong)" : "beforeCancel");
    }
    void OnPointerDragCancel(bool wrong) override { Say(wrong ? "cancel(wrong)" : "cancel"); }
    // The slot argument is not recorded, so the trace shows the order of calls but not which slot
    // was involved.
    void OnPointerDragBeforeComplete(Pigmo::Minigames::Components::ICollider2D_Drop*) override {
        Say("beforeComplete");
    }
    void OnPointerDragComplete(Pigmo::Minigames::Components::ICollider2D_Drop*) override { Say("complete"); }
};

struct TracedSlot : Engine::Component, Pigmo::Minigames::Components::ICollider2D_Drop {
    Trace* trace = nullptr;
    void OnPointerDrop(Pigmo::Minigames::Components::ICollider2D_Drag*) override {
        (*trace)(name() + ":drop");
    }
};

// The name of the component behind an interface pointer, "none" for none.
template <class I>
std::string NameOf(I* p) {
    // The interfaces do not derive from Component, so this casts across the object at run time; a
    // null pointer, or an object that is no Component, gives "none".
    auto* c = dynamic_cast<Engine::Component*>(p);
    return c ? c->name() : "none";
}

inline Engine::Vector2 XY(const Engine::Component* c) {
    Engine::Vector3 p = c->transform()->position();
    return {p.x, p.y};
}
// The object must have a collider, since the lookup result is dereferenced directly.
inline bool ColliderOn(Engine::Component* c) { return c->GetComponent<Engine::Collider2D>()->enabled(); }

}  // namespace TestSupport

// The do/while wrapper makes the macro one statement, usable in an unbraced if. `component` is
// evaluated again when a check fails, so pass an expression without side effects.
#define EXPECT_AT(component, x_, y_)                            \
    do {                                                        \
        Engine::Vector2 at_ = TestSupport::XY(component);       \
        EXPECT_NEAR(at_.x, (x_), 2e-3f) << (component)->name(); \
        EXPECT_NEAR(at_.y, (y_), 2e-3f) << (component)->name(); \
    } while (0)
