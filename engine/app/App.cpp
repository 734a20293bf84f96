/*
 * Runs the frame loop and moves components through their life inside it. A component is
 * registered, injected if a build scope was open, woken by Activate, queued for Start and only
 * then reached by the update passes. Requested destroys wait for the end of the frame, and scene
 * loads asked for inside a frame wait until it is over. Callbacks can create, destroy or unhook
 * things while a loop is running, so the loops walk snapshots or a count fixed beforehand, and
 * destroyed components leave null slots that are compacted between frames.
 */
#include "engine/app/App.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
App* g_current = nullptr;
}  // namespace

App::App() : _mainContext(std::make_shared<MainThreadContext>()) {
    // The app and context displaced here are put back by the destructor, so nested apps must end
    // in reverse order of creation. The new app becomes current before its persistent scene is
    // built.
    _previousApp = g_current;
    g_current = this;
    _previousContext = SynchronizationContext::Current();
    SynchronizationContext::SetCurrent(_mainContext);
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad", &_container);
}

App::~App() {
    // Tear down like an unload: every object gets OnDisable and OnDestroy.
    for (auto& s : _scenes) {
        // Destroying a root changes the scene's root list, so the walk uses a copy.
        auto roots = s->rootObjects();
        for (auto* r : roots)
            if (r->IsAlive()) DestroyNow(r);
    }
    auto roots = _persistent->rootObjects();
    for (auto* r : roots)
        if (r->IsAlive()) DestroyNow(r);
    _assets.reset();  // after the scenes, whose teardown may still release assets
    _routines.clear();
    // Leftover posted work runs while the scenes and engine systems still exist; whatever is still
    // queued afterwards is dropped.
    _mainContext->Drain();
    _mainContext->Clear();
    _scenes.clear();
    _persistent.reset();
    // Engine systems go after the scenes that use them, the last made first, while this app is
    // still the current one.
    while (!_systems.empty()) {
        // The entry leaves the list before the system is released, so a system whose destructor
        // looks up others never finds itself half destroyed.
        auto last = std::move(_systems.back().second);
        _systems.pop_back();
        last.reset();
    }
    // Drops work that the systems posted while they were being destroyed.
    _mainContext->Clear();
    SynchronizationContext::SetCurrent(_previousContext);
    g_current = _previousApp;
}

App& App::Current() {
    if (!g_current) throw std::logic_error("Engine::App: no app exists on this thread");
    return *g_current;
}
App* App::TryCurrent() { return g_current; }

void App::Phase(FramePhase p) {
    // Set before the observer runs, so currentPhase already gives the new phase there.
    _phase = p;
    if (phaseObserver) phaseObserver(p);
}

void App::RunFrame(float unscaledDt) {
    if (_inFrame) throw std::logic_error("App.RunFrame: already inside a frame");
    if (!(unscaledDt >= 0)) unscaledDt = 0;  // NaN and negatives
    _inFrame = true;
    try {
        _time.frameCount++;
        _time.unscaledDeltaTime = unscaledDt;
        // The scale is a public field: one that is NaN, infinite or negative holds time still.
        if (!(std::isfinite(_time.timeScale) && _time.timeScale >= 0)) _time.timeScale = 0;
        // With unscaledDt 0.5 and timeScale 0.5, deltaTime is 0.25 and time grows by 0.25, while
        // unscaledTime grows by the full 0.5.
        _time.deltaTime = unscaledDt * _time.timeScale;
        _time.time += _time.deltaTime;
        _time.unscaledTime += unscaledDt;
        RunFramePhases();
    } catch (...) {
        // Hooks and components are guarded; what still escapes (the phase observer, an engine
        // fault) ends this frame, and the next one starts clean.
        _inFrame = false;
        _time.inFixedStep = false;
        _phase = FramePhase::EndOfFrame;
        throw;
    }
    _inFrame = false;
    // _inFrame is already false here, so a LoadScene called during one of these loads acts at once
    // instead of queueing. Two loads queued in one frame both run, in order, and the second
    // replaces the scene of the first.
    auto loads = std::move(_pendingLoads);
    _pendingLoads.clear();
    for (auto& l : loads) DoLoadScene(l.address, l.builder);
    // Comes after the loads so that the slots emptied by their unloading are reclaimed too.
    CompactComponents();
}

