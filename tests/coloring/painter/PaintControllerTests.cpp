/*
 * Plays touches through the painter on the fixture's 32 x 16 picture and checks the exact bytes
 * they leave on the live canvas, along with the undo count, the events raised and the work done
 * per frame. A painter test first changes what it needs on the rig, then calls Start, which
 * initializes, loads and runs the painter; touches pushed after that take effect only as frames
 * run. The region map decides which pixels a stroke may colour, and the ring of canvases holds the
 * states Undo goes back to. One test reads a region map alone, without a painter.
 */
#include <gtest/gtest.h>

#include "coloring/painter/PaintController.h"
#include "engine/input/Input.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/coloring/painter/PainterFixture.h"

using namespace PainterFixtures;
using Engine::InputEventType;
using Engine::Vector2;

// Pins the map the other tests rely on. Ink pixels belong to a region too: of the ink column x
// 15..16 one side goes left and one right, and of the ink row y 7..8 the lower line goes to B.
// That is why B's box is x 16, y 0, 16 wide and 8 high, with no gap for the ink.
TEST_F(PainterTest, FixtureHasThreeRegionsWithAAndCMeetingAcrossTheInk) {
    Start();
    EXPECT_EQ(Region(2, 2), A);
    EXPECT_EQ(Region(28, 2), B);
    EXPECT_EQ(Region(28, 13), C);
    EXPECT_EQ(Region(15, 13), A);  // the ink column is shared out between its neighbours
    EXPECT_EQ(Region(16, 13), C);
    EXPECT_EQ(painter->Regions()->Box(B), (Engine::RectInt{16, 0, 16, 8}));
}

// The region under the finger at the press holds for the whole stroke, so the moves that end in B
// leave B blank. However many frames it takes, the stroke costs one undo step.
TEST_F(PainterTest, BrushStrokeAcrossALinePaintsOnlyTheTouchedRegion) {
    Start();
    Stroke(WorldOfPixel(8, 4), WorldOfPixel(28, 4));  // from A across the ink into B
    EXPECT_EQ(PaintedRegions(), (std::vector<int>{A}));
    EXPECT_EQ(Px(8, 4), (Engine::Color32{255, 0, 0, 255}));
    EXPECT_TRUE(Painted(14, 4));
    EXPECT_FALSE(Painted(20, 4));
    EXPECT_EQ(painter->UndoCount(), 1);
}

TEST_F(PainterTest, TouchBetweenTwoRegionsPaintsOneOfThemNeverAThird) {
    Start();
    // Exactly between the texel centres of A (x 15) and C (x 16): a blend would read B.
    Vector2 uv{16.0f / 32.0f, 13.5f / 16.0f};
    // u = 0.5 is x 16.0 on the 32 texels, halfway between the centres 15.5 and 16.5. Blending 255
    // and 253 there gives 254, the id of B, which lies nowhere near; the nearest texel is
    // floor(16.0) = 16, so C.
    EXPECT_EQ(painter->GetMaskValue(uv), int(C)) << "the nearest texel, not the blend";
    Stroke(WorldOfPixel(16, 13.5f), WorldOfPixel(20, 13.5f));
    auto regions = PaintedRegions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_NE(regions[0], int(B));
}

TEST(RegionMap, MaskValueKeepsABlendOnlyWhenItIsOneOfItsTexels) {
    // One row of ids: 255 | 253 | 253 | 200.
    std::vector<Engine::Color32> px{
        {255, 255, 255, 255}, {255, 255, 255, 253}, {255, 255, 255, 253}, {255, 255, 255, 200}};
    auto map = Engine::Texture::FromPixels(4, 1, px);
    // Bilinear filtering is what makes false ids possible: with point sampling the cases below
    // could not tell a blend that is rejected from one that is kept.
    map->set_filterMode(Engine::FilterMode::Bilinear);
    // The texel position is u * 4 - 0.5. At u = 0.25 that is 0.5, so 255 and 253 blend to 254,
    // which neither texel holds, and the nearest texel, floor(0.25 * 4) = 1, gives 253. At 0.5
    // both neighbours are 253 and the blend stands. At 0.75 the blend of 253 and 200 is about 226,
    // so texel 3 gives 200. Coordinates outside 0..1 clamp to the end texels rather than wrap: 7.0
    // gives 200, not 255.
    struct Case {
        float u;
        int expected;
    } cases[] = {{0.125f, 255}, {0.25f, 253}, {0.3f, 253}, {0.5f, 253},
                 {0.75f, 200},  {-3.0f, 255}, {7.0f, 200}};
    for (auto c : cases) EXPECT_EQ(RegionMap::MaskValue(*map, {c.u, 0.5f}), c.expected) << c.u;
    // Unlike the % operator, which gives -1 here, Mod stays within 0..3, so stepping back from the
    // first entry lands on the last.
    EXPECT_EQ(PaintController::Mod(-1, 4), 3);
}

