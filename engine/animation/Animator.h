#pragma once
// Plays an animator controller on its object: parameters, one state per layer with transitions,
// clips applied to the object and its children, clip events and state behaviours.
// Evaluated once a frame in the Animators phase while enabled and active, by scaled time times
// `speed`; Update(dt) evaluates at once. Play applies at the next evaluation (the same frame's
// when called before the Animators phase). During a transition the current state stays the
// source until the transition ends; the destination's behaviours are entered when it starts and
// the source's exited when it ends. Without keepAnimatorStateOnDisable, disabling resets states
// and parameters. Headless and deterministic.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

class Animator : public Component {
public:
    Animator() = default;
    ~Animator() override;

    // One stable hash (FNV-1a, 32 bits, over UTF-8) for parameter and state names and paths.
    static int StringToHash(std::string_view name);

    const AnimatorControllerPtr& runtimeAnimatorController() const { return _controller; }
    void set_runtimeAnimatorController(AnimatorControllerPtr controller);

    float speed() const { return _speed; }
    void set_speed(float s) { _speed = s; }
    bool keepAnimatorStateOnDisable = false;

    int layerCount() const { return int(_layers.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;

    bool HasParameter(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(int id, bool value);
    void SetInteger(int id, int value);
    void SetFloat(int id, float value);
    void SetTrigger(int id);
    void ResetTrigger(int id);

    // Jumps to a state (by name, full path or hash) with no transition; layer -1 finds the first
    // layer that has it.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    bool HasState(int layer, int stateHash) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    using Component::Update;
    // Evaluates now by `dt` seconds (times speed).
    void Update(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Param {
        AnimatorParameterType type;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct StateRt {
        const AnimatorState* def = nullptr;
        int fullHash = 0, shortHash = 0;
        float length = 1;
        bool loop = false;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    };
    struct LayerRt {
        const AnimatorLayer* def = nullptr;
        std::vector<StateRt> states;
        int current = -1;
        float time = 0, prevTime = 0;  // seconds in the current state, now and before the last step
        float eventFrom = 0;           // events after this time are still to fire
        int next = -1;
        float nextTime = 0, nextPrevTime = 0, nextEventFrom = 0;
        float transElapsed = 0, transDuration = 0;
        bool pendingPlay = false;
        int playState = -1;
        float playNormalized = 0;
    };

    void Build();
    void ResetRuntime();
    void Evaluate(float dt);
    void EvaluateLayer(int li, float dt);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const LayerRt& L, const AnimatorTransition& t) const;
    void StartTransition(int li, const AnimatorTransition& t, int dest);
    void FinishTransition(int li);
    float StartTime(const StateRt& s) const;
    void Enter(int li, int state);
    void Exit(int li, int state);
    using BehaviourHook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);
    // Calls `hook` on each behaviour of the state, each failure reported on its own.
    void NotifyBehaviours(int li, int state, BehaviourHook hook);
    void FireEvents(const StateRt& s, float from, float to);
    void ApplyCurves(const LayerRt& L);
    AnimatorStateInfo Info(const LayerRt& L, int state, float time) const;
    int FindState(const LayerRt& L, int hash) const;
    Param* FindParam(int id, std::string_view nameForLog, AnimatorParameterType type);
    const Param* FindParam(int id) const;
    GameObject* Resolve(const std::string& path);
    void WarnOnce(const std::string& key, const std::string& text);

    AnimatorControllerPtr _controller;
    float _speed = 1;
    std::vector<LayerRt> _layers;
    std::unordered_map<int, Param> _params;
    std::unordered_map<std::string, Ref<GameObject>> _paths;
    std::unordered_set<std::string> _warned;
    EventConnection _hook;
    bool _evaluating = false;
};

}  // namespace Engine
