// The number painter on a tiny three-region picture (see PainterFixture.h: A left, B lower right,
// C upper right), driven by touches: which taps paint, the highlight moving with the selected
// color, whole-color progress, the progress record and what happens when it is damaged, a save
// that outlives its scene, a picture with nothing to color, and duplicate markers.

#include <gtest/gtest.h>

#include "coloring/numbercoloring/NumberColoringTutorial.h"
#include "coloring/numbercoloring/PaintControllerNumber.h"
#include "engine/platform/Files.h"
#include "tests/coloring/painter/PainterFixture.h"

using namespace Pigmo::Minigames::NumberColoring;
using namespace Pigmo::Minigames::Coloring;
using PainterFixtures::A;
using PainterFixtures::B;
using PainterFixtures::C;
using Engine::Color32;
using Engine::Vector2;

namespace {

// One point inside each region, in world units. Each serves both as the marker position and as the
// place that is tapped and read back, so all three uses must stay in the same region.
const Vector2 kA{-4, 0}, kB{4, -2.5f}, kC{4, 2.5f};
// Blank is white with zero alpha, so it differs from a region painted opaque white. The grey must
// equal the default color given to the highlight tool in the fixture's constructor.
const Color32 kBlank{255, 255, 255, 0}, kHighlight{128, 128, 128, 255};

// Builds a camera, a painter and a three-marker level in memory, so no level asset is loaded. The
// constructor only prepares them; a test may still change the markers or the palette before it
// calls Start(), which hands the level to the painter.
class NumberPainterTest : public TestSupport::AppTest {
protected:
    NumberPainterTest() {
        Engine::Screen::SetResolution(192, 108);
        auto* camGo = Engine::GameObject::Create("Main Camera");
        camGo->set_tag("MainCamera");
        camGo->transform()->set_position({0, 0, -10});
        camera = camGo->AddComponent<Engine::Camera>();
        // Half the view height in world units: 10.8 units over 108 pixels gives 10 pixels a unit,
        // the scale Tap() relies on.
        camera->set_orthographicSize(5.4f);
        painter = Engine::GameObject::Create("Painter")->AddComponent<PaintControllerNumber>();
        PainterRigOptions o;
        // A picture of 16 x 8 units on 32 x 16 pixels makes 2 pixels a unit, the scale At() relies
        // on. Change the sizes and At() together.
        o.paintSize = {16, 8};
        o.textureSize = {32, 16};
        o.previewTextureSize = {16, 8};
        o.stampPool = 4;
        RigPainter(painter, camera, o);
        ToolOptions paint, unhighlight, highlight;
        // The three tools share one setup: a tiled fill as large as the whole picture. They differ
        // only in the erase flag and the default color set below.
        for (ToolOptions* t : {&paint, &unhighlight, &highlight}) {
            t->_type = PaintTool::Fill;
            t->_once = true;
            t->_tile = true;
            t->_size = {16, 8};
            t->_brushSprite = PainterFixtures::SolidBrush(4, 0.25f);
        }
        unhighlight._erase = true;
        // Written as 128/255 so that the conversion to bytes gives exactly the 128 in kHighlight.
        highlight._defaultColor = Engine::Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1);
        // The order matters, because the painter picks a tool by its place in this list: paint
        // first, then the one that takes the highlight off, then the one that puts it on.
        painter->_toolOptions = {paint, unhighlight, highlight};
        palette = std::make_shared<ColorCollection>();
        // Three colors, but the markers below use only indices 0 and 1. The third color has no
        // region, which is why discreet progress starts at 1/3 and index 2 appears among the
        // finished numbers in the saved record.
        palette->_colors = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}};
        markers = std::make_shared<NumbersTemplateAsset>();
        markers->_colorCollection = palette;
        markers->_markers = {Marker("NumberA", kA, 0), Marker("NumberB", kB, 1), Marker("NumberC", kC, 1)};
        level = std::make_shared<NumberColoringLevelConfig>();
        level->_textureRLEAsset = std::make_shared<TextureRLEAsset>(FillMapFixtures::MakeAsset(
            FillMapFixtures::FromRows(PainterFixtures::PictureRows()), "Tiny"));
        level->_numbersTemplateAsset = markers;
    }
    ~NumberPainterTest() override {
        // The resolution is global to the process, so it is put back for the tests that run after
        // this one.
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }
    static NumberMarker Marker(std::string name, Vector2 at, int color) {
        NumberMarker m;
        m.name = std::move(name);
        m.x = at.x, m.y = at.y, m.colorIndex = color;
        return m;
    }
    std::string Folder() const { return dataDir.path().string(); }
    // The name has to match the "Tiny" given to the fill-map asset, since the files on disk are
    // named after it.
    std::string ProgressFile() const { return PaintControllerNumber::ProgressPath(Folder(), "Tiny"); }
    // Load comes after Initialize, because it needs the level, and before Run, so that the run
    // starts from the restored state. The promise is kept in a member so that tests can ask
    // whether the picture is finished.
    void Start() {
        painter->Initialize(level);
        painter->Load(Folder());
        run = painter->Run();
        Frames(1);
    }
    void Tap(Vector2 world) {
        auto push = [&](Engine::InputEventType type) {
            Engine::InputEvent e;
            e.type = type;
            e.device = Engine::PointerDevice::Touch;
            // World to screen: the centre of the 192 x 108 screen is (96, 54) and a unit is 10
            // pixels, so kB at (4, -2.5) is touched at (136, 29).
            e.position = {96 + world.x * 10, 54 + world.y * 10};
            Engine::InputQueue::Main().Push(e);
        };
        push(Engine::InputEventType::PointerDown);
        // Press and release go in separate frames, so the painter sees a held touch before it
        // ends.
        Frames(1);
        push(Engine::InputEventType::PointerUp);
        Frames(2);
    }
    Color32 At(Vector2 world) const {
        // World to texture: the origin moves to the lower left corner, then 2 pixels a unit, so kA
        // at (-4, 0) reads pixel (8, 8).
        return painter->LiveCanvas()->GetPixel32(int((world.x + 8) * 2), int((world.y + 4) * 2));
    }
    // Looks a marker up by the fill-map value of its region, not by its color or its place in the
    // list.
    NumberController* Number(uint8_t region) const {
        return painter->GetNumbersController()->GetNumberController(region);
    }

    Engine::Camera* camera = nullptr;
    PaintControllerNumber* painter = nullptr;
    std::shared_ptr<ColorCollection> palette;
    std::shared_ptr<NumbersTemplateAsset> markers;
    std::shared_ptr<NumberColoringLevelConfig> level;
    Tavo::Core::Asyncs::Promise<> run;
};

}  // namespace

