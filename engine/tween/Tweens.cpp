/*
 * Builds tweens from getter and setter closures and hands them to the current TweenManager. Most
 * functions end in Value, which makes a ValueTween; rotations go through EulerTween, while punches
 * and paths use their own tween classes. The closures hold a bare Transform pointer, so each
 * transform function also sets that transform as the target, which ends the tween along with it.
 * Start values are not read here but through the getter once the tween first runs, so a tween
 * picks up whatever state its object has by then.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <stdexcept>

#include "engine/scene/Transform.h"

namespace Engine::Tweens {

namespace {

// Returns the pointer it was given, so a call can wrap an argument in place. It runs before
// anything is registered, so a null transform throws and leaves no tween behind.
Transform* Checked(Transform* t, const char* op) {
    if (!t)
        throw std::invalid_argument(std::string("Tweens.") + op +
                                    ": transform is null, expected a live transform");
    return t;
}

// End angle reached from `from` the short way round.
float NearAngle(float from, float to) {
    // fmod keeps the sign of its first argument, so d lies strictly between -360 and 360 and one
    // correction of 360 is enough. From 350 to 10: d is -340, becomes 20, and the result is 370. A
    // difference of exactly 180 or -180 keeps its direction.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    // The result is relative to `from` and may fall outside 0..360; wrapping it would send the
    // interpolation the long way round.
    return from + d;
}

// Callers name T explicitly because it cannot be deduced from a lambda through std::function. The
// tween is registered before callers chain SetTarget and SetSnapping, which works because it first
// runs in a later phase.
template <class T>
TweenPtr Value(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    if (!get || !set) throw std::invalid_argument("Tweens.To: getter and setter are required");
    return Register(std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration));
}

// Expects a transform already passed through Checked. Axis 0 is x, 1 is y and any other value is
// z.
TweenPtr Axis(Transform* t, int axis, bool local, float end, float duration, bool snapping) {
    auto get = [t, axis, local] {
        Vector3 p = local ? t->localPosition() : t->position();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    };
    auto set = [t, axis, local](float v) {
        // The whole vector is read again on each write and only one component replaced, so tweens
        // on different axes of the same transform can run together without undoing each other.
        Vector3 p = local ? t->localPosition() : t->position();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        local ? t->set_localPosition(p) : t->set_position(p);
    };
    return Value<float>(get, set, end, duration)->SetTarget(t)->SetSnapping(snapping);
}

// A separate class is needed because the angles to interpolate toward depend on the start angles,
// which are known only at startup.
class EulerTween final : public Tween {
public:
    EulerTween(Transform* t, bool local, Vector3 end, float duration)
        : Tween(duration), _t(t), _local(local), _end(end) {}

protected:
    void OnStartup() override {
        _start = _local ? _t->localEulerAngles() : _t->eulerAngles();
        // Each axis is resolved on its own, so x may turn forward while y turns back.
        _to = {NearAngle(_start.x, _end.x), NearAngle(_start.y, _end.y), NearAngle(_start.z, _end.z)};
    }
    void Render(float time) override {
        Vector3 e = Detail::TweenLerp(_start, _to, EasedProgress(time));
        _local ? _t->set_localEulerAngles(e) : _t->set_eulerAngles(e);
    }

private:
    Transform* _t;
    bool _local;
    // _end holds the angles asked for; _to holds the equivalent angles nearest to _start, and
    // Render uses only _to.
    Vector3 _end, _start, _to;
};

TweenPtr RotateImpl(Transform* t, Vector3 end, float duration, bool local) {
    auto tween = std::make_shared<EulerTween>(t, local, end, duration);
    tween->SetTarget(t);
    return Register(tween);
}

}  // namespace

// The To overloads set no target. A caller whose callbacks capture an object has to chain
// SetTarget, as the templates in the header do, for the tween to end with that object.
TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Value<float>(std::move(get), std::move(set), end, duration);
}
TweenPtr To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    return Value<Vector2>(std::move(get), std::move(set), end, duration);
}
TweenPtr To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    return Value<Vector3>(std::move(get), std::move(set), end, duration);
}
TweenPtr To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return Value<Color>(std::move(get), std::move(set), end, duration);
}

// `end` is an absolute world position, not an offset.
TweenPtr Move(Transform* t, Vector3 end, float duration, bool snapping) {
    Checked(t, "Move");
    return Value<Vector3>([t] { return t->position(); }, [t](Vector3 p) { t->set_position(p); }, end,
                          duration)
        ->SetTarget(t)
        ->SetSnapping(snapping);
}
TweenPtr MoveX(Transform* t, float end, float d, bool s) {
    return Axis(Checked(t, "MoveX"), 0, false, end, d, s);
}
TweenPtr MoveY(Transform* t, float end, float d, bool s) {
    return Axis(Checked(t, "MoveY"), 1, false, end, d, s);
}
TweenPtr MoveZ(Transform* t, float end, float d, bool s) {
    return Axis(Checked(t, "MoveZ"), 2, false, end, d, s);
}
// Same as Move, but start and end are both in the parent's space.
TweenPtr LocalMove(Transform* t, Vector3 end, float duration, bool snapping) {
    Checked(t, "LocalMove");
    return Value<Vector3>([t] { return t->localPosition(); }, [t](Vector3 p) { t->set_localPosition(p); },
                          end, duration)
        ->SetTarget(t)
        ->SetSnapping(snapping);
}
TweenPtr LocalMoveX(Transform* t, float end, float d, bool s) {
    return Axis(Checked(t, "LocalMoveX"), 0, true, end, d, s);
}
TweenPtr LocalMoveY(Transform* t, float end, float d, bool s) {
    return Axis(Checked(t, "LocalMoveY"), 1, true, end, d, s);
}
TweenPtr LocalMoveZ(Transform* t, float end, float d, bool s) {
    return Axis(Checked(t, "LocalMoveZ"), 2, true, end, d, s);
}

TweenPtr Scale(Transform* t, Vector3 end, float duration) {
    Checked(t, "Scale");
    return Value<Vector3>([t] { return t->localScale(); }, [t](Vector3 s) { t->set_localScale(s); }, end,
                          duration)
        ->SetTarget(t);
}
// The null check is left to the vector overload; an end of 2 becomes {2, 2, 2}.
TweenPtr Scale(Transform* t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

// Whole turns are dropped by NearAngle: from 0, an end of 370 turns by 10 and an end of 360 does
// not move at all.
TweenPtr Rotate(Transform* t, Vector3 endEuler, float duration) {
    return RotateImpl(Checked(t, "Rotate"), endEuler, duration, false);
}
TweenPtr LocalRotate(Transform* t, Vector3 endEuler, float duration) {
    return RotateImpl(Checked(t, "LocalRotate"), endEuler, duration, true);
}

// `punch` is an offset from the start, not a destination. A punch that starts while another is in
// mid-swing takes the displaced position as its start and comes to rest there.
TweenPtr PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity,
                       bool snapping) {
    Checked(t, "PunchPosition");
    auto p = std::make_shared<PunchTween>([t] { return t->localPosition(); },
                                          [t](Vector3 v) { t->set_localPosition(v); }, punch, duration,
                                          vibrato, elasticity);
    p->SetTarget(t);
    p->SetSnapping(snapping);
    return Register(p);
}
TweenPtr PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Checked(t, "PunchScale");
    auto p = std::make_shared<PunchTween>([t] { return t->localScale(); },
                                          [t](Vector3 v) { t->set_localScale(v); }, punch, duration, vibrato,
                                          elasticity);
    p->SetTarget(t);
    return Register(p);
}
// Angles are offset per axis with no short-way correction, since the motion ends on the angles it
// began with.
TweenPtr PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Checked(t, "PunchRotation");
    auto p = std::make_shared<PunchTween>([t] { return t->localEulerAngles(); },
                                          [t](Vector3 v) { t->set_localEulerAngles(v); }, punch, duration,
                                          vibrato, elasticity);
    p->SetTarget(t);
    return Register(p);
}

// The list should hold only the points to visit; PathTween puts the starting position in front of
// them itself.
TweenPtr Path(Transform* t, std::vector<Vector3> waypoints, float duration) {
    Checked(t, "Path");
    auto p =
        std::make_shared<PathTween>([t] { return t->position(); }, [t](Vector3 v) { t->set_position(v); },
                                    std::move(waypoints), duration);
    p->SetTarget(t);
    return Register(p);
}
TweenPtr LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration) {
    Checked(t, "LocalPath");
    auto p = std::make_shared<PathTween>([t] { return t->localPosition(); },
                                         [t](Vector3 v) { t->set_localPosition(v); }, std::move(waypoints),
                                         duration);
    p->SetTarget(t);
    return Register(p);
}

// The sequence is registered while still empty, and is returned with its own type so that the
// caller can go on to fill it.
std::shared_ptr<Sequence> NewSequence() {
    auto s = std::make_shared<Sequence>();
    TweenManager::Current().Add(s);
    return s;
}

// Both kill functions reach only the manager that is current at the time of the call.
int KillById(const std::string& id, bool complete) { return TweenManager::Current().KillById(id, complete); }
int KillTarget(const Object* target, bool complete) {
    return TweenManager::Current().KillTarget(target, complete);
}

}  // namespace Engine::Tweens
