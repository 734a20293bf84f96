/*
 * Turns a JSON description into an AnimatorController and stops with an exception on names that do
 * not fit together. FromJson reads parameters first, then clips, then layers, because states look
 * their clips up by name among those already read. Behaviour names are looked up in a process-wide
 * registry, so RegisterBehaviour must run before a controller that uses them is loaded.
 * Transitions keep their destination as a plain name, and Validate checks those names once the
 * layers are complete.
 */
#include "engine/animation/AnimatorController.h"

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/animation/StateMachineBehaviour.h"

namespace Engine {

namespace {

// The map is a local static, built on first use, so registering from another file's static
// initializer works whatever the initialization order. No lock guards it.
std::map<std::string, BehaviourFactory>& Behaviours() {
    static std::map<std::string, BehaviourFactory> m;
    return m;
}

// Being noreturn lets ParseType and ParseMode end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& controller, const std::string& what) {
    throw std::runtime_error("AnimatorController '" + controller + "': " + what);
}

AnimatorParameterType ParseType(const std::string& c, const std::string& s) {
    if (s == "Bool") return AnimatorParameterType::Bool;
    if (s == "Int") return AnimatorParameterType::Int;
    if (s == "Float") return AnimatorParameterType::Float;
    if (s == "Trigger") return AnimatorParameterType::Trigger;
    Fail(c, "parameter type '" + s + "' is not Bool, Int, Float or Trigger");
}

// Matching is exact and case-sensitive, so "if" is rejected.
AnimatorConditionMode ParseMode(const std::string& c, const std::string& s) {
    static const std::pair<const char*, AnimatorConditionMode> modes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    for (auto& [n, m] : modes)
        if (s == n) return m;
    Fail(c, "condition mode '" + s + "' is unknown");
}

AnimatorTransition ParseTransition(const std::string& c, const nlohmann::json& j) {
    AnimatorTransition t;
    t.destination = j.at("to").get<std::string>();
    // A null exitTime counts as absent, while 0 is a real exit time and sets hasExitTime. The
    // other optional fields are read with value(), which falls back only when the key is missing
    // and throws on null.
    if (j.contains("exitTime") && !j["exitTime"].is_null()) {
        t.hasExitTime = true;
        t.exitTime = j["exitTime"].get<float>();
    }
    t.duration = j.value("duration", 0.0f);
    for (auto& cj : j.value("conditions", nlohmann::json::array())) {
        AnimatorCondition cond;
        cond.mode = ParseMode(c, cj.value("mode", std::string("If")));
        cond.parameter = cj.at("parameter").get<std::string>();
        cond.threshold = cj.value("threshold", 0.0f);
        t.conditions.push_back(cond);
    }
    return t;
}

}  // namespace

