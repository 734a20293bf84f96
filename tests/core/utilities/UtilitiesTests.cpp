/*
 * Covers small helpers that share no state: circle drawing through a line event, calendar day
 * arithmetic on tick values, and moving a point through an optional transform. The drawing event
 * and the test clock are global, so the tests that hook into them undo it before they end.
 */
#include <gtest/gtest.h>

#include "core/motions/Motions.h"
#include "core/utilities/Utilities.h"
#include "core/values/ValueTypes.h"
#include "tests/common/TestApp.h"

using namespace Tavo::CoreUtils::Sources::Core;

TEST(DebugDraw, CircleIsThirtyTwoSegmentsOnItsRadius) {
    std::vector<std::pair<Engine::Vector3, Engine::Vector3>> lines;
    auto c =
        DebugDraw::lines().Subscribe([&](Engine::Vector3 a, Engine::Vector3 b) { lines.emplace_back(a, b); });
    DebugDraw::DrawCircle({1, 2, 3}, 2);
    // The handler writes to a local vector, so it must be removed before the test returns.
    DebugDraw::lines().Unsubscribe(c);
    ASSERT_EQ(lines.size(), 32u);
    for (auto& [a, b] : lines) {
        EXPECT_NEAR((a - Engine::Vector3(1, 2, 3)).Magnitude(), 2, 1e-5);
        EXPECT_FLOAT_EQ(b.z, 3);
    }
    // The end of the last segment meets the start of the first, so the circle is closed.
    EXPECT_NEAR((lines.back().second - lines.front().first).Magnitude(), 0, 1e-5);
}

TEST(IndependentTimeHelper, ElapsedDaysCompareCalendarDates) {
    auto at = [](int day, int hour) {
        IndependentTime t;
        t.timeTicks = Tavo::Core::DateTimeTicks::FromDateTime({2025, 3, day, hour, 0, 0, 0});
        return t;
    };
    IndependentTime lateEvening = at(1, 23), earlyMorning = at(2, 1);
    EXPECT_TRUE(
        IndependentTimeHelper::IsEllapsedDays(&earlyMorning, &lateEvening, 1));  // two hours, next date
    // With the arguments swapped the first time is the earlier one, and no day has passed.
    EXPECT_FALSE(IndependentTimeHelper::IsEllapsedDays(&lateEvening, &earlyMorning, 1));
    // A missing first time counts as elapsed, whatever the number of days.
    EXPECT_TRUE(IndependentTimeHelper::IsEllapsedDays(nullptr, &lateEvening, 5));
    // The result is 123,456,789 / 10,000 with the fraction cut off; rounding would give 12,346.
    EXPECT_EQ(IndependentTimeHelper::CalcTicks(123'456'789), 12'345);
    EXPECT_EQ(lateEvening.time().hour, 23);
    EXPECT_TRUE(IndependentTime{}.isEmpty());
}

TEST(IndependentTimeHelper, OffsetShiftsTheDate) {
    Engine::Platform::SetClockForTests([] { return Engine::LocalDateTime{2025, 12, 31, 12, 0, 0, 0}; });
    IndependentTimeHelper helper;
    // One day added to 31 December must carry into the month and the year and leave the hour at
    // 12.
    helper.DebugNextDay();
    auto t = helper.GetIndependentTime();
    Engine::Platform::SetClockForTests({});
    EXPECT_EQ(t.time(), (Engine::LocalDateTime{2026, 1, 1, 12, 0, 0, 0}));
}

namespace {
struct Container : Motions::ITransformContainer {
    Engine::Transform* t = nullptr;
    Engine::Transform* transformValue() const override { return t; }
};
class MotionsTest : public TestSupport::AppTest {};
}  // namespace

TEST_F(MotionsTest, TransformContainerFallsBackToIdentity) {
    // The transform is null at first, so the point comes back unchanged; later the object's x of
    // 10 is added, and 1 becomes 11.
    Container c;
    EXPECT_EQ(Motions::TransformContainerExtensions::TransformPoint(c, {1, 2, 3}), Engine::Vector3(1, 2, 3));
    c.t = Engine::GameObject::Create("g")->transform();
    c.t->set_position({10, 0, 0});
    EXPECT_EQ(Motions::TransformContainerExtensions::TransformPoint(c, {1, 2, 3}), Engine::Vector3(11, 2, 3));
}
