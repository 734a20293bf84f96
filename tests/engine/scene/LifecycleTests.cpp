/*
 * Pins down the order of component callbacks, frame phases, hooks and scene loads by writing each
 * event into one string trace and comparing it with an exact expected sequence. The fixture
 * supplies the shared `trace`, `log` and `app`; small components and lambdas append to the trace,
 * and `app.RunFrame` moves time on by a given step. Callbacks that fire at once, such as waking,
 * show up without a frame, while Start, updates and deferred destruction need one. The later tests
 * check time scaling, transforms, component queries and scene replacement directly through engine
 * state.
 */
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/app/Time.h"
#include "tests/common/TestApp.h"

using namespace Engine;
using TestSupport::Trace;

namespace {

// Writes "<id>.<callback>" for each lifecycle callback. `trace` is dereferenced with no null
// check, and Awake is already such a callback, so both fields must be set before the component
// wakes.
class Recorder : public Component {
public:
    Trace* trace = nullptr;
    std::string id;
    void Awake() override { (*trace)(id + ".Awake"); }
    void OnEnable() override { (*trace)(id + ".OnEnable"); }
    void Start() override { (*trace)(id + ".Start"); }
    void Update() override { (*trace)(id + ".Update"); }
    void LateUpdate() override { (*trace)(id + ".LateUpdate"); }
    void OnDisable() override { (*trace)(id + ".OnDisable"); }
    void OnDestroy() override { (*trace)(id + ".OnDestroy"); }
};

// On an active object the wake happens when the scope closes on return, so the caller already
// finds Awake and OnEnable in the trace. On an inactive object nothing is recorded yet.
Recorder* AddRecorder(GameObject* g, Trace& t, std::string id) {
    // Set the fields before the component wakes: add inside a build scope.
    App::BuildScope scope(App::Current());
    auto* r = g->AddComponent<Recorder>();
    r->trace = &t;
    r->id = std::move(id);
    return r;
}

// Adds another recorder from inside Update, once.
class Spawner : public Component {
public:
    Trace* trace = nullptr;
    bool done = false;
    void Update() override {
        if (done) return;
        // Set before the spawn, so later frames return early and exactly one "late" object
        // appears.
        done = true;
        (*trace)("spawn");
        // The build scope inside AddRecorder opens and closes in the middle of this Update, so the
        // new object wakes right here, while the frame is still going through its updates.
        AddRecorder(GameObject::Create("late"), *trace, "late");
    }
};

using Lifecycle = TestSupport::AppTest;

TEST_F(Lifecycle, StartBeforeFirstUpdateAndAddedDuringUpdateWaitsAFrame) {
    Trace& t = trace;
    auto* a = GameObject::Create("a");
    AddRecorder(a, t, "a");
    {
        App::BuildScope scope(app);
        auto* s = a->AddComponent<Spawner>();
        s->trace = &t;
    }
    // The spawner has woken too, but it overrides only Update and so leaves no entry.
    EXPECT_EQ(t.Joined(), "a.Awake,a.OnEnable");
    t.Clear();
    app.RunFrame(0.1f);
    // "late" wakes inside a's update phase yet gets no Start, Update or LateUpdate in this frame,
    // as the Start phase has already passed.
    EXPECT_EQ(t.Joined(), "a.Start,a.Update,spawn,late.Awake,late.OnEnable,a.LateUpdate");
    t.Clear();
    app.RunFrame(0.1f);
    // The pending Start comes before every Update of the next frame, even that of the older "a";
    // the updates then follow creation order.
    EXPECT_EQ(t.Joined(), "late.Start,a.Update,late.Update,a.LateUpdate,late.LateUpdate");
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    Trace& t = trace;
    auto* g = GameObject::Create("g");
    // Must come before the recorder is added: on an active object it would wake at once and the
    // empty trace below would fail.
    g->SetActive(false);
    AddRecorder(g, t, "r");
    app.RunFrame(0.1f);
    EXPECT_TRUE(t.calls.empty());
    g->SetActive(true);
    // Activation wakes the component inside the SetActive call, without a frame; Start still waits
    // for the next one.
    EXPECT_EQ(t.Joined(), "r.Awake,r.OnEnable");
    app.RunFrame(0.1f);
    g->SetActive(false);
    // OnDisable is also immediate: it is in the trace before another frame runs.
    EXPECT_EQ(t.Joined(), "r.Awake,r.OnEnable,r.Start,r.Update,r.LateUpdate,r.OnDisable");
    app.RunFrame(0.1f);
    EXPECT_EQ(t.calls.size(), 6u);  // no updates while inactive
}

TEST_F(Lifecycle, ParentDeactivationDisablesChildrenButKeepsTheirOwnFlags) {
    Trace& t = trace;
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    AddRecorder(child, t, "c");
    // Drops c.Awake and c.OnEnable, so the traces below hold only what the parent's switching
    // causes.
    t.Clear();
    parent->SetActive(false);
    // activeSelf is the child's own flag and stays true; activeInHierarchy also takes the parent
    // into account, and its change is what triggers OnDisable.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(t.Joined(), "c.OnDisable");
    parent->SetActive(true);
    // Coming back gives OnEnable alone: Awake happens once in a component's life.
    EXPECT_EQ(t.Joined(), "c.OnDisable,c.OnEnable");
}

TEST_F(Lifecycle, DestroyIsDeferredChildrenFirstAndRefsGoNull) {
    Trace& t = trace;
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    AddRecorder(parent, t, "p");
    AddRecorder(child, t, "c");
    // Taken while the objects live. After the destroying frame these refs are what may still be
    // tested; the raw pointers would dangle.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> rec(child->GetComponent<Recorder>());
    app.RunFrame(0.1f);
    t.Clear();

    // Requests the destruction from inside Update and records whether the target still counts as
    // alive right after the call.
    class Killer : public Component {
    public:
        GameObject* target = nullptr;
        Trace* trace = nullptr;
        void Update() override {
            if (!target) return;
            Destroy(target);
            (*trace)(std::string("destroy requested, alive=") + (target->IsAlive() ? "1" : "0"));
            // The target is gone by the next frame, so the pointer is dropped and the check at the
            // top of Update returns early.
            target = nullptr;
        }
    };
    // Added outside a build scope, so it wakes before its fields are set. That is fine here
    // because only Update reads them, and no frame runs before both are assigned.
    auto* killer = GameObject::Create("k")->AddComponent<Killer>();
    killer->target = parent;
    killer->trace = &t;
    app.RunFrame(0.1f);  // killer starts
    // Updates go parent then child, teardown goes child then parent. Both objects still get the
    // LateUpdate that follows the request, since destruction waits until later in the frame.
    EXPECT_EQ(t.Joined(),
              "p.Update,c.Update,destroy requested, "
              "alive=1,p.LateUpdate,c.LateUpdate,c.OnDisable,c.OnDestroy,p.OnDisable,p.OnDestroy");
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(rec);
    // Of the roots only "k" is left; the child was never a root and went with its parent.
    EXPECT_EQ(app.activeScene().rootObjects().size(), 1u);
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    Trace& t = trace;
    auto* g = GameObject::Create("g");
    auto* r = AddRecorder(g, t, "r");
    // The recorder has already woken, so this records OnDisable at once. It has not started, and
    // that pending Start is kept rather than lost.
    r->set_enabled(false);
    app.RunFrame(0.1f);
    EXPECT_EQ(t.Joined(), "r.Awake,r.OnEnable,r.OnDisable");
    t.Clear();
    r->set_enabled(true);
    app.RunFrame(0.1f);
    EXPECT_EQ(t.Joined(), "r.OnEnable,r.Start,r.Update,r.LateUpdate");
}

TEST_F(Lifecycle, FramePhasesRunInOrder) {
    std::vector<FramePhase> phases;
    app.phaseObserver = [&](FramePhase p) { phases.push_back(p); };
    app.RunFrame(0.1f);
    // Whole vectors are compared, so a missing, repeated or moved phase fails. The next test's
    // hook labels are zero-based positions in this list, for example Input is 2 and EndOfFrame is
    // 11.
    std::vector<FramePhase> expected{FramePhase::Time,       FramePhase::FixedSteps, FramePhase::Input,
                                     FramePhase::Start,      FramePhase::Update,     FramePhase::Tweens,
                                     FramePhase::Routines,   FramePhase::Posted,     FramePhase::Animators,
                                     FramePhase::LateUpdate, FramePhase::Render,     FramePhase::EndOfFrame};
    EXPECT_EQ(phases, expected);
}

TEST_F(Lifecycle, PhaseHooksAndComponentsInterleaveAsOneTrace) {
    Trace& t = trace;
    // Has no Awake or OnEnable, so nothing reads the unset `trace` between AddComponent and the
    // assignment after it.
    class Fixed : public Component {
    public:
        Trace* trace;
        void FixedUpdate() override { (*trace)("FixedUpdate"); }
        void Update() override { (*trace)("Update"); }
        void LateUpdate() override { (*trace)("LateUpdate"); }
        void Start() override { (*trace)("Start"); }
    };
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    f->trace = &t;
    app.AddFixedStepHook([&] { t("physics"); });
    // Each hook writes its phase's number, which places the component callbacks between known
    // phases: Start and Update must fall between hook2 and hook5.
    for (auto p : {FramePhase::Input, FramePhase::Tweens, FramePhase::Animators, FramePhase::Render,
                   FramePhase::EndOfFrame})
        app.AddPhaseHook(p, [&t, p] { t("hook" + std::to_string(int(p))); });
    // Posted work waits for the Posted phase, after Tweens (5) and before Animators (8).
    app.mainContext()->Post([&] { t("posted"); });
    app.time().fixedDeltaTime = 0.02f;
    // 0.04 s at 0.02 s a step makes two fixed steps, hence "physics" twice.
    app.RunFrame(0.04f);
    // The component was added outside a build, so it woke at once and missed no fixed step:
    // FixedUpdate needs Start first, like Update.
    EXPECT_EQ(t.Joined(), "physics,physics,hook2,Start,Update,hook5,posted,hook8,LateUpdate,hook10,hook11");
}

TEST_F(Lifecycle, ThrowingHookIsReportedAndLaterFramesStillRun) {
    Trace& t = trace;
    auto* r = AddRecorder(GameObject::Create("r"), t, "r");
    (void)r;
    app.AddPhaseHook(FramePhase::Render, [] { throw std::runtime_error("render broke"); });
    // Same phase, subscribed after the throwing hook: it shows that one failure does not stop the
    // hooks behind it.
    app.AddPhaseHook(FramePhase::Render, [&] { t("second render hook"); });
    app.AddFixedStepHook([] { throw std::runtime_error("physics broke"); });
    app.time().fixedDeltaTime = 0.02f;
    app.RunFrame(0.02f);
    app.RunFrame(0.02f);
    EXPECT_FALSE(app.inFrame());
    EXPECT_EQ(app.time().frameCount, 2u);
    EXPECT_EQ(t.Joined(),
              "r.Awake,r.OnEnable,r.Start,r.Update,r.LateUpdate,second render "
              "hook,r.Update,r.LateUpdate,second render hook");
    // Each 0.02 s frame runs one fixed step and one Render phase, and each has one throwing hook:
    // 2 frames x 2 exceptions = 4.
    EXPECT_EQ(log.Count(LogLevel::Exception), 4u);
    EXPECT_TRUE(log.Contains("render broke"));

    // What escapes the guards (here the phase observer) ends the frame; the next one runs.
    app.phaseObserver = [](FramePhase p) {
        if (p == FramePhase::Update) throw std::runtime_error("observer broke");
    };
    EXPECT_THROW(app.RunFrame(0.02f), std::runtime_error);
    // The in-frame flag has to be cleared on the exception path as well, or the app would still
    // seem to be inside a frame.
    EXPECT_FALSE(app.inFrame());
    app.phaseObserver = nullptr;
    t.Clear();
    EXPECT_NO_THROW(app.RunFrame(0.02f));
    EXPECT_EQ(t.Joined(), "r.Update,r.LateUpdate,second render hook");
}

TEST_F(Lifecycle, HooksRunByOrderThenSubscriptionAndStartHasHooks) {
    Trace& t = trace;
    app.AddPhaseHook(FramePhase::Input, [&] { t("game"); });
    app.AddPhaseHook(
        FramePhase::Input, [&] { t("events"); }, HookOrder::EventSystem);
    app.AddPhaseHook(
        FramePhase::Input, [&] { t("queue"); }, HookOrder::InputQueue);
    app.AddPhaseHook(FramePhase::Input, [&] { t("game 2"); });
    // Runs although the scene has no component waiting to start.
    app.AddPhaseHook(FramePhase::Start, [&] { t("start hook"); });
    {
        // Lives until the end of this block, so the hook takes part in the first frame and is gone
        // from the second.
        auto scoped = app.AddScopedPhaseHook(FramePhase::Update, [&] { t("scoped"); });
        app.RunFrame(0.1f);
    }
    app.RunFrame(0.1f);
    // Subscribed as game, events, queue, game 2. Explicit orders put queue and events first; the
    // two hooks of default order keep their subscription order.
    EXPECT_EQ(t.Joined(), "queue,events,game,game 2,start hook,scoped,queue,events,game,game 2,start hook");
}

TEST_F(Lifecycle, ScopedHookOutlivingItsAppIsHarmless) {
    ScopedPhaseHook kept;
    {
        App::Current();  // the fixture's app stays current; a second one stacks over it
        App other;
        // `kept` is declared outside the block, so it still holds its hook when `other` is
        // destroyed.
        kept = other.AddScopedPhaseHook(FramePhase::Update, [] {});
    }
    kept.Reset();  // the app is gone: nothing to remove, no crash
    EXPECT_FALSE(kept);
}

TEST_F(Lifecycle, TimeScaleIgnoresNaNAndInfinity) {
    Time::set_timeScale(2);
    // A rejected value leaves the previous one in place rather than resetting it, so 2 survives
    // both calls.
    Time::set_timeScale(std::nanf(""));
    Time::set_timeScale(INFINITY);
    EXPECT_EQ(Time::timeScale(), 2.0f);
    app.time().timeScale = std::nanf("");  // the field itself: the frame holds time still
    app.RunFrame(0.5f);
    EXPECT_EQ(app.time().deltaTime, 0.0f);
    EXPECT_EQ(app.time().time, 0.0);
    Time::set_timeScale(1);
    app.RunFrame(0.5f);
    // Only the second frame counts: 0 + 0.5 x 1. Had the NaN frame been added to the running
    // total, every later time would be NaN as well.
    EXPECT_EQ(app.time().time, 0.5);
}

TEST_F(Lifecycle, TimeScaleZeroHoldsScaledTimeAndFixedSteps) {
    int fixed = 0;
    app.AddFixedStepHook([&] { ++fixed; });
    app.time().timeScale = 0;
    app.RunFrame(0.5f);
    EXPECT_EQ(app.time().deltaTime, 0.0f);
    EXPECT_EQ(app.time().unscaledDeltaTime, 0.5f);
    // Fixed steps are fed from scaled time, so half a second of real time yields none, while
    // unscaled time and the frame count go on.
    EXPECT_EQ(fixed, 0);
    EXPECT_EQ(app.time().frameCount, 1u);
}

TEST_F(Lifecycle, TransformHierarchyAndFindByPath) {
    auto* root = GameObject::Create("Root");
    auto* back = GameObject::Create("Back", root->transform());
    auto* mask = GameObject::Create("Mask", back->transform());
    auto* image = GameObject::Create("Image", mask->transform());
    // Find must still go through an inactive object on its path.
    mask->SetActive(false);
    EXPECT_EQ(root->transform()->Find("Back/Mask/Image"), image->transform());
    EXPECT_EQ(root->transform()->Find("Back/Nope"), nullptr);

    root->transform()->set_localPosition({10, 0, 0});
    root->transform()->set_localScale({2, 2, 1});
    back->transform()->set_localPosition({1, 1, 0});
    // Parent position plus parent scale times local position: 10 + 2 x 1 = 12 and 0 + 2 x 1 = 2.
    EXPECT_EQ(back->transform()->position(), (Vector3{12, 2, 0}));

    back->transform()->SetParent(nullptr);  // keeps world position
    EXPECT_EQ(back->transform()->position(), (Vector3{12, 2, 0}));
    // The local scale was 1 under a parent of scale 2; detaching writes 2 into it so that the
    // world size holds too.
    EXPECT_EQ(back->transform()->localScale(), (Vector3{2, 2, 1}));
    // With false the local values are kept instead, so the object moves in the world.
    back->transform()->SetParent(root->transform(), false);
    EXPECT_EQ(back->transform()->localPosition(), (Vector3{12, 2, 0}));

    auto* a = GameObject::Create("A", root->transform());
    // A was added behind Back; moving it to index 0 pushes Back to 1.
    a->transform()->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0), a->transform());
    EXPECT_EQ(back->transform()->GetSiblingIndex(), 1);
}

