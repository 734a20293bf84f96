#pragma once
// The tween runner of the current app: holds every top-level tween and advances them in the
// frame's Tweens phase, in creation order (tweens made during a step start at the next one).
// It lives on a hidden object "Tweens" that survives scene loads and ends with the app; tweens
// still running then are dropped without callbacks.

#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

class App;

class TweenManager {
public:
    // The runner of App::Current(), made on first use.
    static TweenManager& Current();

    void Add(TweenPtr tween);
    // Kills every tween filed under `id`; an empty id kills nothing. Returns how many.
    int KillById(const std::string& id, bool complete = false);
    // Kills every tween whose target is `target`.
    int KillTarget(const Object* target, bool complete = false);
    void PauseById(const std::string& id);
    void PlayById(const std::string& id);
    std::vector<TweenPtr> TweensById(const std::string& id) const;
    // Active top-level tweens (playing or paused).
    size_t Count() const;

    void Step(float scaledDt, float unscaledDt);
    // Drops every tween without callbacks.
    void Clear() { _tweens.clear(); }

private:
    std::vector<TweenPtr> _tweens;
    bool _stepping = false;
};

}  // namespace Engine
