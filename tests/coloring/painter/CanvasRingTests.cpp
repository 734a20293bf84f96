#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "coloring/painter/CanvasRing.h"

namespace Pigmo::Minigames::Coloring {
namespace {

using Pixels = std::vector<uint8_t>;

Pixels Of(const Engine::Texture& t) { return Pixels(t.data(), t.data() + t.byteSize()); }

// The ring as full copies, the way it behaved before it kept its earlier entries as tiles.
struct CopyRing {
    std::vector<Pixels> slots;
    void Snapshot() {
        std::rotate(slots.begin(), slots.end() - 1, slots.end());
        slots[0] = slots[1];
    }
    void Undo() { std::rotate(slots.begin(), slots.begin() + 1, slots.end()); }
};

// A canvas of 3 x 2 tiles, the right and top ones clipped, drawn on with rectangles of flat
// colour, of a gradient (a tile that must be stored) and of the colour already there (marked
// but unchanged), between snapshots, undos and copies of the live canvas to every entry. Every
// entry of the ring must hold, byte for byte, what the full copies hold.
TEST(CanvasRing, EveryEntryHoldsWhatFullCopiesWouldThroughDrawingSnapshotsAndUndos) {
    constexpr int W = 150, H = 70;
    std::mt19937 rng(7);
    for (int count : {1, 2, 4}) {
        SCOPED_TRACE(count);
        CanvasRing ring;
        ring.Create(count, W, H);
        CopyRing model;
        model.slots.assign(size_t(count), Of(*ring.Live()));
        const Engine::RenderTexture* liveTexture = ring.Live().get();
        for (int step = 0; step < 400; ++step) {
            const int op = int(rng() % 11);
            if (op < 6) {
                const int x = int(rng() % W), y = int(rng() % H);
                const int w = 1 + int(rng() % uint32_t(W - x)) % 80,
                          h = 1 + int(rng() % uint32_t(H - y)) % 40;
                const int kind = int(rng() % 3);
                const uint8_t c = uint8_t(rng());
                uint8_t* live = ring.Live()->data();
                for (int yy = y; yy < y + h; ++yy)
                    for (int xx = x; xx < x + w; ++xx) {
                        uint8_t* p = live + (size_t(yy) * W + size_t(xx)) * 4;
                        if (kind == 0)
                            p[0] = p[1] = p[2] = p[3] = c;
                        else if (kind == 1)
                            p[0] = uint8_t(xx), p[1] = uint8_t(yy), p[2] = c, p[3] = 255;
                    }
                ring.MarkDirty({x, y, w, h});
                model.slots[0] = Of(*ring.Live());
            } else if (op < 8) {
                ring.RotateForSnapshot();
                if (count > 1) model.Snapshot();
            } else if (op < 9) {
                ring.RotateForUndo();
                if (count > 1) model.Undo();
            } else if (op < 10) {
                ring.CopyLiveToAll();
                for (auto& s : model.slots) s = model.slots[0];
            } else {
                // A clear: a snapshot, the live canvas overwritten with one colour.
                ring.RotateForSnapshot();
                ring.KeepLiveBeforeOverwrite();
                const Engine::Color32 c{uint8_t(rng()), 255, 255, uint8_t(rng())};
                ring.Live()->Fill(c);
                ring.MarkAllDirty();
                uint32_t colour;
                std::memcpy(&colour, &c, 4);
                ring.MarkLiveUniform(colour);
                if (count > 1) model.Snapshot();
                model.slots[0] = Of(*ring.Live());
            }
            ASSERT_EQ(ring.Live().get(), liveTexture) << "the live canvas stays one texture";
            ASSERT_EQ(Of(*ring.Live()), model.slots[0]) << step;
            // Reading every entry unpacks it; check only now and then so that most steps run
            // on packed entries.
            if (step % 7 == 0) {
                for (int i = 1; i < count; ++i)
                    ASSERT_EQ(Of(*ring.At(i)), model.slots[size_t(i)]) << step << " " << i;
            }
        }
        // A blank ring holds about one canvas, not one a step.
        ring.CopyLiveToAll();
        ring.Live()->Fill({255, 255, 255, 0});
        ring.MarkAllDirty();
        ring.CopyLiveToAll();
        EXPECT_LT(ring.HeldBytes(), size_t(W) * H * 4 + 4096);
    }
}

// A stroke across a flat picture, as a child paints it; or noise, as no child does. Whatever
// draws marks what it drew, as the painter's drawing does.
void Paint(CanvasRing& ring, int step, bool noise) {
    Engine::Texture& t = *ring.Live();
    std::mt19937 rng{uint32_t(step)};
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (noise)
                t.SetPixel32(x, y, {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255});
            else if (std::abs(x - 10 * step) < 3)
                t.SetPixel32(x, y, {uint8_t(40 * step), 20, 200, 255});
    if (noise)
        ring.MarkAllDirty();
    else
        ring.MarkDirty({std::max(0, 10 * step - 2), 0, 5, t.height()});
}

// Every undo gives back the very bytes of its step, whether the picture packs (flat colour) or
// not (noise); reading a step gives it as it was.
TEST(CanvasRing, UndoStepsComeBackByteForByte) {
    for (bool noise : {false, true}) {
        SCOPED_TRACE(noise ? "noise" : "strokes");
        CanvasRing ring;
        ring.Create(4, 64, 48);
        std::vector<Pixels> states{Of(*ring.Live())};
        for (int step = 1; step <= 3; ++step) {
            ring.RotateForSnapshot();
            EXPECT_EQ(Of(*ring.Live()), states.back()) << "the live canvas goes on from the last step";
            Paint(ring, step, noise);
            states.push_back(Of(*ring.Live()));
        }
        for (int step = 2; step >= 0; --step) {
            ring.RotateForUndo();
            EXPECT_EQ(Of(*ring.Live()), states[size_t(step)]) << step;
        }
        ring.RotateForSnapshot();
        Paint(ring, 1, noise);
        EXPECT_EQ(Of(*ring.At(1)), states[0]);
    }
}

}  // namespace
}  // namespace Pigmo::Minigames::Coloring