void App::RunFramePhases() {
    Phase(FramePhase::Time);
    RaiseHooks(FramePhase::Time);

    Phase(FramePhase::FixedSteps);
    // No RaiseHooks follows, unlike the other phases: RunFixedSteps raises these hooks once per
    // step, so a frame without a step raises none.
    RunFixedSteps();

    Phase(FramePhase::Input);
    RaiseHooks(FramePhase::Input);

    Phase(FramePhase::Start);
    RunStarts();
    RaiseHooks(FramePhase::Start);

    Phase(FramePhase::Update);
    RunUpdates(UpdateKind::Update);
    RaiseHooks(FramePhase::Update);

    Phase(FramePhase::Tweens);
    RaiseHooks(FramePhase::Tweens);

    Phase(FramePhase::Routines);
    StepRoutines(false);
    RaiseHooks(FramePhase::Routines);

    Phase(FramePhase::Posted);
    _mainContext->Drain();
    RaiseHooks(FramePhase::Posted);

    Phase(FramePhase::Animators);
    RaiseHooks(FramePhase::Animators);

    Phase(FramePhase::LateUpdate);
    RunUpdates(UpdateKind::LateUpdate);
    RaiseHooks(FramePhase::LateUpdate);

    Phase(FramePhase::Render);
    RaiseHooks(FramePhase::Render);

    Phase(FramePhase::EndOfFrame);
    StepRoutines(true);
    RaiseHooks(FramePhase::EndOfFrame);
    // Requested destroys come last, after the phases that may still be using those objects.
    ProcessDestroys();
}

void App::RaiseHooks(FramePhase phase) {
    auto snapshot = _hooks[size_t(phase)];  // a hook may add or remove hooks: that counts next time
    if (!snapshot) return;
    for (auto& h : *snapshot) Log::Guarded(nullptr, h.hook);
}

void App::RunFrames(int frames, float dt, const std::function<bool()>& stop) {
    for (int i = 0; i < frames; ++i) {
        // The frame runs before stop is asked, so with a positive count at least one frame runs
        // even if stop would be true from the outset.
        RunFrame(dt);
        if (stop && stop()) break;
    }
}

void App::RunFixedSteps() {
    // A zero or negative value skips the steps and keeps the time accumulated so far. A step
    // length of 0 would never drain the accumulator, so the loop below would not end.
    if (_time.timeScale <= 0 || _time.fixedDeltaTime <= 0) return;
    // The cap bounds the steps one long frame can cause: with the defaults, a 2 second frame adds
    // only 1/3 second, which is 16 steps of 0.02 from an empty accumulator. Time short of a step
    // carries over, so a 0.05 second frame runs 2 steps and leaves about 0.01.
    _fixedAccumulator += std::min<double>(_time.deltaTime, _time.maximumDeltaTime);
    float savedDt = _time.deltaTime, savedUnscaled = _time.unscaledDeltaTime;
    // A tiny epsilon keeps 0.02 + 0.02 + 0.02 from losing a step to rounding.
    while (_fixedAccumulator + 1e-7 >= _time.fixedDeltaTime) {
        _fixedAccumulator -= _time.fixedDeltaTime;
        _time.inFixedStep = true;
        _time.deltaTime = _time.fixedDeltaTime;
        _time.unscaledDeltaTime = _time.fixedDeltaTime;
        _time.fixedTime += _time.fixedDeltaTime;
        RunUpdates(UpdateKind::FixedUpdate);
        // The fixed-step hooks (2D physics and triggers) are guarded one by one, like the others.
        if (auto fixed = _fixedHooks)
            for (auto& h : *fixed) Log::Guarded(nullptr, h.hook);
        RaiseHooks(FramePhase::FixedSteps);
    }
    _time.inFixedStep = false;
    // Each step overwrote the deltas with the fixed step; Update and the later phases need the
    // frame's own values back.
    _time.deltaTime = savedDt;
    _time.unscaledDeltaTime = savedUnscaled;
}

void App::RunStarts() {
    // Starts may enable more components; those start in this same pass.
    for (int round = 0; round < 64 && !_startQueue.empty(); ++round) {
        // Moved out because a Start that enables components appends to _startQueue, and the next
        // round picks those up. After 64 rounds the rest stay queued for the next frame, so
        // components that keep enabling new ones cannot hang this one.
        auto queue = std::move(_startQueue);
        _startQueue.clear();
        for (auto& ref : queue) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared even if the component is skipped below, so one that was disabled before its
            // turn can be queued again when it is next enabled.
            c->_startQueued = false;
            if (c->_started || c->_destroyed || !c->_enableCalled) continue;
            c->_started = true;
            Log::Guarded(c, [&] { c->Start(); });
        }
    }
}

