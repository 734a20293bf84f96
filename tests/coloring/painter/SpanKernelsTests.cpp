#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coloring/painter/SpanKernels.h"

namespace Pigmo::Minigames::Coloring::SpanKernels {
namespace {

// A soft disc filling the square (zero corners and a zero border row and column), in one byte
// or four a texel; the colored form varies its channels so a swapped channel shows.
std::vector<uint8_t> Disc(int side, bool alphaOnly) {
    std::vector<uint8_t> px(size_t(side) * side * (alphaOnly ? 1 : 4));
    const double r = side * 0.5 - 1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x + 0.5 - side * 0.5, y + 0.5 - side * 0.5);
            const auto a = uint8_t(std::clamp((1 - d / r) / 0.4, 0.0, 1.0) * 255);
            const size_t i = size_t(y) * side + x;
            if (alphaOnly) {
                px[i] = a;
            } else {
                px[i * 4] = uint8_t(40 + x * 7), px[i * 4 + 1] = uint8_t(200 - y * 3), px[i * 4 + 2] = 180,
                       px[i * 4 + 3] = a;
            }
        }
    return px;
}

struct Case {
    std::string name;
    bool alphaOnly = true, bilinear = true, repeat = false;
    double scale = 1, angle = 0;  // brush texels a canvas pixel; the walk's turn
    bool clipped = true, pattern = false, paper = false, erase = false;
    Rgba tint{80, 150, 255, 255};
};

// Every form of the brush walked over rows of a painted canvas, partly inside a clip of ragged
// regions: the run form must leave the same bytes as the pixel-at-a-time form, and with the brush's
// extents given as without them.
TEST(SpanKernels, RunFormsWriteTheBytesOfThePerPixelForm) {
    const std::vector<Case> cases = {
        {"alpha"},
        {"alpha unclipped", true, true, false, 1, 0, false},
        {"alpha scaled down", true, true, false, 3.7},
        {"alpha scaled up", true, true, false, 0.31},
        {"alpha rotated", true, true, false, 1.3, 0.7},
        {"alpha rotated back", true, true, false, 0.8, -2.4},
        {"alpha point", true, false, false, 1.7},
        {"alpha repeat", true, true, true, 2.1, 0.3},
        {"rgba", false, true, false, 1.4},
        {"rgba rotated", false, true, false, 0.9, 1.1},
        {"translucent tint", true, true, false, 1.2, 0, true, false, false, false, {250, 20, 90, 140}},
        {"translucent tint rotated", true, true, false, 0.6, 2.0, true, false, false, false, {10, 220, 90, 77}},
        {"pattern", true, true, false, 1.1, 0, true, true},
        {"paper", false, true, false, 1.1, 0.2, true, false, true},
        {"erase", true, true, false, 1.5, 0, true, false, false, true},
        {"erase rotated rgba paper", false, true, false, 0.7, 0.9, true, false, true, true},
    };
    constexpr int kBrush = 48, kW = 160, kRows = 40;
    std::mt19937 rng(11);
    std::vector<uint8_t> ids(size_t(kW) * kRows);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = uint8_t((i / 7 + rng() % 3) % 4 == 0 ? 2 : 5);
    std::vector<uint8_t> canvas(size_t(kW) * kRows * 4);
    for (auto& b : canvas) b = uint8_t(rng());
    std::vector<uint8_t> patternPx(16 * 16 * 4), paperPx(32 * 32 * 4);
    for (auto& b : patternPx) b = uint8_t(rng());
    for (auto& b : paperPx) b = uint8_t(128 + rng() % 128);
    const ImageView pattern{patternPx.data(), 16, 16, false, true, true};
    const ImageView paper{paperPx.data(), 32, 32, false, false, true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> brushPx = Disc(kBrush, c.alphaOnly);
        const ImageView brush{brushPx.data(), kBrush, kBrush, c.alphaOnly, c.bilinear, c.repeat};
        std::vector<RowExtent> rows(kBrush);
        BrushExtents(brush, rows.data());
        std::vector<uint8_t> expected = canvas, runs = canvas, unextended = canvas;
        for (int y = 0; y < kRows; ++y) {
            // Rows start left of the brush and run past it, so both ends are trimmed.
            const double du = c.scale * std::cos(c.angle), dv = c.scale * std::sin(c.angle);
            const double u0 = kBrush * 0.5 - du * kW * 0.5 - dv * (y - kRows * 0.5) * 1.4,
                         v0 = kBrush * 0.5 - dv * kW * 0.5 + du * (y - kRows * 0.5) * 1.4;
            StampRun run;
            run.count = kW;
            run.ids = c.clipped ? ids.data() + size_t(y) * kW : nullptr;
            run.clip = 2;
            run.tint = c.tint;
            run.brush = brush;
            run.brushWalk = {int64_t(std::llround(u0 * 65536)), int64_t(std::llround(v0 * 65536)),
                             int64_t(std::llround(du * 65536)), int64_t(std::llround(dv * 65536))};
            if (c.pattern) {
                run.pattern = &pattern;
                run.patternWalk = {int64_t(y) * 40000, 9000, 47000, 0};
            }
            if (c.paper) {
                run.paper = &paper;
                run.paperWalk = {32768, int64_t(y) * 65536 + 32768, 65536, 0};
            }
            const size_t row = size_t(y) * kW * 4;
            run.dst = expected.data() + row;
            c.erase ? EraseEachPixel(run) : StampEachPixel(run);
            run.dst = unextended.data() + row;
            c.erase ? Erase(run) : Stamp(run);
            run.brushRows = rows.data();
            run.dst = runs.data() + row;
            c.erase ? Erase(run) : Stamp(run);
        }
        EXPECT_NE(expected, canvas);
        EXPECT_EQ(runs, expected);
        EXPECT_EQ(unextended, expected);
    }
}

TEST(SpanKernels, BrushExtentsFindEachRowsNonZeroColumns) {
    // Rows: blank, one texel at the left edge, a middle stretch with a zero inside, the right edge.
    const uint8_t alpha[4][6] = {{0, 0, 0, 0, 0, 0}, {9, 0, 0, 0, 0, 0}, {0, 3, 0, 4, 0, 0}, {0, 0, 0, 0, 0, 1}};
    RowExtent rows[4];
    BrushExtents({&alpha[0][0], 6, 4, true, true, false}, rows);
    EXPECT_GT(rows[0].first, rows[0].last);
    EXPECT_EQ(rows[1].first, 0);
    EXPECT_EQ(rows[1].last, 0);
    EXPECT_EQ(rows[2].first, 1);
    EXPECT_EQ(rows[2].last, 3);
    EXPECT_EQ(rows[3].first, 5);
    EXPECT_EQ(rows[3].last, 5);
    // Four bytes a texel read the alpha byte alone.
    uint8_t rgba[2 * 4] = {255, 255, 255, 0, 0, 0, 0, 7};
    RowExtent one;
    BrushExtents({rgba, 2, 1, false, true, false}, &one);
    EXPECT_EQ(one.first, 1);
    EXPECT_EQ(one.last, 1);
}

}  // namespace
}  // namespace Pigmo::Minigames::Coloring::SpanKernels
