#pragma once
// The app: owns the scenes, the main-thread context and the app-wide DI container, and runs one
// frame with RunFrame(dt) in a fixed phase order:
//   1 Time (frame count, scaled and unscaled delta)   2 FixedSteps (FixedUpdate, then 2D physics)
//   3 Input                                           4 Start of components enabled since the last frame
//   5 Update (creation order)                         6 Tweens
//   7 Routines (iterator routines)                    8 Posted work of the main context
//   9 Animators                                       10 LateUpdate
//   11 Render                                         12 EndOfFrame (end-of-frame waits, then destroys)
// Engine systems (tweens, animators, input, physics, rendering) plug into their phase with
// AddPhaseHook; inside a phase hooks run by their HookOrder, then in subscription order. A hook
// or component that throws is reported and the frame goes on; whatever way a frame ends, the
// next one can run. Per-app engine systems live in the app (System<T>), made on first use and
// destroyed in reverse order of creation, so nothing carries over from one app to the next.
// There is one current app; tests make one per case.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/di/DiContainer.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/MainThreadContext.h"

namespace Engine {

class App;
class AssetSystem;

enum class FramePhase {
    Time,
    FixedSteps,
    Input,
    Start,
    Update,
    Tweens,
    Routines,
    Posted,
    Animators,
    LateUpdate,
    Render,
    EndOfFrame
};
inline constexpr size_t FramePhaseCount = size_t(FramePhase::EndOfFrame) + 1;

// Where an engine system's hook runs inside its phase; game hooks take Default. Lower runs first.
namespace HookOrder {
inline constexpr int Assets = -300;       // Time: asset ticks before the audio clock
inline constexpr int Audio = -200;        // Time
inline constexpr int InputQueue = -300;   // Input: touches and keys reach Input first
inline constexpr int EventSystem = -200;  // Input: pointer events read what Input gathered
inline constexpr int Default = 0;
}  // namespace HookOrder

// A phase hook that is removed when this goes. Move-only; empty when default-constructed.
class [[nodiscard]] ScopedPhaseHook {
public:
    ScopedPhaseHook() = default;
    ScopedPhaseHook(App& app, FramePhase phase, EventConnection connection);
    ScopedPhaseHook(ScopedPhaseHook&& o) noexcept { *this = std::move(o); }
    ScopedPhaseHook& operator=(ScopedPhaseHook&& o) noexcept;
    ~ScopedPhaseHook() { Reset(); }
    void Reset();
    explicit operator bool() const { return bool(_connection); }

private:
    std::weak_ptr<void> _appAlive;
    App* _app = nullptr;
    FramePhase _phase = FramePhase::Time;
    EventConnection _connection;
};

struct TimeState {
    uint64_t frameCount = 0;
    float deltaTime = 0;          // scaled; inside a fixed step, the fixed step
    float unscaledDeltaTime = 0;  // inside a fixed step, the fixed step
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0;          // scaled time since start
    double unscaledTime = 0;  // real time since start
    double fixedTime = 0;
    bool inFixedStep = false;
};

class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App& Current();
    static App* TryCurrent();

    // Runs one frame with `unscaledDt` seconds of real time.
    void RunFrame(float unscaledDt);
    // Runs frames until `frames` ran or `stop` returns true (after a frame).
    void RunFrames(int frames, float dt, const std::function<bool()>& stop = {});

    TimeState& time() { return _time; }
    DiContainer& container() { return _container; }
    const std::shared_ptr<MainThreadContext>& mainContext() const { return _mainContext; }

