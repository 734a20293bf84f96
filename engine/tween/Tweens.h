#pragma once
// Making tweens. Each function makes a tween, hands it to the current app's runner and returns
// it playing; it starts at the next Tweens phase. Tweens of a transform or component take it as
// their target, so they die with it. The component forms accept any type with the accessors they
// use (color()/set_color(), alpha()/set_alpha(), anchoredPosition()/set_anchoredPosition()).

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace Engine {

class Transform;

namespace Tweens {

template <class T>
TweenPtr Register(std::shared_ptr<T> tween) {
    TweenManager::Current().Add(tween);
    return tween;
}

// Any value through a getter and a setter.
TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
TweenPtr To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
TweenPtr To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
TweenPtr To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

// Transforms: world and local position (whole or one axis), scale, rotation in Euler degrees
// (each axis the short way round).
TweenPtr Move(Transform* t, Vector3 end, float duration, bool snapping = false);
TweenPtr MoveX(Transform* t, float end, float duration, bool snapping = false);
TweenPtr MoveY(Transform* t, float end, float duration, bool snapping = false);
TweenPtr MoveZ(Transform* t, float end, float duration, bool snapping = false);
TweenPtr LocalMove(Transform* t, Vector3 end, float duration, bool snapping = false);
TweenPtr LocalMoveX(Transform* t, float end, float duration, bool snapping = false);
TweenPtr LocalMoveY(Transform* t, float end, float duration, bool snapping = false);
TweenPtr LocalMoveZ(Transform* t, float end, float duration, bool snapping = false);
TweenPtr Scale(Transform* t, Vector3 end, float duration);
TweenPtr Scale(Transform* t, float end, float duration);
TweenPtr Rotate(Transform* t, Vector3 endEuler, float duration);
TweenPtr LocalRotate(Transform* t, Vector3 endEuler, float duration);
TweenPtr PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1,
                       bool snapping = false);
TweenPtr PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Straight segments through `waypoints` from the position at the first step, paced by length.
TweenPtr Path(Transform* t, std::vector<Vector3> waypoints, float duration);
TweenPtr LocalPath(Transform* t, std::vector<Vector3> waypoints, float duration);

std::shared_ptr<Sequence> NewSequence();

int KillById(const std::string& id, bool complete = false);
int KillTarget(const Object* target, bool complete = false);

template <class G>
concept HasColor = requires(G g, Color c) {
    { g.color() } -> std::convertible_to<Color>;
    g.set_color(c);
};
template <class G>
concept HasAlpha = requires(G g, float a) {
    { g.alpha() } -> std::convertible_to<float>;
    g.set_alpha(a);
};
template <class R>
concept HasAnchoredPosition = requires(R r, Vector2 v) {
    { r.anchoredPosition() } -> std::convertible_to<Vector2>;
    r.set_anchoredPosition(v);
};

// Sprites, images and texts: color, and alpha alone.
template <HasColor G>
TweenPtr ToColor(G* g, Color end, float duration) {
    return To([g] { return Color(g->color()); }, [g](Color c) { g->set_color(c); }, end, duration)
        ->SetTarget(g);
}
template <HasColor G>
TweenPtr Fade(G* g, float alpha, float duration) {
    return To([g] { return Color(g->color()).a; },
              [g](float a) {
                  Color c = g->color();
                  c.a = a;
                  g->set_color(c);
              },
              alpha, duration)
        ->SetTarget(g);
}
// Canvas groups.
template <HasAlpha G>
requires(!HasColor<G>) TweenPtr Fade(G* g, float alpha, float duration) {
    return To([g] { return float(g->alpha()); }, [g](float a) { g->set_alpha(a); }, alpha, duration)
        ->SetTarget(g);
}
// Rect transforms: anchored position, whole or one axis.
template <HasAnchoredPosition R>
TweenPtr AnchorPos(R* r, Vector2 end, float duration, bool snapping = false) {
    return To([r] { return Vector2(r->anchoredPosition()); }, [r](Vector2 v) { r->set_anchoredPosition(v); },
              end, duration)
        ->SetTarget(r)
        ->SetSnapping(snapping);
}
template <HasAnchoredPosition R>
TweenPtr AnchorPosX(R* r, float end, float duration, bool snapping = false) {
    return To([r] { return Vector2(r->anchoredPosition()).x; },
              [r](float x) {
                  Vector2 v = r->anchoredPosition();
                  v.x = x;
                  r->set_anchoredPosition(v);
              },
              end, duration)
        ->SetTarget(r)
        ->SetSnapping(snapping);
}
template <HasAnchoredPosition R>
TweenPtr AnchorPosY(R* r, float end, float duration, bool snapping = false) {
    return To([r] { return Vector2(r->anchoredPosition()).y; },
              [r](float y) {
                  Vector2 v = r->anchoredPosition();
                  v.y = y;
                  r->set_anchoredPosition(v);
              },
              end, duration)
        ->SetTarget(r)
        ->SetSnapping(snapping);
}

}  // namespace Tweens
}  // namespace Engine