void App::RunUpdates(UpdateKind kind) {
    // Components created during this pass are appended past `n`: they update from the next frame.
    size_t n = _components.size();
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, since a callback can grow the vector or null a slot by
        // destroying a component.
        Component* c = _components[i];
        // Requiring _started means a component enabled after the Start phase gets no update before
        // the next frame has started it.
        if (!c || !c->_started || !c->_enableCalled || c->_destroyed) continue;
        switch (kind) {
            case UpdateKind::Update:
                Log::Guarded(c, [&] { c->Update(); });
                break;
            case UpdateKind::LateUpdate:
                Log::Guarded(c, [&] { c->LateUpdate(); });
                break;
            case UpdateKind::FixedUpdate:
                Log::Guarded(c, [&] { c->FixedUpdate(); });
                break;
        }
    }
}

void App::RegisterComponent(Component* c) {
    // Every object has a transform and none of them updates: keep them out of the per-frame walks.
    if (!dynamic_cast<Transform*>(c)) {
        // Lets destruction clear the slot without a search. CompactComponents has to rewrite it
        // whenever it moves an entry.
        c->_updateIndex = _components.size();
        _components.push_back(c);
    }
    if (_buildDepth > 0) {
        _waitingForBuild.emplace_back(c);
        return;
    }
    c->_injected = true;  // built at run time: nothing to inject
    if (c->_gameObject->activeInHierarchy()) Activate(c);
}

// Takes a component as far as its state allows: Awake once in its life, OnEnable on each
// activation, and one pending entry for Start. Each flag is set before its callback, so a nested
// call from inside the callback does not repeat it.
void App::Activate(Component* c) {
    if (c->_destroyed) return;
    if (!c->_injected) return;  // waits for its build scope to close
    if (!c->_awoken) {
        c->_awoken = true;
        Log::Guarded(c, [&] { c->Awake(); });
        // Awake may have destroyed the component or switched its object off, and then OnEnable
        // must not follow.
        if (c->_destroyed || !c->_gameObject->activeInHierarchy()) return;
    }
    if (c->_enabled && !c->_enableCalled) {
        c->_enableCalled = true;
        Log::Guarded(c, [&] { c->OnEnable(); });
        if (!c->_started && !c->_startQueued) {
            c->_startQueued = true;
            _startQueue.emplace_back(c);
        }
    }
}

void App::Deactivate(Component* c) {
    // Pairs the callbacks: without an earlier OnEnable there is no OnDisable, and a second call
    // does nothing.
    if (!c->_enableCalled) return;
    c->_enableCalled = false;
    Log::Guarded(c, [&] { c->OnDisable(); });
}

App::BuildScope::BuildScope(App& app, Scene* scene) : _app(app), _previous(app._buildScene) {
    // A null scene keeps the target of the enclosing scope. With no target at all, creationScene
    // falls back to the active scene.
    if (scene) app._buildScene = scene;
    ++app._buildDepth;
}

App::BuildScope::~BuildScope() noexcept(false) {
    _app._buildScene = _previous;
    // The depth is already 0 when the scope closes, so a component created by an Inject or Awake
    // call counts as built at run time and wakes at once, without injection.
    if (--_app._buildDepth == 0) _app.CloseBuildScope();
}

Scene& App::creationScene() { return _buildScene ? *_buildScene : activeScene(); }

void App::CloseBuildScope() {
    auto waiting = std::move(_waitingForBuild);
    _waitingForBuild.clear();
    // Injection and waking are separate passes, so the waiting components have all had their
    // injection before the first Awake, which may use any of them. Liveness is checked again in
    // the second pass because a callback may have destroyed a later entry.
    for (auto& ref : waiting) {
        Component* c = ref.get();
        if (!c || c->_destroyed) continue;
        Scene* s = c->_gameObject->scene();
        // _injected stays false for these, which makes Activate turn them away in the second pass.
        if (s && s->detached()) continue;  // template previews are data, never live objects
        DiContainer& container = (s && s != _persistent.get()) ? s->container() : _container;
        c->_injected = true;
        Log::Guarded(c, [&] { c->Inject(container); });
    }
    for (auto& ref : waiting) {
        Component* c = ref.get();
        if (!c || c->_destroyed) continue;
        if (c->_gameObject->activeInHierarchy()) Activate(c);
    }
}

