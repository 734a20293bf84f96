#include "coloring/painter/CanvasRing.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/common/TestApp.h"

using Pigmo::Minigames::Coloring::CanvasRing;

namespace {

std::vector<uint8_t> Bytes(const Engine::Texture& t) { return {t.data(), t.data() + t.byteSize()}; }

// A stroke across a flat picture, as a child paints it; or noise, as no child does.
void Paint(Engine::Texture& t, int step, bool noise) {
    std::mt19937 rng{uint32_t(step)};
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (noise)
                t.SetPixel32(x, y, {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255});
            else if (std::abs(x - 10 * step) < 3)
                t.SetPixel32(x, y, {uint8_t(40 * step), 20, 200, 255});
}

class CanvasRingTest : public TestSupport::AppTest {};

}  // namespace

// The canvases kept for undo are packed, and every undo gives back the very bytes of its step,
// whether the picture packs (flat colour) or not (noise, kept as it is).
TEST_F(CanvasRingTest, UndoStepsArePackedAndComeBackByteForByte) {
    for (bool noise : {false, true}) {
        SCOPED_TRACE(noise ? "noise" : "strokes");
        CanvasRing ring;
        ring.Create(4, 64, 48);
        for (int i = 1; i < 4; ++i) EXPECT_TRUE(ring.IsPacked(i)) << "blank canvas " << i;
        std::vector<std::vector<uint8_t>> states{Bytes(*ring.Live())};
        for (int step = 1; step <= 3; ++step) {
            ring.RotateForSnapshot();
            EXPECT_EQ(Bytes(*ring.Live()), states.back()) << "the live canvas goes on from the last step";
            Paint(*ring.Live(), step, noise);
            states.push_back(Bytes(*ring.Live()));
            EXPECT_EQ(ring.IsPacked(1), !noise || step == 1) << "the step before holds the canvas before";
        }
        for (int step = 2; step >= 0; --step) {
            ring.RotateForUndo();
            EXPECT_FALSE(ring.IsPacked(0));
            EXPECT_EQ(Bytes(*ring.Live()), states[size_t(step)]) << step;
        }
        // Reading an undo step unpacks it as it was; Pack folds it again.
        ring.RotateForSnapshot();
        Paint(*ring.Live(), 1, noise);
        EXPECT_EQ(Bytes(*ring.At(1)), states[0]);
        EXPECT_FALSE(ring.IsPacked(1));
        ring.Pack();
        EXPECT_EQ(ring.IsPacked(1), true) << "a blank step always packs";
    }
}
