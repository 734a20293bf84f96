#pragma once
// Animation clips: float curves on named properties of the animated object or of a descendant
// (found by a child path, "" for the object itself), plus events that call named handlers.
// Properties are looked up by name in a registry; the transform and activity ones are built in
// ("localPosition.x", "localScale.y", "localEulerAngles.z", "active", ...); engine/ui registers
// "color.r/g/b/a", "alpha" and "anchoredPosition.x/y"; other modules may register more.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

struct Keyframe {
    float time = 0;
    float value = 0;
};

// Piecewise linear; held flat before the first and after the last key.
struct AnimationCurve {
    std::vector<Keyframe> keys;
    float Evaluate(float time) const;
    bool Empty() const { return keys.empty(); }
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimationCurveBinding {
    std::string path;      // child path from the animated object; "" is the object
    std::string property;  // a registered property name
    AnimationCurve curve;
};

class AnimationClip {
public:
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;
    std::vector<AnimationEvent> events;  // sorted by time when played
};
using AnimationClipPtr = std::shared_ptr<AnimationClip>;

// Named float properties that clips can drive. The setter returns false when the object lacks
// what the property needs (the animator then logs it once).
class AnimatedProperties {
public:
    using Setter = std::function<bool(GameObject&, float)>;
    static void Register(const std::string& name, Setter setter);
    static const Setter* Find(const std::string& name);
};

}  // namespace Engine
