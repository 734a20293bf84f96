/*
 * Runs an animator controller as one state machine per layer and writes the resulting curve values
 * to game objects. Build turns the controller into runtime records, and while the component is
 * enabled a phase hook evaluates them. An evaluation takes the layers in order: it carries out a
 * pending Play, picks a start state if there is none, advances the clocks, fires clip events,
 * finishes or starts a transition and applies the curves. Parameters are shared between layers, so
 * a trigger used up by one layer is gone for the next. States and parameters are found by name
 * hash.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Engine {

// Matches the full path, such as "Base.Run", or the short name "Run".
bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    return valid && (h == fullPathHash || h == shortNameHash);
}

// 32-bit FNV-1a, computed unsigned so that overflow wraps. Build and the lookups by name both use
// it, so an id that a caller keeps stays usable after a rebuild.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return int(h);
}

Animator::~Animator() {
    // The current app can be null here, for an animator destroyed after it; there is then no hook
    // list to clean up.
    if (_hook)
        if (App* app = App::TryCurrent()) app->RemovePhaseHook(FramePhase::Animators, _hook);
}

// Starts over: parameters return to their defaults and each layer enters its start state at the
// next evaluation. The runtime records point into the controller's layer and state lists, so these
// must not be resized while the controller is in use.
void Animator::set_runtimeAnimatorController(AnimatorControllerPtr controller) {
    _controller = std::move(controller);
    Build();
}

void Animator::Build() {
    _layers.clear();
    _params.clear();
    _paths.clear();
    // With no controller the layers stay empty: state queries return empty results and Evaluate
    // does nothing.
    if (!_controller) return;
    for (auto& p : _controller->parameters) {
        Param v{p.type};
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        _params[StringToHash(p.name)] = v;
    }
    for (auto& l : _controller->layers) {
        LayerRt L;
        L.def = &l;
        for (auto& s : l.states) {
            StateRt rt;
            rt.def = &s;
            // State Run in sub-machine Move of layer Base becomes "Base.Move.Run"; without a
            // sub-machine it is "Base.Run".
            std::string full = l.name + "." + (s.subMachine.empty() ? "" : s.subMachine + ".") + s.name;
            rt.fullHash = StringToHash(full);
            rt.shortHash = StringToHash(s.name);
            // A state without a clip, or whose clip has no positive length, counts as one second
            // long, so the later divisions by length are never by zero.
            rt.length = s.clip && s.clip->length > 0 ? s.clip->length : 1.0f;
            rt.loop = s.clip && s.clip->loop;
            // Each entry is a function that hands over a behaviour. Empty functions and null
            // results are left out here, so NotifyBehaviours can call the stored ones without a
            // test.
            for (auto& f : s.behaviours)
                if (f)
                    if (auto b = f()) rt.behaviours.push_back(std::move(b));
            L.states.push_back(std::move(rt));
        }
        _layers.push_back(std::move(L));
    }
}

// Goes back to the start without rebuilding. With current at -1 the next evaluation enters the
// start state again; the states left behind get no exit call. The event marks need no reset,
// because entering a state sets them.
void Animator::ResetRuntime() {
    for (auto& L : _layers) {
        L.current = L.next = L.playState = -1;
        L.pendingPlay = false;
        L.time = L.prevTime = L.nextTime = L.nextPrevTime = L.transElapsed = L.transDuration = 0;
    }
    if (!_controller) return;
    for (auto& p : _controller->parameters) {
        Param& v = _params[StringToHash(p.name)];
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
    }
}

void Animator::OnEnable() {
    // The test keeps a second enable from adding a second hook, which would advance time twice per
    // frame. The hook holds a plain this, so OnDisable and the destructor have to remove it.
    if (!_hook)
        _hook = App::Current().AddPhaseHook(FramePhase::Animators,
                                            [this] { Evaluate(App::Current().time().deltaTime); });
}

void Animator::OnDisable() {
    if (_hook) {
        App::Current().RemovePhaseHook(FramePhase::Animators, _hook);
        _hook = {};
    }
    // With the flag set, the states, their times and the parameters go on after the next enable
    // from where they stopped.
    if (!keepAnimatorStateOnDisable) ResetRuntime();
}

std::string Animator::GetLayerName(int layer) const {
    return layer >= 0 && layer < layerCount() ? _layers[size_t(layer)].def->name : std::string();
}
int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < layerCount(); ++i)
        if (_layers[size_t(i)].def->name == name) return i;
    return -1;
}

// Parameters.

const Animator::Param* Animator::FindParam(int id) const {
    // The silent lookup, used where a missing parameter is an ordinary answer: the getters, the
    // conditions and the cycle offset.
    auto it = _params.find(id);
    return it == _params.end() ? nullptr : &it->second;
}

// The lookup behind the setters: a parameter that is missing or of another type gives null and one
// warning, so the set call changes nothing. Callers that have only an id pass an empty name, and
// the warning then shows the number.
Animator::Param* Animator::FindParam(int id, std::string_view name, AnimatorParameterType type) {
    auto it = _params.find(id);
    if (it == _params.end() || it->second.type != type) {
        std::string n = name.empty() ? std::to_string(id) : std::string(name);
        WarnOnce("param:" + n, "[Animator] " + this->name() + ": parameter '" + n + "' does not exist");
        return nullptr;
    }
    return &it->second;
}

bool Animator::HasParameter(std::string_view name) const { return FindParam(StringToHash(name)) != nullptr; }
void Animator::SetBool(std::string_view n, bool v) {
    if (auto* p = FindParam(StringToHash(n), n, AnimatorParameterType::Bool)) p->b = v;
}
bool Animator::GetBool(std::string_view n) const {
    auto* p = FindParam(StringToHash(n));
    // A trigger can be read like a bool: it is true from SetTrigger until something clears it,
    // such as a transition that tested it.
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->b;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (auto* p = FindParam(StringToHash(n), n, AnimatorParameterType::Int)) p->i = v;
}
int Animator::GetInteger(std::string_view n) const {
    auto* p = FindParam(StringToHash(n));
    // A missing parameter, or one of another type, reads as 0 without a warning; GetFloat works
    // the same way.
    return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}
void Animator::SetFloat(std::string_view n, float v) {
    if (auto* p = FindParam(StringToHash(n), n, AnimatorParameterType::Float)) p->f = v;
}
float Animator::GetFloat(std::string_view n) const {
    auto* p = FindParam(StringToHash(n));
    return p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
}
void Animator::SetTrigger(std::string_view n) {
    if (auto* p = FindParam(StringToHash(n), n, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (auto* p = FindParam(StringToHash(n), n, AnimatorParameterType::Trigger)) p->b = false;
}
void Animator::SetBool(int id, bool v) {
    if (auto* p = FindParam(id, {}, AnimatorParameterType::Bool)) p->b = v;
}
void Animator::SetInteger(int id, int v) {
    if (auto* p = FindParam(id, {}, AnimatorParameterType::Int)) p->i = v;
}
void Animator::SetFloat(int id, float v) {
    if (auto* p = FindParam(id, {}, AnimatorParameterType::Float)) p->f = v;
}
void Animator::SetTrigger(int id) {
    if (auto* p = FindParam(id, {}, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(int id) {
    if (auto* p = FindParam(id, {}, AnimatorParameterType::Trigger)) p->b = false;
}

// States.

int Animator::FindState(const LayerRt& L, int hash) const {
    // The first match in list order wins, so two states of the same name in different sub-machines
    // can be told apart only by their full paths.
    for (size_t i = 0; i < L.states.size(); ++i)
        if (L.states[i].fullHash == hash || L.states[i].shortHash == hash) return int(i);
    return -1;
}

bool Animator::HasState(int layer, int hash) const {
    return layer >= 0 && layer < layerCount() && FindState(_layers[size_t(layer)], hash) >= 0;
}

// Searches the layers before handing over to the hash version, so that the warning can give the
// name instead of a number.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int hash = StringToHash(stateName);
    bool found = false;
    for (int i = 0; i < layerCount() && !found; ++i)
        found = (layer < 0 || layer == i) && FindState(_layers[size_t(i)], hash) >= 0;
    if (!found) {
        WarnOnce("state:" + std::string(stateName),
                 "[Animator] " + name() + ": state '" + std::string(stateName) + "' could not be found");
        return;
    }
    Play(hash, layer, normalizedTime);
}

// Only records the request; EvaluateLayer carries it out on its next run, so the state queries
// still give the old state right after the call. A second Play on the same layer before then
// replaces the first. A negative layer means the first layer that has the state.
void Animator::Play(int hash, int layer, float normalizedTime) {
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && layer != i) continue;
        LayerRt& L = _layers[size_t(i)];
        int s = FindState(L, hash);
        if (s < 0) continue;
        L.pendingPlay = true;
        L.playState = s;
        // An infinite or NaN start would otherwise stay in the layer's clock, as later steps only
        // add to it.
        L.playNormalized = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
        return;
    }
    WarnOnce("state#" + std::to_string(hash),
             "[Animator] " + name() + ": state " + std::to_string(hash) + " could not be found");
}

AnimatorStateInfo Animator::Info(const LayerRt& L, int state, float time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const StateRt& s = L.states[size_t(state)];
    info.valid = true;
    info.fullPathHash = s.fullHash;
    info.shortNameHash = s.shortHash;
    info.length = s.length;
    info.speed = s.def->speed;
    info.loop = s.loop;
    // Whole loops are counted in: 2.5 seconds into a looping 2-second state gives 1.25.
    info.normalizedTime = time / s.length;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRt& L = _layers[size_t(layer)];
    return Info(L, L.current, L.time);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRt& L = _layers[size_t(layer)];
    return Info(L, L.next, L.nextTime);
}
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && _layers[size_t(layer)].next >= 0;
}

// Evaluation.

void Animator::Update(float dt) { Evaluate(dt); }

void Animator::Evaluate(float dt) {
    // The flag turns away a nested call, as when an event handler or a behaviour calls Update in
    // the middle of an evaluation.
    if (!_controller || _evaluating) return;
    // Written as a negated comparison because NaN fails every ordering test. A step of 0 still
    // carries out a pending Play, checks transitions and applies curves.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    _evaluating = true;
    // A handler may destroy this animator. The reference then reads as null, which ends the loop
    // and keeps the flag from being written to a dead object.
    Ref<Animator> self(this);
    for (int i = 0; i < layerCount() && self; ++i) EvaluateLayer(i, dt * _speed);
    if (self) _evaluating = false;
}

float Animator::StartTime(const StateRt& s) const {
    float offset = s.def->cycleOffset;
    if (!s.def->cycleOffsetParameter.empty())
        if (auto* p = FindParam(StringToHash(s.def->cycleOffsetParameter));
            p && p->type == AnimatorParameterType::Float)
            offset = p->f;
    return std::isfinite(offset) ? offset * s.length : 0.0f;
}

void Animator::EvaluateLayer(int li, float dt) {
    LayerRt& L = _layers[size_t(li)];
    if (L.pendingPlay) {
        L.pendingPlay = false;
        if (L.next >= 0) {
            // Play cuts a running transition short. The transition's target is told of its exit
            // first, then the current state, and only then is the new one entered. Clearing next
            // before the call means behaviours no longer see a transition.
            int n = std::exchange(L.next, -1);
            Exit(li, n);
        }
        if (L.current >= 0) Exit(li, L.current);
        L.current = L.playState;
        L.time = L.playNormalized * L.states[size_t(L.current)].length;
        // FireEvents leaves out its lower bound, so the mark starts slightly early; otherwise an
        // event at time 0 would be missed when the state starts at 0.
        L.prevTime = L.eventFrom = L.time - 1e-6f;
        Enter(li, L.current);
    }
    if (L.current < 0) {
        // An empty or unknown default name falls back to the first state.
        int s = L.def->defaultState.empty() ? 0 : FindState(L, StringToHash(L.def->defaultState));
        L.current = s < 0 ? 0 : s;
        L.time = StartTime(L.states[size_t(L.current)]);
        L.prevTime = L.eventFrom = L.time - 1e-6f;
        Enter(li, L.current);
    }

    // Advance, then the events passed on the way.
    const StateRt& cur = L.states[size_t(L.current)];
    // Kept for ExitTimeReached, which needs the stretch covered by this step.
    L.prevTime = L.time;
    L.time += dt * cur.def->speed;
    FireEvents(cur, L.eventFrom, L.time);
    // The mark only rises while the state plays: a state running backwards fires no events, and
    // once it runs forwards again it does not repeat those it has passed.
    L.eventFrom = std::max(L.eventFrom, L.time);
    // During a transition both states run, each at its own speed and with its own events, while
    // the transition's clock ignores the state speeds.
    if (L.next >= 0) {
        const StateRt& nxt = L.states[size_t(L.next)];
        L.nextPrevTime = L.nextTime;
        L.nextTime += dt * nxt.def->speed;
        L.transElapsed += dt;
        FireEvents(nxt, L.nextEventFrom, L.nextTime);
        L.nextEventFrom = std::max(L.nextEventFrom, L.nextTime);
    }

    // No other transition is considered while one is running, nor in the evaluation that finishes
    // it; only Play can break in.
    if (L.next >= 0) {
        if (L.transElapsed >= L.transDuration) FinishTransition(li);
    } else {
        // Starts the transition if its target exists, its exit time is reached and its conditions
        // hold. One that applies to any state is passed over when it leads to the current state,
        // or it could restart that state for as long as its conditions hold.
        auto pick = [&](const AnimatorTransition& t, bool anyState) {
            int dest = FindState(L, StringToHash(t.destination));
            if (dest < 0 || (anyState && dest == L.current)) return false;
            if (t.hasExitTime && !ExitTimeReached(L, t)) return false;
            if (!ConditionsHold(t)) return false;
            StartTransition(li, t, dest);
            return true;
        };
        // Transitions from any state come first and then the state's own, both in list order. The
        // first that can start ends the search, so at most one starts per evaluation.
        bool taken = false;
        for (auto& t : L.def->anyStateTransitions)
            if ((taken = pick(t, true))) break;
        if (!taken)
            for (auto& t : cur.def->transitions)
                if (pick(t, false)) break;
    }
    // Comes last, so a zero-length transition taken above already shows its new state in this
    // frame.
    ApplyCurves(L);
}

// The conditions are joined by "and": an empty list holds, and a parameter that does not exist
// makes the whole test fail. If and IfNot read the flag that bools and triggers share, the other
// modes a number.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        const Param* p = FindParam(StringToHash(c.parameter));
        if (!p) return false;
        float v = p->type == AnimatorParameterType::Float ? p->f : float(p->i);
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!p->b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (p->b) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                // Integers are compared as integers, with the threshold's fraction cut off. As
                // floats, 16,777,217 and 16,777,216 would count as equal.
                if (p->type == AnimatorParameterType::Int ? p->i != int(c.threshold) : v != c.threshold)
                    return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (p->type == AnimatorParameterType::Int ? p->i == int(c.threshold) : v == c.threshold)
                    return false;
                break;
        }
    }
    return true;
}

bool Animator::ExitTimeReached(const LayerRt& L, const AnimatorTransition& t) const {
    const StateRt& s = L.states[size_t(L.current)];
    float n = L.time / s.length, prev = L.prevTime / s.length;
    if (s.loop && t.exitTime < 1) {
        // Once per loop, as the fraction passes the exit time.
        float k = std::floor(n - t.exitTime);
        // With exit time 0.75 and a step from 1.70 to 1.80, k is floor(1.05) = 1 and the mark 1.75
        // lies inside the step. On the next step, from 1.80 to 1.90, the mark is already behind
        // and the answer is false, so the conditions have to hold in the very evaluation that
        // passes the mark.
        float mark = k + t.exitTime;
        return mark > prev && mark <= n;
    }
    // Here the answer stays true once the time is reached, so a condition that comes true later
    // can still start the transition.
    return n >= t.exitTime;
}

void Animator::StartTransition(int li, const AnimatorTransition& t, int dest) {
    LayerRt& L = _layers[size_t(li)];
    for (auto& c : t.conditions)  // a transition uses up the triggers it read
        if (auto it = _params.find(StringToHash(c.parameter));
            it != _params.end() && it->second.type == AnimatorParameterType::Trigger)
            it->second.b = false;
    // The target's clock and event mark are set before Enter, because the info handed to
    // behaviours is built from them.
    L.next = dest;
    L.nextTime = StartTime(L.states[size_t(dest)]);
    L.nextPrevTime = L.nextEventFrom = L.nextTime - 1e-6f;
    L.transElapsed = 0;
    L.transDuration = std::isfinite(t.duration) && t.duration > 0 ? t.duration : 0.0f;
    Enter(li, dest);
    // Enter runs behaviours, which can reset the layer by disabling the animator, so next is
    // checked again. A transition without a length ends here instead of waiting for the next
    // evaluation.
    if (L.next == dest && L.transDuration <= 0) FinishTransition(li);
}

// Hands the target's clocks over to the current state, so it plays on from where the transition
// left it. The target was entered when the transition started and is not entered again; the order
// for behaviours is thus enter new, then exit old.
void Animator::FinishTransition(int li) {
    LayerRt& L = _layers[size_t(li)];
    if (L.next < 0) return;
    int old = L.current;
    L.current = std::exchange(L.next, -1);
    L.time = L.nextTime;
    L.prevTime = L.nextPrevTime;
    L.eventFrom = L.nextEventFrom;
    Exit(li, old);
}

void Animator::Enter(int li, int state) { NotifyBehaviours(li, state, &StateMachineBehaviour::OnStateEnter); }

void Animator::Exit(int li, int state) { NotifyBehaviours(li, state, &StateMachineBehaviour::OnStateExit); }

// Shared by Enter and Exit, which differ only in the member function they pass. The info is built
// once, before the first behaviour runs.
void Animator::NotifyBehaviours(int li, int state, BehaviourHook hook) {
    LayerRt& L = _layers[size_t(li)];
    StateRt& s = L.states[size_t(state)];
    if (s.behaviours.empty()) return;
    AnimatorStateInfo info = Info(L, state, state == L.current ? L.time : L.nextTime);
    for (auto& b : s.behaviours) Log::Guarded(this, [&] { ((*b).*hook)(*this, info, li); });
}

// Fires the events after from and up to to, the latter included. With the lower end left out, a
// call that starts where the last one stopped does not fire an event twice.
void Animator::FireEvents(const StateRt& s, float from, float to) {
    if (!s.def->clip || s.def->clip->events.empty() || !(to > from)) return;
    const AnimationClip& clip = *s.def->clip;
    const float len = s.length;
    auto dispatch = [&](const AnimationEvent& e) {
        bool handled = false;
        // The receive call stands to the left of the "or", so every receiver gets the event even
        // when an earlier one has handled it.
        for (auto* r : gameObject()->GetComponents<AnimationEventReceiver>())
            Log::Guarded(this, [&] { handled = r->ReceiveAnimationEvent(e) || handled; });
        if (!handled)
            WarnOnce("event:" + e.functionName,
                     "[Animator] " + name() + ": no receiver for animation event '" + e.functionName + "'");
    };
    for (auto& e : clip.events) {
        if (!s.loop) {
            if (e.time > from && e.time <= to) dispatch(e);
            continue;
        }
        // A looping clip passes the event once per loop: at e.time + k * len.
        float k = std::max(0.0f, std::floor((from - e.time) / len) + 1);
        // For an event at 0.5 in a 2-second loop, with from 2.4 and to 4.6, k starts at 1 and the
        // event fires at 2.5 and 4.5. The guard ends the loop after 64 rounds per event, which
        // limits the work when a long step meets a very short clip.
        for (int guard = 0; e.time + k * len <= to && guard < 64; ++guard, k += 1) dispatch(e);
    }
}

// Remembers the object found for a path. When that object is gone its reference reads as null and
// the path is searched again. A failed search is not stored, so a child added later is found.
GameObject* Animator::Resolve(const std::string& path) {
    if (path.empty()) return gameObject();
    auto it = _paths.find(path);
    if (it != _paths.end() && it->second) return it->second.get();
    Transform* t = transform()->Find(path);
    if (!t) {
        WarnOnce("path:" + path, "[Animator] " + name() + ": no child at '" + path + "'");
        return nullptr;
    }
    _paths[path] = t->gameObject();
    return t->gameObject();
}

void Animator::ApplyCurves(const LayerRt& L) {
    auto sampleTime = [](const StateRt& s, float t) {
        // Taking whole loops off with floor also works for negative times: in a 2-second loop 5
        // becomes 1, and -0.5 becomes 1.5. A state that does not loop is held at its ends instead.
        if (s.loop) return t - std::floor(t / s.length) * s.length;
        return t < 0 ? 0.0f : (t > s.length ? s.length : t);
    };
    auto apply = [&](const AnimationCurveBinding& b, float v) {
        GameObject* g = Resolve(b.path);
        if (!g) return;
        const AnimatedProperties::Setter* set = AnimatedProperties::Find(b.property);
        if (!set) {
            WarnOnce("prop:" + b.property,
                     "[Animator] " + name() + ": unknown animated property '" + b.property + "'");
            return;
        }
        bool ok = false;
        Log::Guarded(this, [&] { ok = (*set)(*g, v); });
        if (!ok)
            WarnOnce(
                "prop:" + b.path + ":" + b.property,
                "[Animator] " + name() + ": '" + b.path + "' has nothing for property '" + b.property + "'");
    };
    const StateRt& cur = L.states[size_t(L.current)];
    const AnimationClip* cc = cur.def->clip.get();
    const StateRt* nxt = L.next >= 0 ? &L.states[size_t(L.next)] : nullptr;
    const AnimationClip* nc = nxt ? nxt->def->clip.get() : nullptr;
    // The weight of the next state: 0.1 seconds into a transition of 0.4 gives 0.25.
    float w = nxt && L.transDuration > 0 ? std::min(1.0f, L.transElapsed / L.transDuration) : 1.0f;
    auto findIn = [](const AnimationClip* c, const AnimationCurveBinding& b) -> const AnimationCurveBinding* {
        if (!c) return nullptr;
        for (auto& o : c->curves)
            if (o.path == b.path && o.property == b.property) return &o;
        return nullptr;
    };
    // A property that both clips drive is blended: 10 now and 20 next at weight 0.25 give 12.5.
    // One that only the current clip drives keeps its full value until the transition ends.
    if (cc)
        for (auto& b : cc->curves) {
            float v = b.curve.Evaluate(sampleTime(cur, L.time));
            if (const AnimationCurveBinding* o = findIn(nc, b))
                v += (o->curve.Evaluate(sampleTime(*nxt, L.nextTime)) - v) * w;
            apply(b, v);
        }
    // Properties that only the next clip drives take its full value from the start of the
    // transition, as there is no second curve to blend with; the shared ones were written above.
    if (nc)
        for (auto& b : nc->curves)
            if (!findIn(cc, b)) apply(b, b.curve.Evaluate(sampleTime(*nxt, L.nextTime)));
}

// The keys start with the kind of problem, such as "param:" or "path:", so a parameter and a path
// with the same text each get their warning. Build does not clear the set, so a new controller
// does not repeat old warnings.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
    if (_warned.insert(key).second) Log::Warning(text, this);
}

}  // namespace Engine
