#include <gtest/gtest.h>

#include "animated/paint/PaintControllerAnimated.h"
#include "core/asyncs/Promise.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "tests/animated/AnimatedFixture.h"

using namespace AnimatedFixtures;
using Engine::Color32;
using Engine::Vector2;

namespace {
constexpr Color32 kBlank{255, 255, 255, 0};
Color32 C32(Engine::Color c) { return Color32::FromColor(c); }
}  // namespace

class PaintControllerAnimatedTest : public AnimatedTest {
protected:
    void SetUp() override {
        BuildPainter();
        StartPainter();
    }
    // Pixels of the lower-left quarter with a pixel of margin inside and outside its edges.
    bool Inside(int x, int y) const { return x < 31 && y < 31; }
    bool Outside(int x, int y) const { return x > 32 || y > 32; }
};

TEST_F(PaintControllerAnimatedTest, InstantFillCoversOnlyTheGroupRectangle) {
    EXPECT_EQ(painter->PaintTexture()->width(), 64);
    EXPECT_EQ(painter->PaintTexture()->name(), "PaintTexture");
    AimAtLowerLeft();
    painter->InstantFill(1, false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (Inside(x, y)) {
                ASSERT_EQ(Px(x, y), C32(kWhite)) << x << "," << y;
            }
            if (Outside(x, y)) {
                ASSERT_EQ(Px(x, y), kBlank) << x << "," << y;
            }
        }
    // An index outside the palette keeps the fill's previous color; erase goes back to blank.
    painter->InstantFill(9, false);
    EXPECT_EQ(Px(10, 10), C32(kWhite));
    painter->InstantFill(0, true);
    EXPECT_EQ(Px(10, 10), kBlank);
    painter->InstantFill(0, false);
    EXPECT_EQ(Px(10, 10), C32(kInk));
    painter->Clear();
    EXPECT_EQ(Px(10, 10), kBlank);
    EXPECT_EQ(Px(50, 50), kBlank);
}

TEST_F(PaintControllerAnimatedTest, AStrokeOnTheZoomedGroupPaintsItsPlaceOfThePage) {
    AimAtLowerLeft();
    int begins = 0, ends = 0;
    [[maybe_unused]] auto b = painter->OnPaintBegin.Subscribe([&] { ++begins; });
    [[maybe_unused]] auto e = painter->OnPaintEnd.Subscribe([&] { ++ends; });
    // World x -3..3 at y 0 maps to view -4..-1 (the group's centre -2.5 plus p / 2): page x 6..26, row 16.
    Stroke({-3, 0}, {3, 0});
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Px(16, 16), C32(kRed));
    EXPECT_EQ(Px(10, 16), C32(kRed));
    EXPECT_EQ(Px(16, 28), kBlank);
    EXPECT_FALSE(painter->Paint());
    // A touch starting outside the draw area and sliding in starts the stroke where it enters.
    Stroke({-7, -1}, {-4, -1}, 3);
    EXPECT_EQ(begins, 2);
    // Nothing lands outside the group's rectangle, however far the stroke goes.
    Stroke({3, 2}, {4.9f, 2});
    for (int y = 0; y < 64; ++y)
        for (int x = 33; x < 64; ++x) ASSERT_EQ(Px(x, y), kBlank) << x << "," << y;
    painter->SetToolIndex(6);  // the tool count: ignored
    EXPECT_EQ(painter->ToolIndex(), 0);
}

TEST_F(PaintControllerAnimatedTest, DrawLineTracesAClosedPathWithThePencilAndIgnoresTouches) {
    AimAtLowerLeft();
    std::vector<Engine::Vector3> square{{-4, -4, 0}, {4, -4, 0}, {4, 4, 0}, {-4, 4, 0}};
    int ends = 0;
    [[maybe_unused]] auto e = painter->OnPaintEnd.Subscribe([&] { ++ends; });
    auto line = painter->DrawLine(square, 0, 1, {0, 0, 0}, false);
    EXPECT_TRUE(painter->AutoDrawing());
    EXPECT_TRUE(painter->_pencilObject->activeSelf());
    Push(Engine::InputEventType::PointerDown, {0, 0});
    Frames(30);
    EXPECT_FALSE(line.IsCompleted());
    Push(Engine::InputEventType::PointerUp, {0, 0});
    Frames(35);
    ASSERT_TRUE(line.IsCompleted());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(painter->_pencilObject->activeSelf());
    EXPECT_FALSE(painter->AutoDrawing());
    // The outline at view -2.5 +- 2: page 3.2 .. 28.8; the touch in the middle painted nothing.
    EXPECT_EQ(Px(16, 3), C32(kInk));
    EXPECT_EQ(Px(28, 16), C32(kInk));
    EXPECT_EQ(Px(16, 16), kBlank);

    // Backwards with the eraser, twice as fast.
    auto back = painter->DrawLine(square, 0, 1, {0, 0, 0}, true);
    EXPECT_TRUE(painter->_eraserObject->activeSelf());
    Frames(33);
    ASSERT_TRUE(back.IsCompleted());
    EXPECT_EQ(Px(16, 3), kBlank);
}

TEST_F(PaintControllerAnimatedTest, SaveAndCopyFromRoundTripThePainting) {
    AimAtLowerLeft();
    painter->InstantFill(0, false);
    Stroke({-3, 0}, {3, 0});
    std::vector<Color32> before = painter->PaintTexture()->GetPixels32();
    std::string path = (dataDir.path() / "AnimatedColoring2" / "Bear.png").string();
    painter->Save(path);
    auto bytes = Engine::Files::ReadAllBytes(path);
    Engine::Image image = Engine::ImageCodec::DecodePng(bytes.data(), bytes.size());
    ASSERT_EQ(image.width, 64);
    painter->Clear();
    ASSERT_EQ(Px(16, 16), kBlank);
    painter->CopyFrom(Engine::Texture::FromImage(image, "Saved"));
    EXPECT_EQ(painter->PaintTexture()->GetPixels32(), before);
}