// The fill tool's single tile covers the whole paint area, so only the region map keeps the colour
// inside B. Each pixel is compared, since a leak of one pixel across the ink would otherwise go
// unseen.
TEST_F(PainterTest, FillPatternAndEraseGiveTheExpectedPixels) {
    Start();
    painter->SetToolIndex(1);
    Tap(WorldOfPixel(24, 3));  // fill B in blue
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(Px(x, y), Region(x, y) == B ? (Engine::Color32{0, 0, 255, 255})
                                                  : (Engine::Color32{255, 255, 255, 0}))
                << x << "," << y;

    // A pattern fill of C: 2 x 2 checks of red and transparent, one pattern repeat per 4 canvas px.
    std::vector<Engine::Color32> checks{{255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 0, 0, 255}};
    auto pattern = Engine::Texture::FromPixels(2, 2, checks, "Checks");
    pattern->set_filterMode(Engine::FilterMode::Point);
    auto patterns = std::make_shared<TextureCollection>();
    patterns->_textures = {pattern};
    ToolOptions patternFill = FillTool();
    patternFill._type = PaintTool::Pattern;
    patternFill.colorCollection = nullptr;
    patternFill.patternCollection = patterns;
    patternFill._patternScale = {4, 4};  // times the compensation (2, 1): 8 x 4 repeats
    // New tools go to the end of the list, so this one gets index 2 and the eraser below index 3;
    // the brush and the fill keep 0 and 1.
    painter->_toolOptions.push_back(patternFill);
    painter->SetToolIndex(2);
    Tap(WorldOfPixel(24, 13));
    // Each repeat is 4 canvas px wide, so a pattern texel covers 2 x 2 px. For (17, 12), 17 mod 4
    // = 1 and 12 mod 4 = 0 fall in texel (0, 0). For (18, 12), 18 mod 4 = 2 moves on to texel (1,
    // 0), and for (18, 14) 14 mod 4 = 2 gives texel (1, 1).
    EXPECT_EQ(Px(17, 12), (Engine::Color32{255, 0, 0, 255}));    // pattern texel (0, 0)
    EXPECT_EQ(Px(18, 12), (Engine::Color32{255, 255, 255, 0}));  // texel (1, 0): transparent, nothing painted
    EXPECT_EQ(Px(18, 14), (Engine::Color32{255, 0, 0, 255}));    // texel (1, 1)
    EXPECT_EQ(Px(24, 3), (Engine::Color32{0, 0, 255, 255}));     // B untouched

    // Erasing B with a fill-sized eraser brings back the blank canvas there.
    ToolOptions eraser = FillTool();
    eraser._erase = true;
    painter->_toolOptions.push_back(eraser);
    painter->SetToolIndex(3);
    Tap(WorldOfPixel(24, 3));
    EXPECT_EQ(Px(24, 3), (Engine::Color32{255, 255, 255, 0}));
    // The pattern in C outlives the erasing of B: an eraser is held to the touched region just as
    // a colour is.
    EXPECT_EQ(Px(17, 12), (Engine::Color32{255, 0, 0, 255}));
}

