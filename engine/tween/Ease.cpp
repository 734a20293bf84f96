/*
 * Turns linear progress into eased progress with closed-form curves that hold no state. The input
 * is clamped first, so each formula can assume 0..1, and the in-out forms join two half-length
 * curves at 0.5. Names are resolved separately through a fixed table.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {
// Four parabolas of equal steepness, each shifted to the middle of its own segment: 1.5/d lies
// halfway between 1/d and 2/d. The added constants make neighbours meet at 1; at t = 2/d the
// second gives 0.25 + 0.75 and the third 0.0625 + 0.9375.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, float t, float s) {
    t = Mathf::Clamp01(t);
    const float pi = Mathf::PI;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(pi * t) - 1);
        case Ease::InBack:
            // With s = 1.70158, t = 0.5 gives about -0.088: the curve dips below 0 before it
            // rises.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            float k = s * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((k + 1) * u - k));
            // Shifts the second half to -1..0; at t = 0.5 it yields 0.5, where the first half
            // ends.
            u -= 2;
            return 0.5f * (u * u * ((k + 1) * u + k) + 2);
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a full bounce at double speed and half height; t = 0.25 gives (1 -
            // 0.765625) * 0.5, about 0.117.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : OutBounce(2 * t - 1) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then runs linear.
    return t;
}

bool TryParseEase(std::string_view name, Ease& out) {
    static constexpr std::pair<std::string_view, Ease> names[] = {
        {"Linear", Ease::Linear},           {"InQuad", Ease::InQuad},     {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},   {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic},   {"InSine", Ease::InSine},     {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},     {"InBack", Ease::InBack},     {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},     {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    };
    // The match is exact and case-sensitive, and out stays untouched when nothing matches. A new
    // curve needs an entry here as well as a case above.
    for (auto& [n, e] : names)
        if (n == name) {
            out = e;
            return true;
        }
    return false;
}

}  // namespace Engine