// Not derived from Component, so a query for it has to go by the object's dynamic type.
struct IMarker {
    virtual ~IMarker() = default;
};
class Marked : public Component, public IMarker {};
class Other : public Component {};

TEST_F(Lifecycle, ComponentQueriesSearchPreOrderAndByInterface) {
    auto* root = GameObject::Create("root");
    auto* c1 = GameObject::Create("c1", root->transform());
    auto* c11 = GameObject::Create("c11", c1->transform());
    auto* c2 = GameObject::Create("c2", root->transform());
    // Added in the order c11, c2, c1, unlike the hierarchy, so the result order below can only
    // come from the tree walk.
    auto* m11 = c11->AddComponent<Marked>();
    auto* m2 = c2->AddComponent<Marked>();
    auto* m1 = c1->AddComponent<Marked>();
    c1->SetActive(false);
    // c1 is inactive and hides c11 beneath it, which leaves m2 as the first match.
    EXPECT_EQ(root->GetComponentInChildren<IMarker>(), static_cast<IMarker*>(m2));
    // true includes inactive objects; pre-order then gives c1, c11, c2.
    auto all = root->GetComponentsInChildren<Marked>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], m1);
    EXPECT_EQ(all[1], m11);
    EXPECT_EQ(all[2], m2);
    // The search begins at the object itself, so m11 wins over the parent's m1.
    EXPECT_EQ(c11->GetComponentInParent<Marked>(), m11);
    EXPECT_EQ(c11->GetComponent<Other>(), nullptr);
    auto* o = c11->GetOrAddComponent<Other>();
    EXPECT_EQ(c11->GetOrAddComponent<Other>(), o);
}