TEST_F(PainterTest, UndoRestoresExactBytesInTheSameLiveCanvas) {
    Start();
    // states[0] is the blank canvas and states[n] the canvas after n strokes, so undoing stroke i
    // + 1 must bring back states[i], byte for byte.
    std::vector<std::vector<uint8_t>> states{Bytes()};
    for (int i = 0; i < 3; ++i) {
        Stroke(WorldOfPixel(2 + 4.0f * float(i), 2), WorldOfPixel(2 + 4.0f * float(i), 12));
        states.push_back(Bytes());
        EXPECT_NE(states.back(), states[states.size() - 2]);
    }
    EXPECT_EQ(painter->UndoCount(), 3);
    for (int i = 2; i >= 0; --i) {
        // Undo rewrites the contents of the live texture instead of swapping in another one, so
        // whoever holds that texture goes on showing the current painting.
        const Engine::Texture* live = painter->LiveCanvas().get();
        painter->Undo();
        EXPECT_EQ(painter->LiveCanvas().get(), live) << "the live canvas stays one texture";
        EXPECT_EQ(Bytes(), states[size_t(i)]) << i;
    }
    painter->Undo();  // nothing left
    EXPECT_EQ(painter->UndoCount(), 0);
    EXPECT_EQ(Bytes(), states[0]);

    // After five strokes only the last three can be undone.
    for (int i = 0; i < 5; ++i) {
        Stroke(WorldOfPixel(2 + 2.0f * float(i), 2), WorldOfPixel(2 + 2.0f * float(i), 12));
        states.push_back(Bytes());
    }
    for (int i = 0; i < 4; ++i) painter->Undo();
    // The list now has 9 states, 0..8. Three undos lead from states[8] back to states[5], which is
    // size - 4, and the fourth call finds nothing left and changes nothing.
    EXPECT_EQ(Bytes(), states[states.size() - 4]);
}

TEST_F(PainterTest, WithoutUndoStepsTheRingHasOneCanvas) {
    // A limit below zero still leaves the one canvas that is painted on. It has to be set before
    // Start, which sets up the canvases. Strokes then work as usual but add no undo step, and Undo
    // must not touch the painting.
    painter->_maxUndoCount = -2;
    Start();
    EXPECT_EQ(painter->Canvases().Size(), 1);
    Stroke(WorldOfPixel(2, 2), WorldOfPixel(2, 12));
    EXPECT_EQ(painter->UndoCount(), 0);
    auto painted = Bytes();
    painter->Undo();
    EXPECT_EQ(Bytes(), painted);
}

TEST_F(PainterTest, ClearWithoutAllCanBeUndoneAndClearAllWipesEveryCanvas) {
    Start();
    Stroke(WorldOfPixel(2, 2), WorldOfPixel(2, 12));
    auto painted = Bytes();
    auto blank = std::vector<uint8_t>(painted.size());
    // Blank is white with alpha 0, not all zeros: in RGBA order each fourth byte is 0 and the
    // others are 255.
    for (size_t i = 0; i < blank.size(); ++i) blank[i] = i % 4 == 3 ? 0 : 255;
    painter->Clear(false);
    EXPECT_EQ(Bytes(), blank);
    // One step for the stroke and one for the clear, so a single Undo brings the stroke back.
    EXPECT_EQ(painter->UndoCount(), 2);
    painter->Undo();
    EXPECT_EQ(Bytes(), painted);

    painter->Clear(true);
    // The one step that is left now leads to a blank canvas as well, because the wipe reaches each
    // canvas in the ring and not just the live one.
    EXPECT_EQ(painter->UndoCount(), 1) << "clearing everything keeps the count";
    for (int i = 0; i < painter->Canvases().Size(); ++i)
        EXPECT_EQ(
            std::vector<uint8_t>(painter->Canvases().At(i)->data(),
                                 painter->Canvases().At(i)->data() + painter->Canvases().At(i)->byteSize()),
            blank)
            << i;
}

TEST_F(PainterTest, ARestingFingerDrawsNothingMore) {
    painter->_toolOptions[0]._brushSprite = SolidBrush(4, 2, 128);  // would darken with each redraw
    Start();
    Push(InputEventType::PointerDown, WorldOfPixel(6, 6));
    Frames(2);
    auto first = Bytes();
    EXPECT_NE(first, std::vector<uint8_t>(first.size(), 0));
    // Equal bytes alone would miss a redraw that happens to give the same values, so the texture's
    // version is compared too.
    uint64_t version = Live().version();
    Frames(10);
    EXPECT_EQ(Bytes(), first);
    EXPECT_EQ(Live().version(), version) << "a still finger renders nothing";
    EXPECT_FALSE(painter->_paintCamera->enabled());
    Push(InputEventType::PointerUp, WorldOfPixel(6, 6));
    Frames(1);
}

