#pragma once
// Frame time of the current app, read the way game code reads it.

#include <cmath>

#include "engine/app/App.h"

namespace Engine::Time {

inline float deltaTime() { return App::Current().time().deltaTime; }
inline float unscaledDeltaTime() { return App::Current().time().unscaledDeltaTime; }
inline float timeScale() { return App::Current().time().timeScale; }
// Negative scales stop time; NaN and infinity are ignored (the scale stays as it was).
inline void set_timeScale(float s) {
    if (std::isfinite(s)) App::Current().time().timeScale = s < 0 ? 0 : s;
}
inline float fixedDeltaTime() { return App::Current().time().fixedDeltaTime; }
inline uint64_t frameCount() { return App::Current().time().frameCount; }
inline float time() { return float(App::Current().time().time); }
inline float unscaledTime() { return float(App::Current().time().unscaledTime); }
inline float realtimeSinceStartup() { return float(App::Current().time().unscaledTime); }

}  // namespace Engine::Time
