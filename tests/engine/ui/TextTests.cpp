/*
 * Checks text from bytes to pixels: UTF-8 decoding, glyph loading, line layout, and the Text
 * component drawn on the screen. Expected layout positions are computed from the font's own
 * advances and metrics instead of being fixed numbers. Tests that measure or draw with the DejaVu
 * font start with REQUIRE_FONT and are skipped where it cannot be loaded. The font object is
 * shared by the tests, so its glyph cache carries over from one to the next.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// The static is set on the first call only, so a failed load is not retried and stays null for the
// whole run.
FontPtr DejaVu() {
    static FontPtr f = Font::LoadFile(Font::DefaultPath);
    return f;
}

// GTEST_SKIP returns from the function it stands in, so this belongs in the test body itself,
// before the first use of the font.
#define REQUIRE_FONT() \
    if (!DejaVu()) GTEST_SKIP() << "fonts-dejavu-core is not installed"

// The code points of one laid-out line, as UTF-8.
std::string LineText(const TextLayout& l, size_t line) {
    std::string s;
    // The glyph range is half-open, so an empty line has equal ends and gives an empty string.
    for (size_t k = l.lines[line].firstGlyph; k < l.lines[line].endGlyph; ++k)
        Utf8::Append(s, l.glyphs[k].codePoint);
    return s;
}
std::vector<std::string> Lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (size_t i = 0; i < l.lines.size(); ++i) out.push_back(LineText(l, i));
    return out;
}
// Sums the whole-pixel advances with no kerning, giving the width that the layout tests expect for
// the same text. Utf8::Next moves i itself, so the loop has no step of its own.
int Advance(std::string_view s, int px) {
    int w = 0;
    for (size_t i = 0; i < s.size();) w += DejaVu()->GetGlyph(Utf8::Next(s, i), px).advance;
    return w;
}

}  // namespace

TEST(Utf8, MalformedSequencesReadAsReplacementAndDecodingAdvances) {
    // A bad sequence does not swallow what follows: after a lone \xD0 the A is still read. The
    // overlong pair gives two replacements and the surrogate three, one for each byte.
    struct Case {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"A\xD0\x96", U"A\u0416"},            // Latin and Cyrillic
        {"\xF0\x9F\x90\x9F", U"\U0001F41F"},  // four bytes
        {"\xD0", U"\uFFFD"},                  // cut short at the end
        {"\xD0"
         "A",
         U"\uFFFDA"},                             // continuation missing
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a UTF-16 surrogate
        {"\x80", U"\uFFFD"},                      // stray continuation
    };
    for (const auto& c : cases) {
        std::u32string got;
        // The loop ends only because Next moves i forward even on malformed bytes.
        for (size_t i = 0; i < c.bytes.size();) got += Utf8::Next(c.bytes, i);
        EXPECT_EQ(got, c.expected) << "bytes of length " << c.bytes.size();
    }
    // Stepping back from the end at 3 passes over the continuation byte at 2 and stops at 1, where
    // Ж begins.
    EXPECT_EQ(Utf8::Previous("a\xD0\x96", 3), 1u);
}

TEST(Font, CyrillicLettersHaveRealGlyphs) {
    REQUIRE_FONT();
    // This reference is held while the loop asks for more glyphs, so the test relies on GetGlyph
    // leaving earlier glyphs in place.
    const Glyph& missing = DejaVu()->GetGlyph(0xE000, 24);  // private use: the missing-glyph box
    for (char32_t cp : std::u32string(U"ПриветЖЯёA")) {
        const Glyph& g = DejaVu()->GetGlyph(cp, 24);
        EXPECT_GT(g.width * g.height, 0) << "U+" << std::hex << uint32_t(cp);
        EXPECT_NE(g.coverage, missing.coverage) << "U+" << std::hex << uint32_t(cp);
        EXPECT_GT(g.advance, 0);
    }
}

// The two failures differ: a file that is not there gives null and a log line with its path, while
// bytes that are no font throw.
TEST(Font, MissingOrBrokenFileIsAnErrorNamingIt) {
    LogCapture log;
    EXPECT_EQ(Font::LoadFile("/nonexistent/Nope.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("[Font] /nonexistent/Nope.ttf: file not found"));
    EXPECT_THROW(Font::FromBytes({1, 2, 3}, "junk"), std::runtime_error);
}

TEST(TextLayout, WrapsAtSpacesAndBetweenLettersOfLongWords) {
    REQUIRE_FONT();
    const int px = 20;
    int fit = Advance("aa bb", px);
    // The space at a break stays on its line but does not count toward the width, so "aa bb " fits
    // in the width of "aa bb". One pixel less puts each word on its own line, as "bb aa" is just
    // as wide. An empty text still gives one line, and a final newline opens an empty one.
    struct Case {
        const char* text;
        int width;
        HorizontalWrapMode mode;
        std::vector<std::string> lines;
    } cases[] = {
        {"aa bb cc", fit, HorizontalWrapMode::Wrap, {"aa bb ", "cc"}},
        {"aa bb aa", fit - 1, HorizontalWrapMode::Wrap, {"aa ", "bb ", "aa"}},
        {"aa bb cc", Advance("aa bb cc", px), HorizontalWrapMode::Wrap, {"aa bb cc"}},
        {"aa bb cc", 10, HorizontalWrapMode::Overflow, {"aa bb cc"}},
        {"aaaaaa", Advance("aaa", px), HorizontalWrapMode::Wrap, {"aaa", "aaa"}},
        {"a\n\nb", 1000, HorizontalWrapMode::Wrap, {"a", "", "b"}},
        {"a\r\nb\n", 1000, HorizontalWrapMode::Wrap, {"a", "b", ""}},
        {"Жук жёлтый", Advance("жёлтый", px), HorizontalWrapMode::Wrap, {"Жук ", "жёлтый"}},
        {"", 100, HorizontalWrapMode::Wrap, {""}},
    };
    for (const auto& c : cases) {
        TextSettings s;
        s.pixelSize = px;
        s.width = c.width;
        // Tall enough that the height does not limit the lines in these rows.
        s.height = 1000;
        s.horizontalOverflow = c.mode;
        EXPECT_EQ(Lines(LayoutText(*DejaVu(), c.text, s)), c.lines) << c.text << " in " << c.width;
    }
}

// Best fit keeps a label inside its box: the largest size at which every word stays whole and
// every line fits, never below the least size, and the asked size when it already fits.
TEST(TextLayout, BestFitShrinksUntilWordsAndLinesFit) {
    REQUIRE_FONT();
    struct Case {
        const char* text;
        int width, height;
        bool fitsAt40;
    } cases[] = {
        {"Collections", Advance("Collections", 40) - 10, 140, false},  // a word too wide for the box
        {"Connect all the animal friends!", Advance("Connect all the", 40), 60, false},  // too many lines
        {"Коллекции", Advance("Коллекции", 40) - 4, 140, false},
        {"Play", 400, 100, true},
    };
    for (const auto& c : cases) {
        TextSettings s;
        s.pixelSize = 40;
        s.width = c.width;
        s.height = c.height;
        // Laid out first without best fit, to prove that size 40 alone gives the expected answer
        // and that the shrinking below is really needed.
        EXPECT_EQ(LayoutText(*DejaVu(), c.text, s).fits, c.fitsAt40) << c.text;
        s.bestFit = true;
        s.minPixelSize = 8;
        TextLayout l = LayoutText(*DejaVu(), c.text, s);
        EXPECT_TRUE(l.fits) << c.text;
        if (c.fitsAt40) {
            EXPECT_EQ(l.pixelSize, 40) << c.text;
            continue;
        }
        EXPECT_LT(l.pixelSize, 40) << c.text;
        // One size larger no longer fits: the fit is the largest.
        TextSettings bigger = s;
        // With best fit left on, the layout would search for a size again instead of using exactly
        // this one.
        bigger.bestFit = false;
        bigger.pixelSize = l.pixelSize + 1;
        EXPECT_FALSE(LayoutText(*DejaVu(), c.text, bigger).fits) << c.text;
        for (const auto& line : l.lines) EXPECT_LE(line.width, c.width) << c.text;
    }
    // Below the least size the text stays at it and says it does not fit.
    TextSettings tiny;
    tiny.pixelSize = 40;
    tiny.width = 20;
    tiny.height = 20;
    tiny.bestFit = true;
    tiny.minPixelSize = 12;
    TextLayout l = LayoutText(*DejaVu(), "Collections", tiny);
    EXPECT_EQ(l.pixelSize, 12);
    EXPECT_FALSE(l.fits);
}

TEST(TextLayout, AlignsLinesAndTheBlockInTheBox) {
    REQUIRE_FONT();
    TextSettings s;
    s.pixelSize = 20;
    s.width = 200;
    s.height = 100;
    FontMetrics m = DejaVu()->Metrics(20);
    // For one line the block is ascender plus descender, and baselines are measured down from the
    // top of the box. With an ascender of 19 and a descender of 5, the middle baseline would be
    // (100 - 24) / 2 + 19 = 57 and the lower one 95.
    int w = Advance("ab ", 20) - Advance(" ", 20);  // trailing space not counted
    int block = m.ascender + m.descender;
    struct Case {
        TextAnchor a;
        int x, baseline;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, m.ascender},
        {TextAnchor::UpperCenter, (200 - w) / 2, m.ascender},
        {TextAnchor::UpperRight, 200 - w, m.ascender},
        {TextAnchor::MiddleLeft, 0, (100 - block) / 2 + m.ascender},
        {TextAnchor::MiddleCenter, (200 - w) / 2, (100 - block) / 2 + m.ascender},
        {TextAnchor::LowerRight, 200 - w, 100 - m.descender},
    };
    for (const auto& c : cases) {
        s.alignment = c.a;
        TextLayout l = LayoutText(*DejaVu(), "ab ", s);
        // Must stop the test on failure, because the checks below index the first line.
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_EQ(l.lines[0].x, c.x) << int(c.a);
        EXPECT_EQ(l.lines[0].baseline, c.baseline) << int(c.a);
        EXPECT_EQ(l.glyphs[1].x, c.x + Advance("a", 20)) << int(c.a);
    }
}

TEST(TextLayout, TruncationKeepsWhatFitsButAtLeastOneLine) {
    REQUIRE_FONT();
    FontMetrics m = DejaVu()->Metrics(20);
    TextSettings s;
    s.pixelSize = 20;
    s.width = 500;
    // Two lines need one line height between their baselines plus one ascender and descender. That
    // exact height keeps two lines, and a pixel less keeps one. A height of 3 holds no full line,
    // yet one remains.
    struct Case {
        int height;
        VerticalWrapMode mode;
        size_t kept;
    } cases[] = {
        {m.lineHeight + m.ascender + m.descender, VerticalWrapMode::Truncate, 2},
        {m.lineHeight + m.ascender + m.descender - 1, VerticalWrapMode::Truncate, 1},
        {3, VerticalWrapMode::Truncate, 1},
        {3, VerticalWrapMode::Overflow, 3},
    };
    for (const auto& c : cases) {
        s.height = c.height;
        s.verticalOverflow = c.mode;
        TextLayout l = LayoutText(*DejaVu(), "one\ntwo\nthree", s);
        EXPECT_EQ(l.lines.size(), c.kept) << c.height;
        // Counts the lines before truncation, so it is 3 in every row.
        EXPECT_EQ(l.totalLines, 3);
    }
}

TEST(TextLayout, CaretStopsFollowLinesAndCodePoints) {
    REQUIRE_FONT();
    TextSettings s;
    s.pixelSize = 20;
    s.width = 500;
    s.height = 500;
    std::string t = "аб\nc";  // two 2-byte letters, a newline, a Latin letter
    // CaretAt takes byte offsets: а is at 0, б at 2, the newline at 4, c at 5 and the end at 6.
    // Offsets 4 and 5 are neighbours in the text but stand on different lines.
    TextLayout l = LayoutText(*DejaVu(), t, s);
    ASSERT_EQ(l.carets.size(), 5u);  // before а, б, \n, c, and the end
    EXPECT_EQ(l.CaretAt(2).x, Advance("а", 20));
    EXPECT_EQ(l.CaretAt(4).x, Advance("аб", 20));  // before the newline: end of line 0
    EXPECT_EQ(l.CaretAt(5).x, 0);                  // line 1
    EXPECT_EQ(l.CaretAt(5).baseline, l.CaretAt(0).baseline + l.lineStep);
    EXPECT_EQ(l.CaretAt(t.size()).x, Advance("c", 20));
}

class TextTest : public TestSupport::UiPixelTest {};

TEST_F(TextTest, CyrillicLabelRendersNonEmptyGlyphsInItsColor) {
    REQUIRE_FONT();
    // A 200 x 40 box centred on the screen: x 60..260, y 70..110.
    auto* t = Add<Text>("Label", {0, 0}, {200, 40});
    t->set_font(DejaVu());
    t->set_text("Привет, мир");
    t->set_fontSize(24);
    t->set_color(Color(1, 0, 0, 1));
    Frames(1);
    ASSERT_TRUE(t->renderedTexture());
    // The same count over the whole screen must match this one, which shows that no ink falls
    // outside the box.
    int lit = CountLit(60, 70, 260, 110);
    EXPECT_GT(lit, 150);
    EXPECT_EQ(CountLit(0, 0, W, H), lit) << "ink outside the box";
    // Holds for the partly covered edge pixels too, which are darker red but gain no green or
    // blue.
    EXPECT_EQ(Count(60, 70, 260, 110, [](Color32 c) { return c.g != 0 || c.b != 0; }), 0);
    EXPECT_GT(Count(60, 70, 260, 110, [](Color32 c) { return c.r == 255; }), 20)
        << "glyph cores fully covered";
    // Upper-left aligned: ink starts at the left edge and hangs from the top.
    EXPECT_EQ(CountLit(60, 70, 64, 110) > 0, true);
    // Screen y runs upward, so 70..80 is the bottom of the box, which a single line hung from the
    // top does not reach.
    EXPECT_EQ(CountLit(60, 70, 260, 80), 0);
}

TEST_F(TextTest, StillLabelIsRasterisedOnceAndAgainOnlyWhenItChanges) {
    REQUIRE_FONT();
    auto* t = Add<Text>("Label", {0, 0}, {200, 40});
    t->set_font(DejaVu());
    t->set_text("Счёт: 1");
    Frames(5);
    EXPECT_EQ(t->rasterCount(), 1);
    // Read here and compared as a difference, since earlier tests may already have filled the
    // shared cache.
    size_t glyphs = DejaVu()->cachedGlyphCount();
    t->set_text("Счёт: 2");
    Frames(3);
    EXPECT_EQ(t->rasterCount(), 2);
    EXPECT_EQ(DejaVu()->cachedGlyphCount(), glyphs + 1);  // only the new digit
    t->rectTransform()->set_anchoredPosition({10, 0});    // moving is not re-laying out
    Frames(2);
    EXPECT_EQ(t->rasterCount(), 2);
    t->set_alignment(TextAnchor::MiddleRight);
    Frames(1);
    EXPECT_EQ(t->rasterCount(), 3);
    // Without forced composites a still label leaves the screen idle.
    auto& rendering = Rendering::Of(app);
    // The fixture forces a composite every frame, which would hide whether the label itself asks
    // for one. Two frames then let pending changes settle before the count is read.
    rendering.set_forceEveryFrame(false);
    Frames(2);
    uint64_t composites = rendering.compositeCount();
    Frames(5);
    EXPECT_EQ(rendering.compositeCount(), composites);
    EXPECT_EQ(t->rasterCount(), 3);
}

TEST_F(TextTest, CenteredLabelInkIsCentered) {
    REQUIRE_FONT();
    auto* t = Add<Text>("Label", {0, 0}, {300, 100});
    t->set_font(DejaVu());
    t->set_text("Ш");
    t->set_fontSize(40);
    t->set_alignment(TextAnchor::MiddleCenter);
    Frames(1);
    // The screen is split at its centre, 160 across and 90 up, which is also the centre of the
    // label. Ш is nearly symmetrical, so both sides should hold similar ink; with 400 lit pixels
    // in all, a difference of up to 50 passes.
    int left = CountLit(0, 0, 160, H), right = CountLit(160, 0, W, H);
    int below = CountLit(0, 0, W, 90), above = CountLit(0, 90, W, H);
    EXPECT_GT(left, 50);
    EXPECT_NEAR(left, right, (left + right) / 8);
    // Ш sits on the baseline with nothing below it: the block centre is between ascender and
    // descender, so ink leans upward only by the descender's share.
    EXPECT_GT(above, below / 2);
    EXPECT_GT(below, 0);
}

// Needs neither the font nor a frame, because set_text already replaces the bad byte. The expected
// bytes EF BF BD are U+FFFD in UTF-8.
TEST_F(TextTest, MalformedTextShowsReplacementCharacter) {
    auto* t = Add<Text>("Label", {0, 0}, {200, 40});
    t->set_text("a\xFF");
    EXPECT_EQ(t->text(), "a\xEF\xBF\xBD");
}