TEST_F(PainterTest, UiOverThePictureBlocksStrokesAndPausesOnes) {
    Start();
    auto* canvasGo = Engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<Engine::UI::Canvas>();
    auto* buttonGo = Engine::GameObject::Create("Button", canvasGo->transform());
    auto* rt = buttonGo->AddComponent<Engine::UI::RectTransform>();
    // Over world x 2..4 (canvas px 20..24), all heights.
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {200, 1080});  // reference pixels
    buttonGo->AddComponent<Engine::UI::Image>();
    Frames(1);

    Stroke(WorldOfPixel(21, 3), WorldOfPixel(23, 3));  // pressed and moved on the button
    EXPECT_TRUE(PaintedRegions().empty());
    EXPECT_EQ(painter->UndoCount(), 0);

    int ends = 0;
    auto c = painter->OnPaintEnd.Subscribe([&] { ++ends; });
    Push(InputEventType::PointerDown, WorldOfPixel(18, 3));
    Frames(1);
    Push(InputEventType::PointerMove, WorldOfPixel(22, 3));  // over the button: the stroke waits
    Frames(3);
    // A stroke that waits over the button is still the same stroke: Paint stays true and no end is
    // raised. Once off the button it goes on without a new press, so in the end there is one end
    // event and one undo step.
    EXPECT_TRUE(painter->Paint());
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(Painted(22, 3));
    Push(InputEventType::PointerMove, WorldOfPixel(29, 3));  // off it again: the stroke goes on
    Frames(1);
    EXPECT_TRUE(Painted(29, 3));
    Push(InputEventType::PointerUp, WorldOfPixel(29, 3));
    Frames(2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(painter->UndoCount(), 1);
    painter->OnPaintEnd.Unsubscribe(c);
}

TEST_F(PainterTest, StrokesStartOnlyInsideTheActiveRectangleAndASecondFingerEndsThem) {
    // Centre (-4, 0) and size 8 x 8, so x runs from -8 to 0. The first stroke is pressed at world
    // x 4, outside it.
    painter->_activePaintRect = {-4, 0, 8, 8};  // the left half only
    Start();
    Stroke(WorldOfPixel(24, 3), WorldOfPixel(28, 3));  // outside from start to end
    EXPECT_EQ(painter->UndoCount(), 0);
    // Pressed at world x -6 and lifted at 3, beyond the edge at 0. The rectangle is asked about at
    // the press, and leaving it later does not undo what was painted.
    Stroke(WorldOfPixel(4, 3), WorldOfPixel(4, 3) + Vector2{9, 0});  // leaves the rectangle and goes on
    EXPECT_TRUE(Painted(14, 3));

    // Without this the second finger would not count as a touch of its own, and the stroke would
    // have no reason to end.
    Engine::Input::Current().set_multiTouchEnabled(true);
    Push(InputEventType::PointerDown, WorldOfPixel(4, 10));
    Frames(1);
    EXPECT_TRUE(painter->Paint());
    Push(InputEventType::PointerDown, WorldOfPixel(8, 10), 1);
    Frames(1);
    EXPECT_FALSE(painter->Paint());
}

TEST_F(PainterTest, ARefusedStrokeLeavesNoTraceAndPropertiesRaiseAsTheyShould) {
    Start();
    std::vector<int> asked, tools, colorsRaised;
    int begins = 0;
    // Both handlers write to the same ok, in the order they subscribed, so the second one's
    // refusal of B overrides the first one's yes.
    [[maybe_unused]] auto c1 = painter->OnCheckMaskIndex.Subscribe([&](int mask, bool& ok) {
        asked.push_back(mask);
        ok = true;
    });
    [[maybe_unused]] auto c2 = painter->OnCheckMaskIndex.Subscribe(
        [&](int mask, bool& ok) { ok = mask != int(B); });  // the last answer counts
    [[maybe_unused]] auto c3 = painter->OnPaintBegin.Subscribe([&] { ++begins; });
    Stroke(WorldOfPixel(24, 3), WorldOfPixel(26, 3));
    ASSERT_FALSE(asked.empty());  // asked again each frame the finger stays down
    EXPECT_EQ(asked, std::vector<int>(asked.size(), B));
    EXPECT_EQ(begins, 0);
    EXPECT_EQ(painter->UndoCount(), 0);
    EXPECT_TRUE(PaintedRegions().empty());
    Stroke(WorldOfPixel(4, 3), WorldOfPixel(6, 3));
    EXPECT_EQ(begins, 1);

    [[maybe_unused]] auto c4 = painter->OnToolChange.Subscribe([&](int i) { tools.push_back(i); });
    [[maybe_unused]] auto c5 = painter->OnColorChange.Subscribe([&](int i) { colorsRaised.push_back(i); });
    // Tool 0 is already the current one, so setting it raises nothing. A colour is different:
    // choosing the same index twice raises the event twice.
    painter->SetToolIndex(0);
    painter->SetToolIndex(1);
    painter->SetColorIndex(1);
    painter->SetColorIndex(1);
    EXPECT_EQ(tools, (std::vector<int>{1}));
    EXPECT_EQ(colorsRaised, (std::vector<int>{1, 1}));
    // There are only tools 0 and 1 here. An index past the end is accepted and leaves no current
    // tool, which the frame step has to bear without painting.
    painter->SetToolIndex(7);
    EXPECT_EQ(painter->CurrentTool(), nullptr);
    Stroke(WorldOfPixel(4, 8), WorldOfPixel(6, 8));  // no such tool: the frame step does nothing
    EXPECT_EQ(begins, 1);
}

