#pragma once
// Small extension operations of the UI: tweens of a rect's corner offsets (their target is the
// rect, so they die with it and can be killed by target), single-coordinate setters of anchored
// positions and of transform positions, the animator keys by name, and the particle-system hook
// that nothing needs.

#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Pigmo::Enums {

enum class AnimationKey { None = 0, IsShowed = 1, Clicking = 2 };

}  // namespace Pigmo::Enums

namespace Pigmo::Helpers {

class AnimationsHelper {
public:
    // The member's name: "None", "IsShowed", "Clicking".
    static std::string GetKey(Enums::AnimationKey key);
    static std::string IsShowedKey() { return GetKey(Enums::AnimationKey::IsShowed); }
};

}  // namespace Pigmo::Helpers

namespace Pigmo::Extensions {

class TweenUIExt {
public:
    // From the current upper-right (Max) or lower-left (Min) offset to `endValue` over `duration`;
    // with snapping the values are whole numbers.
    static Engine::TweenPtr DOOffsetMax(Engine::UI::RectTransform* target, Engine::Vector2 endValue,
                                        float duration, bool snapping = false);
    static Engine::TweenPtr DOOffsetMin(Engine::UI::RectTransform* target, Engine::Vector2 endValue,
                                        float duration, bool snapping = false);
};

class RectTransformExtension {
public:
    static void SetAnchoredPosX(Engine::UI::RectTransform* rect, float x);
    static void SetAnchoredPosY(Engine::UI::RectTransform* rect, float y);
};

class TransformExtension {
public:
    static void SetPosX(Engine::Transform* t, float x);
    static void SetPosY(Engine::Transform* t, float y);
    static void SetPosZ(Engine::Transform* t, float z);
    static void SetLocalPosX(Engine::Transform* t, float x);
    static void SetLocalPosY(Engine::Transform* t, float y);
    static void SetLocalPosZ(Engine::Transform* t, float z);
};

class ParticleSystemExtension {
public:
    // Nothing to set up here; kept as the hook scenes may call.
    template <class T>
    static void SetParticleSystem(T*) {}
};

}  // namespace Pigmo::Extensions
