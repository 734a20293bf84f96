/*
 * Pins down the edge behaviour of the value types: ranges, noise, stored dates and scene paths.
 * Ranges are checked at, beyond and between their ends, including empty and inverted ones, and
 * random draws are seeded so that a failure repeats. Dates and time spans are compared as tick
 * counts.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/values/Noise.h"
#include "core/values/Ranges.h"
#include "core/values/ValueTypes.h"

using Tavo::Core::RangeFloat;
using Tavo::Core::RangeInteger;

TEST(RangeFloat, InterpolationClampAndRangeTest) {
    RangeFloat r(0, 10);
    EXPECT_FLOAT_EQ(r.Lerp(-1), 0);
    EXPECT_FLOAT_EQ(r.Lerp(0.5f), 5);
    EXPECT_FLOAT_EQ(r.Lerp(2), 10);
    // Lerp clamps its position but UnLerp does not: 15 in the range 0 to 10 gives 15 / 10 = 1.5.
    EXPECT_FLOAT_EQ(r.UnLerp(15), 1.5f);
    EXPECT_FLOAT_EQ(r.Clamp(-3), 0);
    EXPECT_TRUE(r.IsInRange(10));
    EXPECT_FALSE(r.IsInRange(10.001f));
    // The length is the distance between the ends, so it stays positive when they are swapped.
    EXPECT_FLOAT_EQ(RangeFloat(3, -1).length(), 4);
}

TEST(RangeFloat, EmptyRangeUnLerpIsNotANumberOrInfinity) {
    // Both ends are equal, so the division is by zero: 0 / 0 is not a number and 1 / 0 is
    // infinite. Callers must expect that.
    RangeFloat r(2, 2);
    EXPECT_TRUE(std::isnan(r.UnLerp(2)));
    EXPECT_TRUE(std::isinf(r.UnLerp(3)));
}

TEST(RangeFloat, InvertedRangeClampTestsMinFirst) {
    // The ends are kept as given, not sorted, so 5 does not come back as itself even though it
    // lies between them.
    RangeFloat r(10, 0);
    EXPECT_FLOAT_EQ(r.Clamp(5), 10);   // below min
    EXPECT_FLOAT_EQ(r.Clamp(-5), 10);  // below min
    EXPECT_FLOAT_EQ(r.Clamp(20), 0);   // not below min: max
}

TEST(RangeFloat, RandomStaysInsideBothEnds) {
    Engine::Random::InitState(7);
    RangeFloat r(0.75f, 1.25f);
    for (int i = 0; i < 1000; ++i) {
        float v = r.Random();
        ASSERT_GE(v, 0.75f);
        ASSERT_LE(v, 1.25f);
    }
}

TEST(RangeInteger, RandomExcludesMaxAndRandomInclusiveReachesIt) {
    Engine::Random::InitState(3);
    RangeInteger r(1, 3);
    bool sawMaxInclusive = false;
    for (int i = 0; i < 500; ++i) {
        int v = r.Random();
        // The upper end 3 is left out here, whereas RandomInclusive below must also reach it
        // within the 500 draws.
        ASSERT_TRUE(v == 1 || v == 2) << v;
        int w = r.RandomInclusive();
        ASSERT_TRUE(w >= 1 && w <= 3) << w;
        sawMaxInclusive |= w == 3;
    }
    EXPECT_TRUE(sawMaxInclusive);
    EXPECT_EQ(r.Clamp(3), 3);
    EXPECT_EQ(r.Clamp(4), 3);
    EXPECT_TRUE(r.IsInRange(1));
    EXPECT_EQ(RangeInteger(5, 2).length(), 3);
}

TEST(Noise, ValuesStayInTheRangeAndIndicesInTheCount) {
    // No range is set, so the limits 0.9 and 1.1 below are the defaults of a new object.
    Tavo::Core::Noise noise;
    Tavo::Core::NoiseIndex index;
    for (float u = 0; u < 20; u += 0.37f) {
        float v = noise.GetNoiseValue(u);
        ASSERT_GE(v, 0.9f);
        ASSERT_LE(v, 1.1f);
        int i = index.GetNoiseValue(u, 5);
        ASSERT_GE(i, 0);
        ASSERT_LT(i, 5);
    }
    // Positions the noise cannot place still give an index inside the count.
    for (float u : {NAN, INFINITY, 1e30f}) {
        int i = Tavo::Core::NoiseIndex::GetNoiseValue(u, 1, 5);
        EXPECT_TRUE(i >= 0 && i < 5) << u << " " << i;
    }
}

TEST(DateTimeProxy, KeepsTheDateAsTicksSinceYearOne) {
    // A leap day with milliseconds, so the round trip through ticks shows whether either gets
    // lost.
    Engine::LocalDateTime t{2024, 2, 29, 13, 45, 7, 250};
    Tavo::Core::DateTimeProxy p(t);
    EXPECT_FALSE(p.isEmpty());
    EXPECT_EQ(p.value(), t);
    // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
    EXPECT_EQ(Tavo::Core::DateTimeTicks::FromDateTime({1970, 1, 1}), 621355968000000000ll);
    EXPECT_TRUE(Tavo::Core::DateTimeProxy().isEmpty());

    Tavo::Core::TimeSpanProxy span(std::chrono::milliseconds(1500));
    // A millisecond is 10,000 ticks, so 1500 ms gives 15,000,000.
    EXPECT_EQ(span._value, 15'000'000);
    EXPECT_TRUE(Tavo::Core::TimeSpanProxy().isEmpty());
}

TEST(SceneField, EmptyPathIsNull) {
    Tavo::Core::SceneField f;
    EXPECT_TRUE(f.isNull());
    f.set_ScenePath("Scenes/Menu");
    EXPECT_FALSE(f.isNull());
    EXPECT_EQ(static_cast<const std::string&>(f), "Scenes/Menu");
}