GameObject* App::Instantiate(const Template& templ, Transform* parent) {
    if (!templ) {
        Log::Error("[App] Instantiate: template '" + templ.address + "' has no builder");
        return nullptr;
    }
    GameObject* root = nullptr;
    {
        // Building under a parent creates in the parent's scene. Unless an outer scope is open,
        // the active components have had Awake and OnEnable by the time the root is returned;
        // Start still waits for its phase.
        BuildScope scope(*this, parent ? parent->gameObject()->scene() : nullptr);
        root = templ.build(parent);
    }
    return root;
}

AssetSystem& App::assets() {
    if (!_assets) _assets = std::make_unique<AssetSystem>(*this);
    return *_assets;
}

Scene& App::activeScene() {
    if (_scenes.empty()) {
        // Made on demand, so objects can be created before any scene is loaded. The next load
        // unloads it like the others.
        _scenes.push_back(std::make_unique<Scene>("Untitled", &_container));
        _scenes.back()->_loaded = true;
    }
    return *_scenes.back();
}

std::vector<Scene*> App::openScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes) out.push_back(s.get());
    // The persistent scene goes last, so searches that return the first match prefer the loaded
    // scenes.
    out.push_back(_persistent.get());
    return out;
}

GameObject* App::FindWithTag(const std::string& tag) const {
    for (Scene* s : openScenes())
        for (auto* root : s->rootObjects()) {
            GameObject* found = nullptr;
            root->Visit(false, [&](const GameObject* g) {
                if (g->CompareTag(tag)) found = const_cast<GameObject*>(g);
                return found != nullptr;
            });
            if (found) return found;
        }
    return nullptr;
}

void App::LoadScene(const std::string& address) {
    const SceneBuilder* builder = SceneRegistry::Find(address);
    if (!builder) {
        Log::Error("[Scenes] no scene is registered at '" + address + "'");
        return;
    }
    LoadScene(address, *builder);
}

void App::LoadScene(const std::string& address, const SceneBuilder& builder) {
    if (_inFrame)
        _pendingLoads.push_back({address, builder});
    else
        DoLoadScene(address, builder);
}

void App::DoLoadScene(const std::string& address, const SceneBuilder& builder) {
    // Taking the old scenes out first hides them from openScenes and the searches while their
    // objects are torn down.
    auto old = std::move(_scenes);
    _scenes.clear();
    for (auto& s : old) {
        auto roots = s->rootObjects();
        for (auto* r : roots)
            if (r->IsAlive()) DestroyNow(r);
        s->_loaded = false;
        sceneUnloaded.Raise(*s);
    }
    old.clear();
    _scenes.push_back(std::make_unique<Scene>(address, &_container));
    Scene& scene = *_scenes.back();
    {
        BuildScope scope(*this, &scene);
        try {
            builder(scene);
        } catch (...) {
            // A builder that throws leaves its scene open with what it had made so far: those
            // components are still injected and woken as the scope closes, and sceneLoaded is
            // still raised.
            Log::ReportUnhandled(std::current_exception());
        }
    }
    scene._loaded = true;
    sceneLoaded.Raise(scene);
}

void App::MoveToPersistent(GameObject* object) {
    Scene* from = object->scene();
    if (!from || from == _persistent.get()) return;
    from->RemoveRoot(object);
    std::vector<GameObject*> subtree;
    object->Visit(true, [&](const GameObject* o) {
        subtree.push_back(const_cast<GameObject*>(o));
        return false;
    });
    // The subtree was gathered beforehand because ownership moves object by object. Only the top
    // object is then added as a root; the parent links below it are not touched.
    for (auto* o : subtree) _persistent->Adopt(from->Release(o));
    _persistent->AddRoot(object);
}

void App::RequestDestroy(Object* object) {
    // Repeated requests for one object queue it once.
    if (object->_destroyRequested) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("[App] a Transform cannot be destroyed; destroy its game object instead");
        return;
    }
    object->_destroyRequested = true;
    _destroyQueue.push_back(object);
}

void App::ProcessDestroys() {
    // Callbacks in one batch may request more destroys, which the next round handles. After 64
    // rounds the remainder waits for the next frame.
    for (int round = 0; round < 64 && !_destroyQueue.empty(); ++round) {
        // Entries were checked alive when queued; a parent destroyed earlier in the batch frees them,
        // so gather liveness handles first.
        std::vector<std::pair<Object*, std::shared_ptr<Detail::Liveness>>> batch;
        for (auto* o : _destroyQueue) batch.emplace_back(o, o->liveness());
        _destroyQueue.clear();
        for (auto& [o, life] : batch)
            if (life->alive) DestroyNow(o);
    }
}