// Registering a name again replaces its factory for later loads; controllers already loaded hold
// their own copies and keep the old one.
void AnimatorController::RegisterBehaviour(const std::string& name, BehaviourFactory factory) {
    Behaviours()[name] = std::move(factory);
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->name = j.value("name", std::string());
    const std::string& c = ctl->name;
    try {
        for (auto& pj : j.value("parameters", nlohmann::json::array())) {
            AnimatorParameter p;
            p.name = pj.at("name").get<std::string>();
            p.type = ParseType(c, pj.value("type", std::string("Bool")));
            // The destination depends on the JSON value first, then on the type: true goes to
            // defaultBool, 3 for an Int to defaultInt, 0.5 for a Float to defaultFloat. Without
            // the key, the zero and false defaults stay.
            if (pj.contains("default")) {
                auto& d = pj["default"];
                if (d.is_boolean())
                    p.defaultBool = d.get<bool>();
                else if (p.type == AnimatorParameterType::Int)
                    p.defaultInt = d.get<int>();
                else
                    p.defaultFloat = d.get<float>();
            }
            ctl->parameters.push_back(p);
        }
        // Needed only while loading. States that name the same clip share one object, and a clip
        // no state names is freed on return.
        std::map<std::string, AnimationClipPtr> clips;
        // Kept in a named variable because items() only refers to the object; called on a
        // temporary, it could leave the loop reading freed memory.
        const nlohmann::json clipsJson = j.value("clips", nlohmann::json::object());
        for (auto& [name, cj] : clipsJson.items()) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = name;
            // Length is not derived from the curves: with keys up to 2.0 and no "length", the clip
            // still lasts 1 second.
            clip->length = cj.value("length", 1.0f);
            clip->loop = cj.value("loop", false);
            for (auto& kj : cj.value("curves", nlohmann::json::array())) {
                AnimationCurveBinding b;
                b.path = kj.value("path", std::string());
                b.property = kj.at("property").get<std::string>();
                // Each key is a pair, so [0.5, 2] means value 2 at time 0.5; a shorter array
                // throws. Keys stay in the order written, with no sorting here.
                for (auto& key : kj.at("keys"))
                    b.curve.keys.push_back({key.at(0).get<float>(), key.at(1).get<float>()});
                clip->curves.push_back(std::move(b));
            }
            for (auto& ej : cj.value("events", nlohmann::json::array())) {
                AnimationEvent e;
                e.time = ej.value("time", 0.0f);
                e.functionName = ej.at("function").get<std::string>();
                e.stringParameter = ej.value("string", std::string());
                e.floatParameter = ej.value("float", 0.0f);
                e.intParameter = ej.value("int", 0);
                clip->events.push_back(e);
            }
            clips[name] = clip;
        }
        // A missing "layers" or "states" throws here, but an empty array passes and is caught by
        // Validate.
        for (auto& lj : j.at("layers")) {
            AnimatorLayer layer;
            layer.name = lj.value("name", std::string("Base Layer"));
            layer.defaultState = lj.value("default", std::string());
            for (auto& sj : lj.at("states")) {
                AnimatorState s;
                s.name = sj.at("name").get<std::string>();
                s.subMachine = sj.value("subMachine", std::string());
                // A state may have no clip, and its pointer then stays null. A wrong name must
                // fail here, since the state keeps only the pointer and Validate could not detect
                // it.
                if (sj.contains("clip")) {
                    auto name = sj["clip"].get<std::string>();
                    auto it = clips.find(name);
                    if (it == clips.end())
                        Fail(c, "state '" + s.name + "' names the missing clip '" + name + "'");
                    s.clip = it->second;
                }
                s.speed = sj.value("speed", 1.0f);
                s.cycleOffset = sj.value("cycleOffset", 0.0f);
                s.cycleOffsetParameter = sj.value("cycleOffsetParameter", std::string());
                for (auto& bj : sj.value("behaviours", nlohmann::json::array())) {
                    auto name = bj.get<std::string>();
                    auto it = Behaviours().find(name);
                    if (it == Behaviours().end()) Fail(c, "behaviour '" + name + "' is not registered");
                    // Copies the factory and creates no behaviour yet, so the controller can be
                    // shared between animators.
                    s.behaviours.push_back(it->second);
                }
                for (auto& tj : sj.value("transitions", nlohmann::json::array()))
                    s.transitions.push_back(ParseTransition(c, tj));
                layer.states.push_back(std::move(s));
            }
            for (auto& tj : lj.value("anyState", nlohmann::json::array()))
                layer.anyStateTransitions.push_back(ParseTransition(c, tj));
            ctl->layers.push_back(std::move(layer));
        }
    } catch (const nlohmann::json::exception& e) {
        // Gives JSON errors the same exception type and controller prefix as the rest. Errors
        // raised by Fail are not JSON exceptions, so they pass the catch without a second prefix.
        Fail(c, std::string("bad JSON: ") + e.what());
    }
    // Has to wait until all layers are read, as a transition may lead to a state listed after its
    // own.
    ctl->Validate();
    return ctl;
}

// Throws at the first problem found, so one call reports one error. It changes nothing and can
// also be called on a controller built in code.
void AnimatorController::Validate() const {
    auto hasParam = [&](const std::string& n) {
        for (auto& p : parameters)
            if (p.name == n) return true;
        return false;
    };
    if (layers.empty()) Fail(name, "has no layer");
    for (auto& l : layers) {
        // An empty defaultState means the first state, so each layer needs at least one.
        if (l.states.empty()) Fail(name, "layer '" + l.name + "' has no state");
        // Looks only in the layer being checked, so a transition cannot lead into another layer.
        // It compares the bare name; subMachine is not part of it.
        auto hasState = [&](const std::string& n) {
            for (auto& s : l.states)
                if (s.name == n) return true;
            return false;
        };
        if (!l.defaultState.empty() && !hasState(l.defaultState))
            Fail(name, "layer '" + l.name + "' has no default state '" + l.defaultState + "'");
        // `from` serves only the message; any-state transitions have no source state and pass a
        // fixed label.
        auto check = [&](const AnimatorTransition& t, const std::string& from) {
            if (!hasState(t.destination))
                Fail(name,
                     "transition from '" + from + "' goes to the missing state '" + t.destination + "'");
            for (auto& cond : t.conditions)
                if (!hasParam(cond.parameter))
                    Fail(name, "transition from '" + from + "' reads the missing parameter '" +
                                   cond.parameter + "'");
        };
        for (auto& s : l.states)
            for (auto& t : s.transitions) check(t, s.name);
        for (auto& t : l.anyStateTransitions) check(t, "Any State");
    }
}

}  // namespace Engine
