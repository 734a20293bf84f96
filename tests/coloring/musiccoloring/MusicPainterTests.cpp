// The music painter on a tiny picture with a recording sound service: which instrument each stroke
// and color change starts on the waitable channel, in both modes, with lists that are too short,
// and the finish object's point map.

#include <gtest/gtest.h>

#include "coloring/musiccoloring/FinishController.h"
#include "coloring/musiccoloring/MusicColoringTutorial.h"
#include "coloring/musiccoloring/PaintControllerMusic.h"
#include "coloring/painter/PainterRig.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/coloring/fillmap/FillMapFixtures.h"
#include "tests/coloring/painter/PainterFixture.h"
#include "tests/common/RecordingAudio.h"
#include "tests/common/TestApp.h"
#include "tests/common/TestInput.h"

using namespace Pigmo::Minigames::MusicColoring;
using Engine::Vector2;
using Strings = std::vector<std::string>;

namespace {

// Runs the painter against a recording audio controller. A test picks its list with Sounds and its
// mode on the level, then calls Start, which hands the level to the painter; strokes and color
// changes follow, and TakeWaitable reads what they caused.
class MusicPainterTest : public TestSupport::AppTest {
protected:
    MusicPainterTest() {
        // The camera's half height of 5.4 shows 10.8 units over 108 pixels, so one unit is 10
        // pixels. Stroke relies on that scale, so change the two together.
        Engine::Screen::SetResolution(192, 108);
        Engine::App::BuildScope scope(app);
        audio = Engine::GameObject::Create("Audio")->AddComponent<TestSupport::RecordingAudioController>();
        // Bound before the painter is created, so the recorder is already the audio service when
        // the painter comes to life.
        app.container().Bind<Pigmo::Controllers::Audio::AudioControllerBase>(audio);
        auto* camGo = Engine::GameObject::Create("Main Camera");
        camGo->set_tag("MainCamera");
        camGo->transform()->set_position({0, 0, -10});
        auto* camera = camGo->AddComponent<Engine::Camera>();
        camera->set_orthographicSize(5.4f);
        painter = Engine::GameObject::Create("Painter")->AddComponent<PaintControllerMusic>();
        Pigmo::Minigames::Coloring::PainterRigOptions o;
        o.paintSize = {16, 8};
        o.textureSize = {32, 16};
        o.previewTextureSize = {16, 8};
        o.stampPool = 8;
        Pigmo::Minigames::Coloring::RigPainter(painter, camera, o);
        colors = std::make_shared<Pigmo::Minigames::Coloring::ColorCollection>();
        // Eight entries make color indices 0 to 7 valid. They are all the same red because the
        // tests tell colors apart by index alone.
        colors->_colors.assign(8, Engine::Color{1, 0, 0, 1});
        Pigmo::Minigames::Coloring::ToolOptions brush;
        brush._type = Pigmo::Minigames::Coloring::PaintTool::Brush;
        brush._move = true;
        brush._repeatCount = 8;
        brush._brushSprite = PainterFixtures::SolidBrush(4, 2);
        brush.colorCollection = colors;
        painter->_toolOptions = {brush};
        level = std::make_shared<MusicColoringLevelConfig>();
        level->_textureRLEAsset = std::make_shared<Pigmo::Minigames::Coloring::TextureRLEAsset>(
            FillMapFixtures::MakeAsset(FillMapFixtures::FromRows(PainterFixtures::PictureRows()), "Tiny"));
    }
    ~MusicPainterTest() override {
        // The resolution is static and would otherwise carry over into later tests.
        Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight);
    }

    // A list of `n` sounds the recorder names s0, s1, ...
    void Sounds(int n) {
        // A new list replaces the old one on each call; with n = 0 it is empty but not null.
        auto list = std::make_shared<Pigmo::Configs::Common::AudioConfigCollection>();
        for (int i = 0; i < n; ++i) {
            auto c = std::make_shared<Tavo::Audio::AudioConfig>();
            // Names are keyed by the config's address. The list shares ownership, which keeps that
            // address valid while the level holds the list.
            audio->names[c.get()] = "s" + std::to_string(i);
            list->_audioConfigList.push_back(c);
        }
        level->_instrumentSoundsCollection = list;
    }
    // The level must be complete by now. One test calls this repeatedly on the same painter,
    // ending each run with FinishRun first.
    void Start() {
        painter->Initialize(level);
        painter->Load(dataDir.path().string());
        run = painter->Run();
        Frames(1);
    }
    void Stroke(Vector2 from = {-6, -2}, Vector2 to = {-3, -2}) {
        auto push = [](Engine::InputEventType type, Vector2 w) {
            // World to screen: the camera looks at the origin, which lands on pixel (96, 54). The
            // default start (-6, -2) becomes (36, 34) and the default end (-3, -2) becomes (66,
            // 34).
            TestSupport::PushTouch(type, {96 + w.x * 10, 54 + w.y * 10});
        };
        push(Engine::InputEventType::PointerDown, from);
        Frames(1);
        // Four moves at quarters of the way, each in its own frame; the last one lands on the end
        // point before the release.
        for (int i = 1; i <= 4; ++i) {
            push(Engine::InputEventType::PointerMove, Vector2::LerpUnclamped(from, to, float(i) / 4));
            Frames(1);
        }
        push(Engine::InputEventType::PointerUp, to);
        Frames(2);
    }
    // Taking empties the record, so each expectation covers only the calls since the previous
    // take.
    Strings TakeWaitable() { return std::exchange(audio->waitable, {}); }

