/*
 * Converts between calendar fields and tick counts by way of the day count of std::chrono, which
 * starts at 1970 and is shifted by a constant. The time of day is added on top of the whole days.
 * Ticks finer than a millisecond are dropped on the way back to fields.
 */
#include "core/values/ValueTypes.h"

namespace Tavo::Core::DateTimeTicks {

namespace {
using namespace std::chrono;
constexpr int64_t kTicksPerMillisecond = 10'000;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kEpochDays = 719'162;
}  // namespace

int64_t FromDateTime(const Engine::LocalDateTime& v) {
    auto ymd = year{v.year} / month{unsigned(v.month)} / day{unsigned(v.day)};
    // 1970-01-01 has the chrono count 0 and so becomes day 719,162, while 0001-01-01 becomes day
    // 0.
    int64_t dayCount = int64_t(sys_days{ymd}.time_since_epoch().count()) + kEpochDays;
    int64_t seconds = int64_t(v.hour) * 3600 + int64_t(v.minute) * 60 + v.second;
    return dayCount * kTicksPerDay + seconds * kTicksPerSecond +
           int64_t(v.millisecond) * kTicksPerMillisecond;
}

Engine::LocalDateTime ToDateTime(int64_t ticks) {
    // Only the low 62 bits carry ticks in the binary form.
    ticks &= 0x3FFF'FFFF'FFFF'FFFFll;
    // The mask has also made the value non-negative, so the division and the remainder split it
    // into whole days and a time of day shorter than one day.
    int64_t dayCount = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    year_month_day ymd{sys_days{} + days{dayCount - kEpochDays}};
    Engine::LocalDateTime out;
    out.year = int(ymd.year());
    out.month = int(unsigned(ymd.month()));
    out.day = int(unsigned(ymd.day()));
    int64_t seconds = rest / kTicksPerSecond;
    out.hour = int(seconds / 3600);
    // For 3,725 seconds the hour is 1, the minute 62 % 60 = 2 and the second 5.
    out.minute = int(seconds / 60 % 60);
    out.second = int(seconds % 60);
    out.millisecond = int(rest % kTicksPerSecond / kTicksPerMillisecond);
    return out;
}

}  // namespace Tavo::Core::DateTimeTicks
