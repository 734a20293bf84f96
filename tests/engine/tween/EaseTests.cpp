/*
 * Checks the easing curves as plain functions of normalized time: exact values at chosen points,
 * the shared end points with clamped input, and the overshoot of one curve that leaves the 0 to 1
 * range.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using Engine::Ease;
using Engine::EaseValue;

TEST(Ease, ValuesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The in-out curves are sampled on both sides of the middle because each half has its own
    // formula: InOutQuad gives 2 * 0.25 * 0.25 = 0.125 at 0.25, and 1 - 0.125 = 0.875 at 0.75.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << int(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndClampsItsInput) {
    // Walking the enum by number relies on its values being contiguous, with Linear first and
    // InOutBounce last; a curve added outside that range would go untested.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseValue(Ease(e), 0), 0, 1e-6f) << e;
        EXPECT_NEAR(EaseValue(Ease(e), 1), 1, 1e-6f) << e;
        EXPECT_NEAR(EaseValue(Ease(e), 2), 1, 1e-6f) << e;
        EXPECT_NEAR(EaseValue(Ease(e), -1), 0, 1e-6f) << e;
    }
}

TEST(Ease, OutBackOvershootsBeforeSettling) {
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.09f);
    EXPECT_LT(peak, 1.11f);
}
