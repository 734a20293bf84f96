#pragma once
// Components that drive animator parameters: idle cycle offsets and speeds set once, the animator
// following its object's enabled state, a bool with its two states, a trigger with its state,
// and an int parameter that selects states (untyped or through a table of typed states).
// Drivers read the animator of their own object at every use.

#include <string>
#include <vector>

#include "core/asyncs/Promise.h"
#include "core/values/Ranges.h"
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"

namespace Tavo::Core {

class AnimatorIdleOffset : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> _animator;
    std::string _idleCycleOffsetParameter = "IdleCycleOffset";
    float _idleCycleOffset = 0;
    void Awake() override;
};

class AnimatorRandomIdleOffset : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> _animator;
    std::string _idleCycleOffsetParameter = "IdleCycleOffset";
    RangeFloat _idleCycleOffset{0, 1};
    void Start() override;
};

class AnimatorsRandomIdleOffset : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Animator>> _animators;
    std::string _idleCycleOffsetParameter = "IdleCycleOffset";
    RangeFloat _idleCycleOffset{0, 1};
    void Start() override;
};

class AnimatorSpeed : public Engine::Component {
public:
    float _speed = 1;
    void Awake() override;
};

class RandomAnimatorSpeed : public Engine::Component {
public:
    RangeFloat _speed{0.75f, 1.25f};
    void Awake() override;
};

class AnimatorEnableTrigger : public Engine::Component {
public:
    void Awake() override { _animator = GetComponent<Engine::Animator>(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Animator> _animator;
};

class BoolAnimator : public Engine::Component {
public:
    std::string _boolParameter = "Visible";
    std::string _trueState = "Visible";
    std::string _falseState = "Hidden";

    Engine::Animator* animator() const { return GetComponent<Engine::Animator>(); }
    bool boolValue() const { return animator()->GetBool(_boolParameter); }
    void SetValue(bool value);
    // Sets the parameter, then completes while the animator is in the matching state (layer 0).
    Tavo::Core::Asyncs::Promise<> SetValueAsync(bool value);
    // Also plays the matching state, without a transition.
    void SetValueImmediately(bool value);
};

class BoolAnimatorTrigger : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

class TriggerAnimator : public Engine::Component {
public:
    std::string _trigger = "Run";
    std::string _stateName = "Run";

    void Run();
    // Sets the trigger, then completes once `_stateName` has been entered and left (layer 0).
    Tavo::Core::Asyncs::Promise<> RunAsync();
};

struct StateIndexChangedArgs {
    int stateIndex = 0;
};
using StateIndexChangedEvent = Engine::Event<Engine::Component*, StateIndexChangedArgs>;

class StateIndexAnimator : public Engine::Component {
public:
    std::string _stateIndexParam = "StateIndex";
    StateIndexChangedEvent stateIndexChanged;

    int GetStateIndex() const;
    void SetStateIndex(int stateIndex);
    // Plays `stateName` at once as well, before the event.
    void SetStateImmediately(int stateIndex, const std::string& stateName);

private:
    void Set(int stateIndex, const std::string* stateName);
};

template <class TState>
class StateAnimatorInfo {
public:
    TState _state{};
    std::string _stateName;
    int _stateIndex = 0;

    const TState& state() const { return _state; }
    const std::string& stateName() const { return _stateName; }
    int stateIndex() const { return _stateIndex; }
};

template <class TState>
struct StateChangedArgs {
    TState state{};
};
template <class TState>
using StateChangedEvent = Engine::Event<Engine::Component*, const StateChangedArgs<TState>&>;

// States of a type chosen through the int parameter; the table maps each to an index and to the
// animator state to play at once.
template <class TState, class TInfo = StateAnimatorInfo<TState>>
class StateAnimator : public Engine::Component {
public:
    std::string _stateIndexParam = "StateIndex";
    std::vector<TInfo> _stateInfos;
    StateChangedEvent<TState> stateChanged;

    const TInfo* FindStateInfo(const std::string& stateName) const {
        for (auto& info : _stateInfos)
            if (info.stateName() == stateName) return &info;
        return nullptr;
    }
    TState GetState() const {
        int index = animator()->GetInteger(_stateIndexParam);
        for (auto& info : _stateInfos)
            if (info.stateIndex() == index) return info.state();
        return TState{};
    }
    const TInfo* GetStateInfo(const TState& state) const {
        for (auto& info : _stateInfos)
            if (info.state() == state) return &info;
        return nullptr;
    }
    void SetState(const TState& state) { Set(state, false); }
    void SetStateImmediately(const TState& state) { Set(state, true); }

private:
    Engine::Animator* animator() const { return GetComponent<Engine::Animator>(); }
    void Set(const TState& state, bool immediately) {
        TState previous = GetState();
        const TInfo* info = GetStateInfo(state);
        if (!info) return;
        Engine::Animator* a = animator();
        a->SetInteger(_stateIndexParam, info->stateIndex());
        if (immediately) a->Play(info->stateName());
        if (!(previous == state)) stateChanged.Raise(this, StateChangedArgs<TState>{state});
    }
};

}  // namespace Tavo::Core