    // Scenes. LoadScene replaces the open scenes (the persistent one stays); inside a frame it
    // happens at the end of the frame, outside one at once.
    void LoadScene(const std::string& address);
    void LoadScene(const std::string& address, const SceneBuilder& builder);
    Scene& activeScene();
    Scene& persistentScene() { return *_persistent; }
    std::vector<Scene*> openScenes() const;
    Event<Scene&> sceneLoaded;
    Event<Scene&> sceneUnloaded;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : openScenes())
            if (T* p = s->FindObjectOfType<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : openScenes())
            for (auto* root : s->rootObjects())
                for (auto* p : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(p);
        return out;
    }
    GameObject* FindWithTag(const std::string& tag) const;

    // The app's asset system (engine/assets), made on first use.
    AssetSystem& assets();

    // Builds a template's subtree under `parent`, injects it and wakes it.
    GameObject* Instantiate(const Template& templ, Transform* parent = nullptr);

    // While a build scope is open, new components wait; closing the outermost one injects every
    // waiting component (in creation order) from its scene's container, then wakes the active ones.
    class BuildScope {
    public:
        explicit BuildScope(App& app, Scene* scene = nullptr);
        ~BuildScope() noexcept(false);
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        App& _app;
        Scene* _previous;
    };
    bool building() const { return _buildDepth > 0; }
    Scene& creationScene();

    EventConnection AddPhaseHook(FramePhase phase, std::function<void()> hook,
                                 int order = HookOrder::Default);
    void RemovePhaseHook(FramePhase phase, EventConnection c);
    // The same, removed when the returned object goes (also after the app is gone).
    ScopedPhaseHook AddScopedPhaseHook(FramePhase phase, std::function<void()> hook,
                                       int order = HookOrder::Default);

    // The app's instance of an engine system, made with `create()` (or T(App&)) on first use.
    // Systems are destroyed in reverse order of creation when the app ends, after its scenes.
    template <class T, class Create>
    std::shared_ptr<T> System(Create&& create) {
        for (auto& [type, p] : _systems)
            if (type == std::type_index(typeid(T))) return std::static_pointer_cast<T>(p);
        std::shared_ptr<T> made = create();
        _systems.emplace_back(std::type_index(typeid(T)), made);
        return made;
    }
    template <class T>
    std::shared_ptr<T> System() {
        return System<T>([this] { return std::make_shared<T>(*this); });
    }
    template <class T>
    std::shared_ptr<T> FindSystem() const {
        for (auto& [type, p] : _systems)
            if (type == std::type_index(typeid(T))) return std::static_pointer_cast<T>(p);
        return nullptr;
    }
    // Hooks run inside each fixed step after FixedUpdate (2D physics and triggers).
    EventConnection AddFixedStepHook(std::function<void()> hook);
    // Observes each phase as it begins (tests record the frame order with it).
    std::function<void(FramePhase)> phaseObserver;

    bool inFrame() const { return _inFrame; }
    FramePhase currentPhase() const { return _phase; }

    // Iterator routines, normally started through Component::StartCoroutine.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(const Component* owner);
    size_t routineCount() const { return _routines.size(); }

    // Lifecycle plumbing used by GameObject and Component.
    void RegisterComponent(Component* c);
    void RequestDestroy(Object* object);
    void DestroyNow(Object* object);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void MoveToPersistent(GameObject* object);

private:
    friend class ScopedPhaseHook;
    void Phase(FramePhase p);
    void RunFixedSteps();
    void RunStarts();
    enum class UpdateKind { Update, LateUpdate, FixedUpdate };
    void RunUpdates(UpdateKind kind);
    void RaiseHooks(FramePhase phase);
    void RunFramePhases();
    void StepRoutines(bool endOfFrame);
    void ProcessDestroys();
    void DestroyTree(GameObject* g);
    void DestroyComponentNow(Component* c);
    void DoLoadScene(const std::string& address, const SceneBuilder& builder);
    void CloseBuildScope();
    void CompactComponents();

    TimeState _time;
    std::shared_ptr<MainThreadContext> _mainContext;
    std::shared_ptr<SynchronizationContext> _previousContext;
    DiContainer _container;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _buildScene = nullptr;
    int _buildDepth = 0;
    std::vector<Ref<Component>> _waitingForBuild;

    std::vector<Component*> _components;  // those that update, in creation order; null after destruction
    bool _componentsDirty = false;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Object*> _destroyQueue;

    struct RunningRoutine {
        uint64_t id;
        Ref<Component> owner;
        std::unique_ptr<Routine> routine;
    };
    std::vector<RunningRoutine> _routines;
    uint64_t _nextRoutineId = 1;

    struct PhaseHook {
        uint64_t id;
        int order;
        std::function<void()> hook;
    };
    using HookList = std::vector<PhaseHook>;
    // Copy-on-write, sorted by order then id: a raise walks a snapshot and allocates nothing.
    std::array<std::shared_ptr<const HookList>, FramePhaseCount> _hooks;
    uint64_t _nextHookId = 0;
    std::shared_ptr<const HookList> _fixedHooks;
    EventConnection AddHook(std::shared_ptr<const HookList>& slot, std::function<void()> hook, int order);
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _systems;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);  // ScopedPhaseHook's weak view of the app
    struct PendingLoad {
        std::string address;
        SceneBuilder builder;
    };
    std::vector<PendingLoad> _pendingLoads;
    bool _inFrame = false;
    FramePhase _phase = FramePhase::Time;
    double _fixedAccumulator = 0;
    App* _previousApp = nullptr;
    std::unique_ptr<AssetSystem> _assets;
};

}  // namespace Engine
