/*
 * Stateless UI helpers: text for an animation key, tweens of a rect's two corner offsets, and
 * setters that change one coordinate and leave the others as they were. The tweens reach the rect
 * through a getter and a setter and are handed back to the caller. The setters change a copy of
 * the position and write the whole of it back. Pointers are dereferenced without a check, so a
 * target must not be null.
 */
#include "shell/ui/extensions/UiExtensions.h"

#include "engine/tween/Tweens.h"

namespace Pigmo::Helpers {

std::string AnimationsHelper::GetKey(Enums::AnimationKey key) {
    switch (key) {
        case Enums::AnimationKey::None:
            return "None";
        case Enums::AnimationKey::IsShowed:
            return "IsShowed";
        case Enums::AnimationKey::Clicking:
            return "Clicking";
    }
    // A value outside the named members becomes its number as text: 7 gives "7".
    return std::to_string(int(key));
}

}  // namespace Pigmo::Helpers

namespace Pigmo::Extensions {

using Engine::Vector2;
using Engine::UI::RectTransform;

Engine::TweenPtr TweenUIExt::DOOffsetMax(RectTransform* target, Vector2 endValue, float duration,
                                         bool snapping) {
    // Both lambdas hold the bare pointer, so the tween must not outlive the rect; SetTarget is
    // what links the two.
    return Engine::Tweens::To([target] { return target->offsetMax(); },
                              [target](Vector2 v) { target->set_offsetMax(v); }, endValue, duration)
        ->SetTarget(target)
        ->SetSnapping(snapping);
}

Engine::TweenPtr TweenUIExt::DOOffsetMin(RectTransform* target, Vector2 endValue, float duration,
                                         bool snapping) {
    return Engine::Tweens::To([target] { return target->offsetMin(); },
                              [target](Vector2 v) { target->set_offsetMin(v); }, endValue, duration)
        ->SetTarget(target)
        ->SetSnapping(snapping);
}

void RectTransformExtension::SetAnchoredPosX(RectTransform* rect, float x) {
    auto p = rect->anchoredPosition();
    p.x = x;
    // p is a copy, so the rect does not move until it is written back.
    rect->set_anchoredPosition(p);
}

void RectTransformExtension::SetAnchoredPosY(RectTransform* rect, float y) {
    auto p = rect->anchoredPosition();
    p.y = y;
    rect->set_anchoredPosition(p);
}

namespace {
// Axis 0 picks x, 1 picks y and any other value z.
template <int Axis>
void SetWorld(Engine::Transform* t, float v) {
    auto p = t->position();
    (Axis == 0 ? p.x : Axis == 1 ? p.y : p.z) = v;
    t->set_position(p);
}
template <int Axis>
void SetLocal(Engine::Transform* t, float v) {
    auto p = t->localPosition();
    (Axis == 0 ? p.x : Axis == 1 ? p.y : p.z) = v;
    t->set_localPosition(p);
}
}  // namespace

void TransformExtension::SetPosX(Engine::Transform* t, float x) { SetWorld<0>(t, x); }
void TransformExtension::SetPosY(Engine::Transform* t, float y) { SetWorld<1>(t, y); }
void TransformExtension::SetPosZ(Engine::Transform* t, float z) { SetWorld<2>(t, z); }
void TransformExtension::SetLocalPosX(Engine::Transform* t, float x) { SetLocal<0>(t, x); }
void TransformExtension::SetLocalPosY(Engine::Transform* t, float y) { SetLocal<1>(t, y); }
void TransformExtension::SetLocalPosZ(Engine::Transform* t, float z) { SetLocal<2>(t, z); }

}  // namespace Pigmo::Extensions
