#pragma once
// A drop zone for the stand-alone draggables (DragController): a scene object with a 2D collider
// that draggables released over it snap onto, to its own position (`_snapToCenter`) or where they
// were released. OnCheckDrop may refuse a draggable and OnGetSnapPosition may replace the snap
// rule; with several subscribers the last answer counts.
// Designer field: `_snapToCenter` (true).

#include "components/input/Delegate.h"
#include "engine/math/Vector.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Component.h"

namespace Pigmo::Minigames::Components {

class DragController;

class DropController : public Engine::Component {
public:
    bool _snapToCenter = true;

    Delegate<bool(DropController*, DragController*)> OnCheckDrop;
    Delegate<Engine::Vector2(DropController*, DragController*)> OnGetSnapPosition;

    // The veto's answer; true without a subscriber.
    bool CheckDropAvailable(DragController* drag);
    // Where `drag` snaps to, in world x and y.
    Engine::Vector2 GetSnapPosition(DragController* drag);
    Engine::Collider2D* Collider() const { return _collider.get(); }

    void Awake() override;

private:
    Engine::Ref<Engine::Collider2D> _collider;
};

}  // namespace Pigmo::Minigames::Components