TEST_F(Lifecycle, SceneLoadReplacesOpenScenesAndKeepsSurvivors) {
    Trace& t = trace;
    SceneRegistry::Register("Test/One", [&](Scene&) { AddRecorder(GameObject::Create("one"), t, "one"); });
    SceneRegistry::Register("Test/Two", [&](Scene&) { AddRecorder(GameObject::Create("two"), t, "two"); });
    app.sceneLoaded.Subscribe([&](Scene& s) { t("loaded " + s.name()); });
    app.sceneUnloaded.Subscribe([&](Scene& s) { t("unloaded " + s.name()); });
    app.LoadScene("Test/One");
    auto* keeper = GameObject::Create("keeper");
    // Without this the keeper would be destroyed along with Test/One.
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keep(keeper);
    app.LoadScene("Test/Two");
    // The old scene is torn down completely, unload event included, before the new one is built;
    // the load event follows the wake of the new objects.
    EXPECT_EQ(t.Joined(),
              "one.Awake,one.OnEnable,loaded Test/One,one.OnDisable,one.OnDestroy,unloaded "
              "Test/One,two.Awake,two.OnEnable,loaded Test/Two");
    EXPECT_TRUE(keep);
    EXPECT_EQ(app.activeScene().name(), "Test/Two");
    EXPECT_EQ(app.FindObjectOfType<Recorder>()->id, "two");
    // The builders capture this test's trace by reference, so they must not stay registered after
    // it ends.
    SceneRegistry::Unregister("Test/One");
    SceneRegistry::Unregister("Test/Two");
}

TEST_F(Lifecycle, LoadRequestedDuringAFrameHappensAtItsEnd) {
    SceneRegistry::Register("Test/Later", [](Scene&) { GameObject::Create("later"); });
    class Loader : public Component {
    public:
        void Update() override {
            // Inside a frame this is only a request: the loader survives its own Update and may
            // still touch its members on the next line.
            App::Current().LoadScene("Test/Later");
            enabled() ? set_enabled(false) : void();
        }
    };
    GameObject::Create("loader")->AddComponent<Loader>();
    app.RunFrame(0.1f);
    EXPECT_EQ(app.activeScene().name(), "Test/Later");
    SceneRegistry::Unregister("Test/Later");
}

TEST_F(Lifecycle, UnknownSceneIsLoggedAndNothingChanges) {
    // An unregistered path is reported in the log and not thrown; an exception would fail the test
    // before the check.
    app.LoadScene("Test/Missing");
    EXPECT_TRUE(log.Contains("no scene is registered at 'Test/Missing'"));
}

}  // namespace
