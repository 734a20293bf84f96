/*
 * Keeps the running tweens of an app and steps them from a frame-phase hook. The manager lives
 * inside a component on a persistent object, found through a per-app system entry and created on
 * first use. Operations by id or target work on copied handles, because the callbacks they trigger
 * may change the list; finished and nested tweens leave it at the end of a step.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <memory>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

class TweenRunner final : public Component {
public:
    explicit TweenRunner(App& app) : _app(&app) {
        // The hook captures this, so it must be removed before the component goes away.
        _hook = app.AddPhaseHook(FramePhase::Tweens, [this] {
            auto& t = _app->time();
            manager.Step(t.deltaTime, t.unscaledDeltaTime);
        });
    }
    ~TweenRunner() override {
        // The stored pointer is only compared until it proves to be the current app, and is
        // followed only then.
        if (App::TryCurrent() == _app) _app->RemovePhaseHook(FramePhase::Tweens, _hook);
        manager.Clear();
    }
    App* app() const { return _app; }
    TweenManager manager;

private:
    App* _app;
    EventConnection _hook;
};

struct TweenRunnerRef {
    Ref<TweenRunner> runner;
};

}  // namespace

TweenManager& TweenManager::Current() {
    App& app = App::Current();
    auto& ref = app.System<TweenRunnerRef>([] { return std::make_shared<TweenRunnerRef>(); })->runner;
    // The reference is empty before first use; whenever it yields no runner, a new holder is
    // built.
    if (TweenRunner* r = ref.get()) return r->manager;
    GameObject* holder = GameObject::Create("Tweens");
    DontDestroyOnLoad(holder);
    ref = holder->AddComponent<TweenRunner>(app);
    return ref->manager;
}

void TweenManager::Add(TweenPtr tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

int TweenManager::KillById(const std::string& id, bool complete) {
    if (id.empty()) return 0;
    int n = 0;
    // Iterates over a copy, since a kill callback may add tweens. The result counts the tweens
    // found, even one that an earlier callback in this loop had already killed.
    for (auto& t : TweensById(id)) {
        t->Kill(complete);
        ++n;
    }
    return n;
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    // Collected first for the same reason: killing while walking _tweens could invalidate the
    // iteration.
    std::vector<TweenPtr> found;
    for (auto& t : _tweens)
        if (t->IsActive() && !t->IsNested() && t->target() == target) found.push_back(t);
    for (auto& t : found) t->Kill(complete);
    return int(found.size());
}

void TweenManager::PauseById(const std::string& id) {
    for (auto& t : TweensById(id)) t->Pause();
}
void TweenManager::PlayById(const std::string& id) {
    for (auto& t : TweensById(id)) t->Play();
}

std::vector<TweenPtr> TweenManager::TweensById(const std::string& id) const {
    std::vector<TweenPtr> out;
    if (id.empty()) return out;
    // Nested tweens are passed over, so they are reached only through their sequence.
    for (auto& t : _tweens)
        if (t->IsActive() && !t->IsNested() && t->id() == id) out.push_back(t);
    return out;
}

size_t TweenManager::Count() const {
    return size_t(std::count_if(_tweens.begin(), _tweens.end(),
                                [](const TweenPtr& t) { return t->IsActive() && !t->IsNested(); }));
}

void TweenManager::Step(float scaledDt, float unscaledDt) {
    // A step requested from inside a callback is ignored; its erase would shift the indices of the
    // outer loop.
    if (_stepping) return;
    _stepping = true;
    // Fixed at entry, so tweens added by callbacks wait for the next step.
    const size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = _tweens[i];  // a callback may add tweens and move the vector
        if (!t->IsActive() || t->IsNested()) continue;
        try {
            t->Advance(t->unscaledTime() ? unscaledDt : scaledDt);
        } catch (...) {
            // A getter or setter that throws stops its own tween only.
            Log::ReportUnhandled(std::current_exception(), t->target());
            // Without this the tween would stay listed and could throw again each frame.
            t->Kill(false);
        }
    }
    // Removal waits until the walk is over. A nested tween leaves because its sequence holds it,
    // while a completed one without auto-kill is still active and stays.
    std::erase_if(_tweens, [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); });
    _stepping = false;
}

}  // namespace Engine