    TestSupport::RecordingAudioController* audio = nullptr;
    PaintControllerMusic* painter = nullptr;
    std::shared_ptr<Pigmo::Minigames::Coloring::ColorCollection> colors;
    std::shared_ptr<MusicColoringLevelConfig> level;
    Tavo::Core::Asyncs::Promise<> run;
};

}  // namespace

TEST_F(MusicPainterTest, EachColorPlaysItsInstrumentAtItsFirstStrokeAndANewOneCutsThePrevious) {
    Sounds(8);
    Start();
    painter->SetColorIndex(2);  // color changes are silent in the normal mode
    EXPECT_EQ(TakeWaitable(), Strings{});
    Stroke();
    Stroke();
    Stroke();
    // A stop comes before each new sound, even the first, when nothing was playing yet.
    EXPECT_EQ(TakeWaitable(), (Strings{"stop", "s2"})) << "once, at the first stroke";
    EXPECT_EQ(painter->PaintCount(), 3);

    // Another color and back: each plays again at its first stroke, cutting the one sounding.
    painter->SetColorIndex(5);
    Stroke();
    painter->SetColorIndex(2);
    Stroke();
    Stroke();
    EXPECT_EQ(TakeWaitable(), (Strings{"stop", "s5", "stop", "s2"}));

    // Choosing the same color again still counts as a new choice.
    painter->SetColorIndex(2);
    Stroke();
    EXPECT_EQ(TakeWaitable(), (Strings{"stop", "s2"}));

    // Leaving stops the instrument.
    Engine::DestroyImmediate(painter->gameObject());
    // DestroyImmediate tears the painter down at once, so the stop is recorded without another
    // frame. The recorder sits on its own object and survives; painter must not be used after
    // this.
    EXPECT_EQ(TakeWaitable(), Strings{"stop"});
}

TEST_F(MusicPainterTest, TheAlternativeModePlaysTheListInTurnOnColorChangesAndWraps) {
    Sounds(4);
    level->_alternative = true;
    Start();
    Stroke();
    EXPECT_EQ(TakeWaitable(), Strings{}) << "strokes are silent";
    // The sound follows the number of changes, not the color: color 1 plays s0, and the fifth
    // change wraps round the four sounds to s0 again.
    for (int color : {1, 2, 3, 4, 5}) painter->SetColorIndex(color);
    EXPECT_EQ(TakeWaitable(),
              (Strings{"stop", "s0", "stop", "s1", "stop", "s2", "stop", "s3", "stop", "s0"}));
    Stroke();
    Stroke();
    EXPECT_EQ(TakeWaitable(), Strings{});
    // The index points at the next sound to play: five changes over four sounds leave it at 1.
    EXPECT_EQ(painter->MusicIndex(), 1);
    // Four sounds for eight colors is no shortage in this mode, because the list repeats.
    EXPECT_TRUE(log.Lines(Engine::LogLevel::Warning).empty());
}

TEST_F(MusicPainterTest, ShortOrEmptyListsWarnOnceNamingTheLevelAndTheStrokesGoOn) {
    struct Case {
        int sounds;
        bool alternative;
    };
    // Five sounds are too few for eight colors in the normal mode; an empty list warns in both
    // modes.
    for (Case c : {Case{5, false}, Case{0, false}, Case{0, true}}) {
        SCOPED_TRACE(std::to_string(c.sounds) + (c.alternative ? " alternative" : " normal"));
        Sounds(c.sounds);
        level->_alternative = c.alternative;
        // The log and the record are cleared before Start, so the single warning expected below
        // belongs to this case alone.
        log.Clear();
        audio->waitable.clear();
        Start();
        auto warnings = log.Lines(Engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Tiny"), std::string::npos) << warnings[0];
        // The same painter serves all three cases, so the count is compared with its value before
        // the strokes, not with zero.
        const int before = painter->PaintCount();
        painter->SetColorIndex(7);  // beyond a list of 5
        Stroke();
        painter->SetColorIndex(6);
        Stroke();
        EXPECT_EQ(painter->PaintCount(), before + 2) << "the strokes go on";
        // A stop may still be recorded; any sound name here would mean an index outside the list
        // had played something.
        for (const auto& s : TakeWaitable()) EXPECT_EQ(s, "stop") << "nothing plays";
        EXPECT_EQ(log.Lines(Engine::LogLevel::Warning).size(), 1u) << "the lookups stay silent";
        // Ends this run and gives it frames to wind down before the next case starts the painter
        // again.
        painter->FinishRun();
        Frames(30);
    }
}
