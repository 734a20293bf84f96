#pragma once
// An animator controller asset: parameters, layers of states with clips, and transitions.
// A transition fires when all its conditions hold and, with an exit time, once the source state's
// normalized time reaches it (in every loop of a looping state); its duration is in seconds.
// Any-state transitions are tried before the current state's own, in order; a transition into
// the current state is never taken from any-state. Behaviours listed on a state are made per
// animator. Controllers are built in code or read from JSON (FromJson).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"

namespace Engine {

class StateMachineBehaviour;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized
    float duration = 0;  // seconds
};

using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

struct AnimatorState {
    std::string name;
    std::string subMachine;  // "" or a sub-machine path inside the layer ("Locomotion")
    AnimationClipPtr clip;
    float speed = 1;
    float cycleOffset = 0;             // normalized start time
    std::string cycleOffsetParameter;  // a float parameter read instead, when set
    std::vector<AnimatorTransition> transitions;
    std::vector<BehaviourFactory> behaviours;
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::string defaultState;  // the first state when empty
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // Reads {"name", "parameters": [{"name","type":"Bool|Int|Float|Trigger","default"}],
    // "clips": {name: {"length","loop","curves":[{"path","property","keys":[[t,v],...]}],
    // "events":[{"time","function","string","float","int"}]}}, "layers": [{"name","default",
    // "states":[{"name","subMachine","clip","speed","cycleOffset","cycleOffsetParameter",
    // "behaviours":[names],"transitions":[{"to","conditions":[{"mode","parameter","threshold"}],
    // "exitTime","duration"}]}], "anyState":[transitions]}]}. Behaviour names are resolved
    // through RegisterBehaviour. Throws std::runtime_error naming what is wrong.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j);
    static void RegisterBehaviour(const std::string& name, BehaviourFactory factory);

    // Checks names: every transition's destination and parameter must exist. Throws.
    void Validate() const;
};
using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

}  // namespace Engine
