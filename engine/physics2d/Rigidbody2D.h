#pragma once
// The least 2D rigid body: it moves its object in the x-y plane at every fixed step, after the
// components' FixedUpdate and before the trigger step. Position and rotation (degrees about z)
// are the transform's, so moving the transform moves the body. A dynamic body advances by its
// velocity and angular velocity; a kinematic one only by MovePosition/MoveRotation, which reach
// their target at the next step (a dynamic body honours them too, in place of its velocity for
// that step). No gravity, mass or collision response: nothing in the game asks for them.

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Engine {

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    Vector2 position() const;
    void set_position(Vector2 p);
    float rotation() const;
    void set_rotation(float degrees);
    Vector2 velocity() const { return _velocity; }
    void set_velocity(Vector2 v) { _velocity = v; }
    float angularVelocity() const { return _angularVelocity; }
    void set_angularVelocity(float degreesPerSecond) { _angularVelocity = degreesPerSecond; }
    bool isKinematic() const { return _isKinematic; }
    void set_isKinematic(bool k) { _isKinematic = k; }

    void MovePosition(Vector2 target) { _movePosition = target, _hasMovePosition = true; }
    void MoveRotation(float degrees) { _moveRotation = degrees, _hasMoveRotation = true; }

    // One step of `dt` seconds; the app runs it for every live body at each fixed step.
    void Step(float dt);
    // Steps every live body of the current app, in creation order.
    static void StepAll(float dt);

private:
    Vector2 _velocity;
    float _angularVelocity = 0;
    bool _isKinematic = false;
    Vector2 _movePosition;
    float _moveRotation = 0;
    bool _hasMovePosition = false, _hasMoveRotation = false;
};

}  // namespace Engine