TEST(NumberSave, RecordTextIsCompactInFieldOrderAndBadTextIsRefused) {
    NumberSave save;
    save.finishedNumbers = {2, 0};
    save.seclectedNumber = 1;
    // The set goes in as 2, 0 and must come out ascending, so equal progress gives equal text.
    EXPECT_EQ(save.ToJson(), "{\"finishedNumbers\":[0,2],\"seclectedNumber\":1}");
    auto back = NumberSave::FromJson(save.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->finishedNumbers, (std::vector<int>{0, 2}));
    EXPECT_EQ(back->seclectedNumber, 1);
    // In turn: empty, cut short, not an object, a missing field, a number in place of the list,
    // text inside the list, a fraction, and a value too large for a 32-bit int.
    for (const char* bad : {"", "{", "[1]", "{\"finishedNumbers\":[0]}", "{\"finishedNumbers\":3,\"seclectedNumber\":0}",
                            "{\"finishedNumbers\":[\"a\"],\"seclectedNumber\":0}",
                            "{\"finishedNumbers\":[],\"seclectedNumber\":1.5}",
                            "{\"finishedNumbers\":[],\"seclectedNumber\":99999999999}"}) {
        // Declared inside the loop, so a reason left by an earlier text cannot satisfy the check
        // for this one.
        std::string why;
        EXPECT_FALSE(NumberSave::FromJson(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST_F(NumberPainterTest, TapsPaintOnlyOpenRegionsOfTheSelectedColorAndTheHighlightFollowsIt) {
    Start();
    NumbersController* numbers = painter->GetNumbersController();
    ASSERT_EQ(numbers->BoundCount(), 3u);
    // Color 1 owns two regions, so the test can tell a filled region from a finished color.
    EXPECT_EQ(numbers->GetMaskValues(1), (std::vector<int>{B, C}));
    EXPECT_EQ(painter->SelectedColorIndex(), 0);
    EXPECT_EQ(At(kA), kHighlight);
    EXPECT_EQ(At(kB), kBlank);
    // Color 3 has no marker: it counts as finished from the start.
    EXPECT_NEAR(numbers->GetProgressDiscreet(), 1.0f / 3, 1e-6f);

    Tap(kB);  // another color's region
    EXPECT_EQ(At(kB), kBlank);
    EXPECT_FALSE(Number(B)->Filled());

    painter->SetColorIndex(1);
    EXPECT_EQ(At(kA), kBlank) << "the highlight came off";
    EXPECT_EQ(At(kB), kHighlight);
    EXPECT_EQ(At(kC), kHighlight);
    Tap(kB);
    EXPECT_EQ(At(kB), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(At(kC), kHighlight);
    EXPECT_TRUE(Number(B)->Filled());
    // A filled region leaves the mask of its color, so another tap there finds nothing to paint; C
    // stays open and keeps its highlight.
    EXPECT_EQ(numbers->GetMaskValues(1), (std::vector<int>{C}));
    EXPECT_FALSE(numbers->CheckColorFinished(1));
    // The label fades over half a second, then its marker goes.
    Frames(15);
    // The strict bounds catch both a label that vanishes at once and one that never starts to
    // fade.
    EXPECT_GT(Number(B)->_text->color().a, 0.0f);
    EXPECT_LT(Number(B)->_text->color().a, 1.0f);
    Frames(30);
    EXPECT_FALSE(Number(B)->gameObject()->activeSelf());

    // The last region of color 2 finishes it; the lowest open color (1) is chosen.
    Tap(kC);
    EXPECT_TRUE(numbers->CheckColorFinished(1));
    EXPECT_EQ(painter->SelectedColorIndex(), 0);
    EXPECT_EQ(At(kA), kHighlight);
    // Discreet progress counts whole colors: indices 1 and 2 are done out of three. Filling B
    // alone did not move it.
    EXPECT_NEAR(numbers->GetProgressDiscreet(), 2.0f / 3, 1e-6f);
    EXPECT_FALSE(run.IsCompleted());
    ASSERT_NE(painter->GetTutorialNumberTransform(), nullptr);
    EXPECT_EQ(painter->GetTutorialNumberTransform(), Number(A)->transform());

    // The last marker ends the run in the same frame.
    Tap(kA);
    EXPECT_TRUE(numbers->CheckAllFilled());
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(painter->GetTutorialNumberTransform(), nullptr);
}

TEST_F(NumberPainterTest, ProgressIsSavedBeforeTheSceneGoesAndRestoredOrRepairedOnLoad) {
    Start();
    painter->SetColorIndex(1);
    Tap(kB);
    Tap(kC);
    // Leaving: the painter and its markers go before the writes end; the record was taken first.
    auto save = painter->Save(true, Folder());
    Engine::Destroy(painter->gameObject());
    painter = nullptr;
    // The frame limit makes a save that never ends fail at the assertion below instead of hanging
    // the test.
    for (int i = 0; i < 2000 && !save.IsCompleted(); ++i) Frames(1);
    ASSERT_TRUE(save.IsCompleted());
    EXPECT_EQ(Engine::Files::ReadAllText(ProgressFile()), "{\"finishedNumbers\":[1,2],\"seclectedNumber\":0}");
    EXPECT_TRUE(Engine::Files::Exists(PaintController::PicturePath(Folder(), "Tiny")));

    struct Case {
        const char* text;
        bool finished1;
        int selected;
        const char* log;
    } cases[] = {
        {"{\"finishedNumbers\":[1,2],\"seclectedNumber\":0}", true, 0, nullptr},
        {"{\"finishedNumbers\":[1,7,-1],\"seclectedNumber\":5}", true, 0, "which the picture does not have"},
        {"{\"finishedNumbers\":[0],\"seclectedNumber\":0}", false, 1, nullptr},  // a finished selection moves on
        {"not a record", false, 0, "the progress file cannot be read"},
    };
    // Each case replaces only the record; the picture file from the save above stays, so the
    // painting must come back whatever the record says. In the second case 7 and -1 lie outside
    // the three-color palette and are dropped with a log line, while the valid 1 is kept and
    // selection 5 falls back to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Engine::Files::WriteAllText(ProgressFile(), c.text);
        log.Clear();
        painter = Engine::GameObject::Create("Painter")->AddComponent<PaintControllerNumber>();
        PainterRigOptions o;
        o.paintSize = {16, 8};
        o.textureSize = {32, 16};
        o.previewTextureSize = {16, 8};
        o.stampPool = 4;
        ToolOptions fill;
        fill._type = PaintTool::Fill;
        fill._once = fill._tile = true;
        fill._size = {16, 8};
        fill._brushSprite = PainterFixtures::SolidBrush(4, 0.25f);
        ToolOptions erase = fill;
        erase._erase = true;
        RigPainter(painter, camera, o);
        // Same tool order as in the fixture. The highlight is a plain fill here, as no check in
        // this loop reads its color.
        painter->_toolOptions = {fill, erase, fill};
        painter->Initialize(level);
        painter->Load(Folder());
        // The saved painting is back, unless the highlight of the selected color covers it.
        if (c.selected != 1) {
            EXPECT_EQ(At(kB), (Color32{0, 0, 255, 255}));
        }
        // No frame runs between Load and these checks, so the restored state must be in place when
        // Load returns.
        EXPECT_EQ(painter->GetNumbersController()->CheckColorFinished(1), c.finished1);
        EXPECT_EQ(painter->SelectedColorIndex(), c.selected);
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << c.log;
        }
        Engine::Destroy(painter->gameObject());
        Frames(1);
    }
    painter = nullptr;
}

TEST_F(NumberPainterTest, NothingToColorFinishesAtOnceAndDuplicatesAreBoundOnce) {
    // Two markers in region A: the first is bound, the second is logged and never counts.
    markers->_markers.push_back(Marker("NumberA2", kA + Vector2{1, 0}, 1));
    Start();
    EXPECT_TRUE(log.Contains("Duplicate NumberA2"));
    // Four markers give three bindings. The extra one sits at (-3, 0), still in region A, and
    // carries color 1, yet A keeps its first marker.
    EXPECT_EQ(painter->GetNumbersController()->BoundCount(), 3u);
    EXPECT_EQ(Number(A)->gameObject()->name(), "NumberA");
    Engine::Destroy(painter->gameObject());
    Frames(1);

    // No markers at all: progress is whole, the picture is done as it stands, the log says why.
    painter = Engine::GameObject::Create("Painter2")->AddComponent<PaintControllerNumber>();
    PainterRigOptions o;
    o.paintSize = {16, 8};
    o.textureSize = {32, 16};
    o.previewTextureSize = {16, 8};
    o.stampPool = 4;
    RigPainter(painter, camera, o);
    markers->_markers.clear();
    log.Clear();
    Start();
    EXPECT_TRUE(log.Contains("0 bound markers"));
    // Nothing filled out of nothing must count as 1, not as a division by zero; otherwise such a
    // picture could never finish.
    EXPECT_EQ(painter->GetNumbersController()->GetProgress(), 1.0f);
    EXPECT_EQ(painter->GetNumbersController()->GetProgressDiscreet(), 1.0f);
    // Completed without a single tap, within the one frame that Start() runs.
    EXPECT_TRUE(run.IsCompleted());
    palette->_colors.clear();
    EXPECT_EQ(painter->GetNumbersController()->GetProgressDiscreet(), 1.0f);
}

TEST_F(NumberPainterTest, TutorialStepWithoutAnOpenNumberSkipsTheHandAndStillEnds) {
    Start();
    auto* go = Engine::GameObject::Create("Tutorial");
    auto* tutorial = go->AddComponent<NumberColoringTutorial>();
    tutorial->_paintController = painter;
    // Every number filled already: step 1 has nothing to point at.
    painter->GetNumbersController()->FinishColor(0);
    // With the third color having no marker, these two calls leave no open number anywhere.
    painter->GetNumbersController()->FinishColor(1);
    tutorial->StartTutorial();
    EXPECT_TRUE(tutorial->Running());
    tutorial->CompleteTutorialStep(1);  // out of order: ignored
    EXPECT_EQ(tutorial->StepIndex(), 0);
    tutorial->CompleteTutorialStep(0);
    Frames(1);
    EXPECT_EQ(tutorial->StepIndex(), 1);
    // Raised by hand: no region is left to paint, so a tap could not bring the tutorial past step
    // 1.
    painter->OnPaintEnd.Raise();
    Frames(2);
    EXPECT_EQ(tutorial->StepIndex(), 2);
    EXPECT_FALSE(tutorial->Running());
}
