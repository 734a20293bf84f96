/*
 * Keeps a list of bodies per app, filled by the constructor and emptied by the destructor, and
 * advances the active ones on each StepAll. Position and rotation live only in the transform,
 * while MovePosition and MoveRotation leave a target and a flag that the next Step consumes.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {
struct Rigidbody2DRegistry {
    std::vector<Rigidbody2D*> all;
};
std::vector<Rigidbody2D*>& registry() {
    return App::Current()
        .System<Rigidbody2DRegistry>([] { return std::make_shared<Rigidbody2DRegistry>(); })
        ->all;
}
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Rigidbody2D::Rigidbody2D() {
    registry().push_back(this);
    // StepAll runs from the trigger hook, so a body must install it too, or a scene without
    // colliders would never move.
    if (App* app = App::TryCurrent()) Physics2D::Attach(*app);
}

Rigidbody2D::~Rigidbody2D() {
    auto& r = registry();
    // The app current here must be the one the body registered with, because erase needs an
    // element that was found.
    r.erase(std::find(r.begin(), r.end(), this));
}

Vector2 Rigidbody2D::position() const {
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

void Rigidbody2D::set_position(Vector2 p) {
    Vector3 now = transform()->position();
    transform()->set_position({p.x, p.y, now.z});
}

float Rigidbody2D::rotation() const { return transform()->eulerAngles().z; }

void Rigidbody2D::set_rotation(float degrees) {
    Vector3 e = transform()->eulerAngles();
    transform()->set_eulerAngles({e.x, e.y, degrees});
}

// Position and rotation are settled separately, so a MovePosition does not stop the spin. The flag
// is cleared before the target is checked: a non-finite target is dropped, and velocity still sits
// out that step. With velocity (3,0) and dt 0.02, x grows by 0.06.
void Rigidbody2D::Step(float dt) {
    if (_hasMovePosition) {
        _hasMovePosition = false;
        if (Finite(_movePosition)) set_position(_movePosition);
    } else if (!_isKinematic && (_velocity.x != 0 || _velocity.y != 0) && Finite(_velocity)) {
        set_position(position() + _velocity * dt);
    }
    if (_hasMoveRotation) {
        _hasMoveRotation = false;
        if (std::isfinite(_moveRotation)) set_rotation(_moveRotation);
    } else if (!_isKinematic && _angularVelocity != 0 && std::isfinite(_angularVelocity)) {
        set_rotation(rotation() + _angularVelocity * dt);
    }
}

void Rigidbody2D::StepAll(float dt) {
    App* app = App::TryCurrent();
    if (!app || !app->FindSystem<Rigidbody2DRegistry>()) return;
    // A step may destroy or add bodies: walk a snapshot of live handles.
    std::vector<Ref<Rigidbody2D>> bodies(registry().begin(), registry().end());
    for (auto& ref : bodies)
        if (Rigidbody2D* b = ref.get(); b && b->gameObject() && b->isActiveAndEnabled() && !b->IsDestroyRequested())
            b->Step(dt);
}

}  // namespace Engine
