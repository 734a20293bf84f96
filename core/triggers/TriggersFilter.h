#pragma once
// Veto filters for animator triggers, and trigger mixes: a set of triggers raised together that
// one combined trigger stands for. Names compare exactly.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Tavo::CoreUtils::Sources::Core::Triggers {

class TriggersFilter : public ::Engine::Component {
public:
    bool active = true;
    // Whether the trigger may be set.
    virtual bool CheckTrigger(const std::string& trigger) = 0;
};

class AllowTriggers : public TriggersFilter {
public:
    std::vector<std::string> triggers;
    bool CheckTrigger(const std::string& trigger) override;
};

class DiscardTriggers : public TriggersFilter {
public:
    std::vector<std::string> triggers;
    bool CheckTrigger(const std::string& trigger) override;
};

struct AnimatorTriggerMix {
    std::string replaceTrigger;
    std::vector<std::string> triggers;

    // True for a list of the same count whose every name is one of `triggers`; a missing list
    // never matches.
    bool Compare(const std::vector<std::string>* value) const;
};

}  // namespace Tavo::CoreUtils::Sources::Core::Triggers