TEST_F(PainterTest, RunEndsAQuarterSecondAfterFinishRunAndTouchesAreThenIgnored) {
    painter->FinishRun();  // before Run: no effect
    Start();
    EXPECT_TRUE(painter->Running());
    painter->FinishRun();
    EXPECT_FALSE(painter->Running());
    EXPECT_FALSE(runPromise.IsCompleted());
    // 10 frames of 0.03 s make 0.3 s, just past the quarter second. Running turns false at once,
    // while the promise completes only after that delay.
    Frames(10, 0.03f);
    EXPECT_TRUE(runPromise.IsCompleted());
    Stroke(WorldOfPixel(4, 3), WorldOfPixel(6, 3));
    EXPECT_EQ(painter->UndoCount(), 0);
}

namespace {
// Stands in for the window: it counts whole presents and keeps the rectangle of each partial one,
// so a test can tell how much of the screen was sent.
class RectRecorder : public Engine::FramePresenter {
public:
    void Present(const Engine::Texture&) override { ++wholes; }
    void PresentRect(const Engine::Texture&, const Engine::RectInt& r) override { rects.push_back(r); }
    int wholes = 0;
    std::vector<Engine::RectInt> rects;
};
}  // namespace

// While a stroke goes on the screen is recomposited and presented only where the stroke paints,
// and that leaves it as a whole composite draws it; a still canvas composites nothing.
TEST_F(PainterTest, AStrokeRecompositesOnlyWhatItPaintsAndAStillCanvasNothing) {
    auto& rendering = Engine::Rendering::Of(app);
    RectRecorder presenter;
    // Rendering keeps a bare pointer to this local, so it has to be taken out again before the
    // test returns.
    rendering.set_presenter(&presenter);
    Start();
    Frames(2);
    // The stroke's first frames set its stamps up (a whole composite); its moves after that
    // change only what the paint camera sees.
    Push(Engine::InputEventType::PointerDown, WorldOfPixel(6, 4));
    Frames(2);
    Push(Engine::InputEventType::PointerMove, WorldOfPixel(7, 4));
    Frames(1);
    // Resets the counts in place; the object stays registered at the same address.
    presenter = {};
    for (int i = 2; i <= 7; ++i) {
        Push(Engine::InputEventType::PointerMove, WorldOfPixel(6 + float(i), 4));
        Frames(1);
    }
    EXPECT_EQ(presenter.wholes, 0);
    ASSERT_EQ(presenter.rects.size(), 6u);
    // An eighth of the screen is 2592 px. A stamp of 4 x 4 canvas px is 20 x 20 on screen, 400 px,
    // which leaves room for the step between two moves.
    for (const auto& r : presenter.rects) EXPECT_LT(r.width * r.height, 192 * 108 / 8) << r.x << "," << r.y;
    const auto& frame = Engine::Screen::frame();
    // A copy, because the whole composite below draws into the same frame texture and would
    // overwrite the pixels to compare with.
    std::vector<uint8_t> partial(frame.data(), frame.data() + frame.byteSize());
    rendering.CompositeScreen(true);
    int differ = 0;
    for (size_t i = 0; i < partial.size(); i += 4)
        differ += !std::equal(partial.begin() + long(i), partial.begin() + long(i) + 4, frame.data() + i);
    EXPECT_EQ(differ, 0) << "the same pixels as a whole composite";
    Push(Engine::InputEventType::PointerUp, WorldOfPixel(13, 4));
    Frames(3);
    uint64_t still = rendering.compositeCount();
    Frames(5);
    EXPECT_EQ(rendering.compositeCount(), still);
    rendering.set_presenter(nullptr);
}
