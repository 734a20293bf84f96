/*
 * Switches scene objects on or off by the current month, once, in Awake.
 */
#include "shell/ui/tools/MonthActivator.h"

#include "engine/platform/Platform.h"

namespace Pigmo::Tools {

bool MonthActivator::IsActiveIn(int fromMonth, int toMonth, int month) {
    if (fromMonth < toMonth) return fromMonth <= month && month <= toMonth;
    // From 11 to 2, month 12 passes the first test, month 1 the second, month 5 neither.
    return month >= fromMonth || month <= toMonth;
}

void MonthActivator::Awake() {
    int month = Engine::Platform::Now().month;
    for (auto& entry : _monthTargets)
        if (entry.target) entry.target->SetActive(IsActiveIn(entry.fromMonth, entry.toMonth, month));
}

}  // namespace Pigmo::Tools