void App::DestroyNow(Object* object) {
    if (auto* g = dynamic_cast<GameObject*>(object)) {
        DestroyTree(g);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

void App::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) return;
    bool wasTransformSwap = c->_destroyed;  // a replaced transform: no callbacks
    c->_destroyed = true;
    if (!wasTransformSwap) {
        Deactivate(c);
        if (c->_awoken) Log::Guarded(c, [&] { c->OnDestroy(); });
    }
    StopRoutinesOf(c);
    // The slot is nulled, not erased, because RunUpdates may be walking the vector. The pointer
    // comparison also leaves out transforms, which were never listed.
    if (c->_updateIndex < _components.size() && _components[c->_updateIndex] == c) {
        _components[c->_updateIndex] = nullptr;
        _componentsDirty = true;
    }
    c->MarkDead();
    auto& list = c->_gameObject->_components;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) {
            // Taken out before the erase, so the component's destructor runs when the list no
            // longer contains it.
            auto owned = std::move(list[i]);
            list.erase(list.begin() + long(i));
            break;  // `owned` frees the component here
        }
}

void App::DestroyTree(GameObject* root) {
    if (!root->IsAlive()) return;
    // Post-order: children first. Callbacks for the whole subtree run before anything is freed.
    std::vector<GameObject*> order;
    // For a root with children A and B, where A has a child C, the order is C, A, B, root.
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        for (Transform* child : g->transform()->children()) collect(child->gameObject());
        order.push_back(g);
    };
    collect(root);
    std::vector<std::shared_ptr<Detail::Liveness>> lives;
    for (auto* g : order) lives.push_back(g->liveness());
    for (size_t i = 0; i < order.size(); ++i) {
        GameObject* g = order[i];
        // A callback run earlier in this loop may have destroyed this object outright, so its
        // handle is tested before the pointer is used.
        if (!lives[i]->alive) continue;
        // The size is read again on each turn because a callback may add components. The
        // components of one object all get OnDisable before the first of them gets OnDestroy.
        for (size_t k = 0; k < g->_components.size(); ++k) {
            Component* c = g->_components[k].get();
            if (c->_destroyed) continue;
            Deactivate(c);
        }
        for (size_t k = 0; k < g->_components.size(); ++k) {
            Component* c = g->_components[k].get();
            if (c->_destroyed) continue;
            c->_destroyed = true;
            if (c->_awoken) Log::Guarded(c, [&] { c->OnDestroy(); });
        }
    }
    for (size_t i = 0; i < order.size(); ++i) {
        GameObject* g = order[i];
        if (!lives[i]->alive) continue;
        for (auto& c : g->_components) {
            StopRoutinesOf(c.get());
            if (c->_updateIndex < _components.size() && _components[c->_updateIndex] == c.get()) {
                _components[c->_updateIndex] = nullptr;
                _componentsDirty = true;
            }
            // The whole subtree is marked dead before any of it is freed, so liveness checks made
            // during the freeing already fail.
            c->MarkDead();
        }
        g->MarkDead();
    }
    // Unlink and free: the root leaves its parent; the scene frees every object of the subtree.
    Transform::MarkChanged();
    root->transform()->DetachFromParent();
    for (auto* g : order) {
        Scene* s = g->scene();
        std::unique_ptr<GameObject> owned = s ? s->Release(g) : nullptr;
        owned.reset();  // children before parents
    }
}

void App::CompactComponents() {
    // RunUpdates relies on slots keeping their index, so nothing moves inside a frame.
    if (!_componentsDirty || _inFrame) return;
    size_t w = 0;
    for (size_t r = 0; r < _components.size(); ++r) {
        if (!_components[r]) continue;
        // Closes the gaps and keeps creation order: A, null, C becomes A, C, with C's index going
        // from 2 to 1.
        _components[w] = _components[r];
        _components[w]->_updateIndex = w;
        ++w;
    }
    _components.resize(w);
    _componentsDirty = false;
}

RoutineHandle App::StartRoutine(Component* owner, Routine routine) {
    if (!owner || !owner->IsAlive() || owner->_destroyed) return {};
    auto r = std::make_unique<Routine>(std::move(routine));
    uint64_t id = _nextRoutineId++;
    try {
        // The routine runs at once up to its first suspension. One that finishes or throws there
        // is not stored, so its handle matches nothing when passed to StopRoutine.
        if (!r->MoveNext()) return {id};
    } catch (...) {
        Log::ReportUnhandled(std::current_exception(), owner);
        return {id};
    }
    _routines.push_back({id, Ref<Component>(owner), std::move(r)});
    return {id};
}

