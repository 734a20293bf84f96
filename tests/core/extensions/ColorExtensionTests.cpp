/*
 * Fixes the exact results of turning float colours into bytes, packed integers and hex text, of
 * varying a colour at random, and of cutting UTF-8 text to a length. Channels are scaled by 255
 * and truncated, never rounded, so the expected numbers below follow from that product.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/extensions/ColorExtension.h"
#include "core/extensions/StringExtension.h"
#include "engine/core/Random.h"

using Engine::Color;
using Tavo::Core::ColorExtension;

TEST(ColorExtension, ToByteTruncatesClampsAndMapsNaNToZero) {
    // Truncation shows in 0.999 * 255 = 254.7, which gives 254, and in 0.5 * 255 = 127.5, which
    // gives 127.
    struct Case {
        float in;
        int out;
    } cases[] = {{0.999f, 254},
                 {1.0f, 255},
                 {0.5f, 127},
                 {-0.2f, 0},
                 {7.0f, 255},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 255},
                 {-std::numeric_limits<float>::infinity(), 0}};
    for (auto c : cases) EXPECT_EQ(ColorExtension::ToByte(c.in), c.out) << c.in;
}

TEST(ColorExtension, PackedColorKeepsRedInTheLowByte) {
    EXPECT_EQ(ColorExtension::ToUInt32(Color(1, 0, 0, 1)), 255u + 255u * (1u << 24));
    // Read from the low byte up: 01 is red 1, 40 is green 64, FF is blue 255 and 80 is alpha 128.
    Color back = ColorExtension::ToColor(0x80FF4001u);
    EXPECT_FLOAT_EQ(back.r, 1 / 255.0f);
    EXPECT_FLOAT_EQ(back.g, 64 / 255.0f);
    EXPECT_FLOAT_EQ(back.b, 1.0f);
    EXPECT_FLOAT_EQ(back.a, 128 / 255.0f);
    // A round trip rounds each channel down to a multiple of 1/255.
    Color rt = ColorExtension::ToColor(ColorExtension::ToUInt32(Color(0.3f, 0.7f, 0.999f, 0.5f)));
    // 0.3 * 255 is 76.5 and becomes 76; 0.7 * 255 is 178.5 and becomes 178.
    EXPECT_FLOAT_EQ(rt.r, 76 / 255.0f);
    EXPECT_FLOAT_EQ(rt.g, 178 / 255.0f);
    EXPECT_FLOAT_EQ(rt.b, 254 / 255.0f);
    EXPECT_FLOAT_EQ(rt.a, 127 / 255.0f);
}

TEST(ColorExtension, HexTextIsUpperCaseWithoutAlpha) {
    EXPECT_EQ(ColorExtension::ToRGBHex(Color(1, 0.5f, 0, 1)), "#FF7F00");
    // Green is 0.04 * 255 = 10.2, so 0A with its leading zero; the alpha of 0 leaves no mark on
    // the text.
    EXPECT_EQ(ColorExtension::ToRGBHex(Color(0, 0.04f, 0.999f, 0)), "#000AFE");
}

TEST(ColorExtension, AlphaHelpers) {
    EXPECT_EQ(ColorExtension::WithAlpha(Color(0.1f, 0.2f, 0.3f, 0.4f), 0.9f), Color(0.1f, 0.2f, 0.3f, 0.9f));
    // Blend multiplies the existing alpha, 0.5 * 0.5 = 0.25, where WithAlpha replaces it.
    EXPECT_EQ(ColorExtension::Blend(Color(0.1f, 0.2f, 0.3f, 0.5f), 0.5f), Color(0.1f, 0.2f, 0.3f, 0.25f));
}

TEST(ColorExtension, RandVariateMovesEachChannelWithinItsAmountAndIsOpaque) {
    // A fixed seed makes the 200 samples the same on each run.
    Engine::Random::InitState(11);
    Color base = Color::HSVToRGB(0.02f, 0.5f, 0.5f);
    for (int i = 0; i < 200; ++i) {
        // A hue of 0.02 varied by 0.1 could reach -0.08, which is the case the clamp must catch.
        // The input alpha of 0.3 shows that the result is made opaque, not copied.
        Color c = ColorExtension::RandVariate(ColorExtension::WithAlpha(base, 0.3f), {0.1f, 0.2f, 0.0f});
        float h, s, v;
        Color::RGBToHSV(c, h, s, v);
        ASSERT_FLOAT_EQ(c.a, 1.0f);
        ASSERT_LE(h, 0.12f + 1e-4f);  // clamped at 0, never wrapped to near 1
        ASSERT_NEAR(s, 0.5f, 0.2f + 1e-4f);
        ASSERT_NEAR(v, 0.5f, 1e-4f);
    }
}

TEST(StringExtension, TruncateCountsUtf16UnitsAndNeverSplitsACodePoint) {
    using Tavo::Core::StringExtension;
    // The limit counts UTF-16 units although the text is UTF-8. The emoji takes units 3 and 4, so
    // a limit of 3 yields only "ab" and a limit of 4 keeps all its four bytes. The "c" stands in
    // its own literal because a hex escape would otherwise swallow it as another digit.
    struct Case {
        const char* text;
        int max;
        const char* out;
    } cases[] = {
        {"abcdef", 3, "abc"},
        {"ab", 3, "ab"},
        {"", 3, ""},
        {"ab", 0, ""},
        {"\xD0\xBF\xD1\x80\xD0\xB8", 2, "\xD0\xBF\xD1\x80"},  // Cyrillic: one unit each, two bytes
        // An emoji (two units) right at the cut is left out whole.
        {"ab\xF0\x9F\x98\x80"
         "c",
         3, "ab"},
        {"ab\xF0\x9F\x98\x80"
         "c",
         4, "ab\xF0\x9F\x98\x80"},
        // A stray byte counts as one unit and is never merged with its neighbours.
        {"a\xFF"
         "bc",
         2, "a\xFF"},
        {"a\xE2\x82", 2, "a\xE2"},
    };
    for (auto& c : cases)
        EXPECT_EQ(StringExtension::Truncate(c.text, c.max), c.out) << c.text << " " << c.max;
    EXPECT_THROW(StringExtension::Truncate("abc", -1), std::out_of_range);
}
