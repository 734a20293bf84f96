/*
 * Passes debug lines to the subscribers of one shared event and builds time stamps that can be
 * shifted by whole days. A circle is broken into lines that go through the same event. A stamp
 * pairs the platform's tick count with the local date, and the day comparison works on the date
 * alone.
 */
#include "core/utilities/Utilities.h"

#include <cmath>

#include "core/values/ValueTypes.h"

namespace Tavo::CoreUtils::Sources::Core {

namespace {
constexpr int64_t kTicksPerDay = 864'000'000'000ll;
}

Engine::Event<Engine::Vector3, Engine::Vector3>& DebugDraw::lines() {
    static Engine::Event<Engine::Vector3, Engine::Vector3> event;
    return event;
}

void DebugDraw::DrawLine(Engine::Vector3 p0, Engine::Vector3 p1) { lines().Raise(p0, p1); }

void DebugDraw::DrawCircle(Engine::Vector3 center, float r) {
    constexpr int kSegments = 32;
    constexpr float kStep = 2.0f * 3.14159265358979f / kSegments;
    // Starts at angle 0, so each segment can begin where the last one ended; step 32 comes round
    // to this point again and closes the circle.
    Engine::Vector3 previous = center + Engine::Vector3(r, 0, 0);
    for (int i = 1; i <= kSegments; ++i) {
        float angle = kStep * float(i);
        Engine::Vector3 next = center + Engine::Vector3(std::cos(angle) * r, std::sin(angle) * r, 0);
        DrawLine(previous, next);
        previous = next;
    }
}

Engine::LocalDateTime IndependentTime::time() const {
    return Tavo::Core::DateTimeTicks::ToDateTime(timeTicks);
}

IndependentTimeHelper IndependentTimeHelper::Default;

IndependentTime IndependentTimeHelper::GetIndependentTime() const {
    IndependentTime t;
    t.ticks = Engine::Platform::TickCount();
    t.timeTicks =
        Tavo::Core::DateTimeTicks::FromDateTime(Engine::Platform::Now()) + timeCheckOffset * kTicksPerDay;
    return t;
}

bool IndependentTimeHelper::IsEllapsedDays(const IndependentTime* a, const IndependentTime* b, int days) {
    if (!a || !b) return true;
    // Calendar days are compared, not 24-hour spans: 23:59 and 00:01 the next morning are one day
    // apart.
    int64_t dayA = a->timeTicks / kTicksPerDay, dayB = b->timeTicks / kTicksPerDay;
    return dayA - dayB >= days;
}

}  // namespace Tavo::CoreUtils::Sources::Core
