/*
 * Evaluates keyframe curves and keeps the registry that turns a property name into a function
 * setting that property on a game object. The registry is built on first use with the transform
 * axes and the active flag, and the first Register or Find call adds the component properties. All
 * names share one map, so registering a name again replaces its setter.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace Detail {
void RegisterComponentProperties();
}

// Needs the keys sorted by time. With keys (0, 10) and (2, 20), time 0.5 gives 10 + 10 * 0.5 / 2 =
// 12.5.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // For a time strictly between the first and last key, the search stops at a key after the
    // first and before the end, so both neighbours exist.
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
}

namespace {

using Map = std::unordered_map<std::string, AnimatedProperties::Setter>;

// Builds the setter for one axis: it reads the whole vector, changes one component and writes the
// vector back, so the other two axes keep their values.
template <class Get, class Set>
AnimatedProperties::Setter Channel(Get get, Set set, int axis) {
    return [get, set, axis](GameObject& g, float v) {
        Transform* t = g.transform();
        auto vec = (t->*get)();
        float& slot = axis == 0 ? vec.x : axis == 1 ? vec.y : vec.z;
        // A curve holding still is no move: the screen stays idle.
        if (slot == v) return true;
        slot = v;
        (t->*set)(vec);
        return true;
    };
}

Map& Registry() {
    static Map map = [] {
        Map m;
        const char* axes[] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i) {
            std::string a = axes[i];
            m["localPosition." + a] = Channel(&Transform::localPosition, &Transform::set_localPosition, i);
            m["localScale." + a] = Channel(&Transform::localScale, &Transform::set_localScale, i);
            m["localEulerAngles." + a] =
                Channel(&Transform::localEulerAngles, &Transform::set_localEulerAngles, i);
        }
        m["active"] = [](GameObject& g, float v) {
            // A curve yields a float, so 0.5 and above counts as on; SetActive is called only when
            // that changes the state.
            bool on = v >= 0.5f;
            if (g.activeSelf() != on) g.SetActive(on);
            return true;
        };
        return m;
    }();
    return map;
}

// The render and interface components' properties (engine/ui), registered first so that a
// module registering one of those names later replaces it.
void EnsureComponentProperties() {
    static bool done = false;
    if (done) return;
    // Set before the call: if the registration goes through Register, it comes back here and would
    // otherwise recurse without end.
    done = true;
    Detail::RegisterComponentProperties();
}

}  // namespace

void AnimatedProperties::Register(const std::string& name, Setter setter) {
    EnsureComponentProperties();
    Registry()[name] = std::move(setter);
}

const AnimatedProperties::Setter* AnimatedProperties::Find(const std::string& name) {
    EnsureComponentProperties();
    auto& m = Registry();
    auto it = m.find(name);
    // The pointer survives later registrations, because an unordered_map does not move its
    // elements when it grows; registering the same name changes the function behind it.
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace Engine
