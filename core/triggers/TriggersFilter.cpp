/*
 * Checks trigger names against lists: one filter passes listed names and the other unlisted ones,
 * so with an empty list the first refuses every name and the second none.
 */
#include "core/triggers/TriggersFilter.h"

#include <algorithm>

namespace Tavo::CoreUtils::Sources::Core::Triggers {

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
}  // namespace

bool AllowTriggers::CheckTrigger(const std::string& trigger) { return Contains(triggers, trigger); }
bool DiscardTriggers::CheckTrigger(const std::string& trigger) { return !Contains(triggers, trigger); }

bool AnimatorTriggerMix::Compare(const std::vector<std::string>* value) const {
    // Equal counts and membership decide, whatever the order: {b, a} matches {a, b}.
    if (!value || value->size() != triggers.size()) return false;
    return std::all_of(value->begin(), value->end(), [&](auto& name) { return Contains(triggers, name); });
}

}  // namespace Tavo::CoreUtils::Sources::Core::Triggers
