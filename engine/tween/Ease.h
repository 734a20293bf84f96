#pragma once
// Easing curves: map a progress 0..1 to an eased progress. Back curves overshoot (1.70158 by
// default); bounce curves stay within 0..1. Every curve gives 0 at 0 and 1 at 1.
// The default ease of a value tween is OutQuad; sequences and punches run linear.

#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress of `t` (clamped to 0..1).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

// Ease by its name ("OutBack"); false for an unknown name.
bool TryParseEase(std::string_view name, Ease& out);

}  // namespace Engine
