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
// AddPhaseHook. There is one current app; tests make one per case.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/di/DiContainer.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/MainThreadContext.h"

namespace Engine {

class AssetSystem;

enum class FramePhase { Time, FixedSteps, Input, Start, Update, Tweens, Routines, Posted, Animators, LateUpdate, Render, EndOfFrame };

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

    EventConnection AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(FramePhase phase, EventConnection c);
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
    void Phase(FramePhase p);
    void RunFixedSteps();
    void RunStarts();
    void RunUpdates(int which);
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

    Event<> _hooks[12];
    Event<> _fixedHooks;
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