void App::StopRoutine(const RoutineHandle& handle) {
    // Only the owner is cleared, because a routine may stop itself and erasing it here would free
    // it while it runs.
    for (auto& r : _routines)
        if (r.id == handle.id) r.owner.reset();  // reclaimed at the next step
}

void App::StopRoutinesOf(const Component* owner) {
    for (auto& r : _routines)
        if (r.owner.getUnchecked() == owner) r.owner.reset();
}

void App::StepRoutines(bool endOfFrame) {
    // Routines started during this pass lie past n and take their next step in a later pass.
    size_t n = _routines.size();
    for (size_t i = 0; i < n; ++i) {
        Component* owner = _routines[i].owner.get();
        if (!owner || owner->_destroyed) {
            _routines[i].owner.reset();
            continue;
        }
        // The routine is held by its own pointer because a step may start another one and
        // reallocate _routines, which leaves the routine object itself in place.
        Routine* r = _routines[i].routine.get();
        // The second pass of the frame resumes only routines waiting for its end; without this
        // test the others would step twice.
        if (endOfFrame && !r->WaitsForEndOfFrame()) continue;
        bool running;
        try {
            running = r->Step(_time.deltaTime, _time.unscaledDeltaTime, endOfFrame);
        } catch (...) {
            Log::ReportUnhandled(std::current_exception(), owner);
            running = false;
        }
        if (!running) _routines[i].owner.reset();
    }
    // Finished and stopped routines are freed here, outside any step.
    std::erase_if(_routines, [](const RunningRoutine& r) { return !r.owner; });
}

EventConnection App::AddPhaseHook(FramePhase phase, std::function<void()> hook, int order) {
    return AddHook(_hooks[size_t(phase)], std::move(hook), order);
}

EventConnection App::AddHook(std::shared_ptr<const HookList>& slot, std::function<void()> hook, int order) {
    // The change is made on a copy, so a raise already under way keeps walking the old list.
    auto next = std::make_shared<HookList>(slot ? *slot : HookList{});
    EventConnection c{++_nextHookId};
    // upper_bound puts a new hook after those of equal order, which keeps subscription order. With
    // orders -300, 0, 0 present, a new -200 goes in at index 1 and a new 0 at the end.
    auto at = std::upper_bound(next->begin(), next->end(), order,
                               [](int o, const PhaseHook& h) { return o < h.order; });
    next->insert(at, PhaseHook{c.id, order, std::move(hook)});
    slot = std::move(next);
    return c;
}

void App::RemovePhaseHook(FramePhase phase, EventConnection c) {
    auto& slot = _hooks[size_t(phase)];
    if (!slot || !c) return;
    auto next = std::make_shared<HookList>();
    for (auto& h : *slot)
        if (h.id != c.id) next->push_back(h);
    // An emptied list becomes null, which lets RaiseHooks return early.
    slot = next->empty() ? nullptr : std::move(next);
}

ScopedPhaseHook App::AddScopedPhaseHook(FramePhase phase, std::function<void()> hook, int order) {
    return ScopedPhaseHook(*this, phase, AddPhaseHook(phase, std::move(hook), order));
}

EventConnection App::AddFixedStepHook(std::function<void()> hook) {
    return AddHook(_fixedHooks, std::move(hook), HookOrder::Default);
}

ScopedPhaseHook::ScopedPhaseHook(App& app, FramePhase phase, EventConnection connection)
    : _appAlive(app._alive), _app(&app), _phase(phase), _connection(connection) {}

ScopedPhaseHook& ScopedPhaseHook::operator=(ScopedPhaseHook&& o) noexcept {
    if (this != &o) {
        // The hook held so far is removed before the other one is taken over. The source ends up
        // empty, so its destructor removes nothing.
        Reset();
        _appAlive = std::move(o._appAlive);
        _app = std::exchange(o._app, nullptr);
        _phase = o._phase;
        _connection = std::exchange(o._connection, {});
    }
    return *this;
}

void ScopedPhaseHook::Reset() {
    // The weak pointer expires with the app, so a hook that outlives it does not touch the
    // dangling _app. It is still valid while the app's destructor body runs, so engine systems
    // destroyed there can unhook themselves.
    if (_connection && !_appAlive.expired()) _app->RemovePhaseHook(_phase, _connection);
    _connection = {};
    _app = nullptr;
    _appAlive.reset();
}

}  // namespace Engine
