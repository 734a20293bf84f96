// Music coloring played headless in the real game through touches: the section menu opens the
// duck, the first-play tutorial walks through its two steps, each color's instrument starts at
// its first stroke and cuts the one before, the panel slides its buttons and asks twice before
// the trash clears, ten strokes light the finish, and the finish saves the picture and ends the
// minigame. The tune level plays its notes one per color change; leaving saves and stops the
// sound. Sounds are read back from the engine's recording (null) audio backend.

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "coloring/musiccoloring/FinishController.h"
#include "coloring/musiccoloring/MusicColoringScene.h"
#include "coloring/musiccoloring/MusicColoringTutorial.h"
#include "coloring/musiccoloring/PaintControllerMusic.h"
#include "coloring/musiccoloring/UI_PaintController.h"
#include "components/tutorial/TutorialFocusController.h"
#include "engine/audio/AudioSystem.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "shell/minigames/MinigamesController.h"
#include "shell/saves/SavesController.h"
#include "shell/sections/SectionSceneControllers.h"
#include "tests/shell/GameTestSupport.h"

using namespace Pigmo::Minigames::MusicColoring;
using Engine::Vector2;
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

constexpr int kW = 480, kH = 270;
using Section = Pigmo::Sections::MusicColoring::MusicColoringSectionSceneController;

class MusicColoringPlayTest : public ShellTests::GameTest {
protected:
    MusicColoringPlayTest() : GameTest(kW, kH) {
        Section::ResetForTests();
        Frames(1);
        minigames = root->GetComponentInChildren<Pigmo::Controllers::Minigames::MinigamesController>(true);
        saves = root->GetComponentInChildren<Pigmo::Controllers::Saves::SavesController>(true);
        log.Clear();
    }

    void Bind() {
        ASSERT_TRUE(SettleOn(MusicColoringSceneAddress)) << app.activeScene().name();
        Frames(2);
        scenario = app.FindObjectOfType<MusicColoringScenario>();
        ASSERT_TRUE(scenario);
        painter = scenario->_paintController;
        panel = scenario->_uiPaintController;
        tutorial = app.FindObjectOfType<MusicColoringTutorial>();
        focus = app.FindObjectOfType<Pigmo::Minigames::Components::TutorialFocusController>();
        ASSERT_TRUE(painter->Initialized());
    }
    Section* SectionMenu() { return app.FindObjectOfType<Section>(true); }
    void OpenSection() {
        loading->LoadScene(Engine::AssetRef(MusicColoringSectionAddress));
        ASSERT_TRUE(SettleOn(MusicColoringSectionAddress));
        for (int i = 0; i < 30 && !SectionMenu()->waitingForTap(); ++i) Frames(1);
        ASSERT_TRUE(SectionMenu()->waitingForTap());
    }

    Vector2 ScreenOf(Vector2 world) const {
        Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    Vector2 CentreOf(Engine::Component* c) const {
        Engine::Vector3 k[4];
        c->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(k);
        Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint((k[0] + k[2]) * 0.5f);
        return {s.x, s.y};
    }
    void TapScreen(Vector2 screen) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, screen);
        Frames(1);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, screen);
        Frames(2);
    }
    void TapUI(Engine::Component* c) { TapScreen(CentreOf(c)); }
    void TapColor(int i) {
        TapUI(panel->_colorButtons[size_t(i)]);
        Frames(20);  // the slide
    }
    void Stroke(Vector2 from, Vector2 to) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, ScreenOf(from));
        Frames(1);
        for (int i = 1; i <= 6; ++i) {
            TestSupport::PushTouch(Engine::InputEventType::PointerMove,
                                   ScreenOf(Vector2::LerpUnclamped(from, to, float(i) / 6)));
            Frames(1);
        }
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, ScreenOf(to));
        Frames(2);
    }
    void WaitFocus() { Frames(40); }
    float X(int button) const {
        return panel->_colorButtons[size_t(button)]
            ->GetComponent<Engine::UI::RectTransform>()
            ->anchoredPosition()
            .x;
    }
    std::vector<uint8_t> Bytes() const {
        auto& t = *painter->LiveCanvas();
        return {t.data(), t.data() + t.byteSize()};
    }
    bool Blank() const {
        const auto& t = *painter->LiveCanvas();
        for (size_t i = 3; i < t.byteSize(); i += 4)
            if (t.data()[i] != 0) return false;
        return true;
    }
    bool Settle(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frames(1, 0.05f);
            std::this_thread::yield();
        }
        return done();
    }

    // The backend's record since the last call: "start <voice> <clip> ..." and "stop <voice>".
    Strings TakeCalls() {
        auto& backend = dynamic_cast<Engine::NullAudioBackend&>(Engine::AudioSystem::Current().backend());
        Strings out;
        for (size_t i = _seen; i < backend.calls.size(); ++i) out.push_back(backend.calls[i]);
        _seen = backend.calls.size();
        return out;
    }
    // The clips started among `calls` whose name begins with `prefix`, in order.
    static Strings Started(const Strings& calls, const std::string& prefix) {
        Strings names;
        for (const auto& c : calls) {
            auto words = Split(c);
            if (words.size() >= 3 && words[0] == "start" && words[2].rfind(prefix, 0) == 0)
                names.push_back(words[2]);
        }
        return names;
    }
    // Whether the voice that started `clip` last is stopped later in `calls`.
    static bool StoppedAfterStart(const Strings& calls, const std::string& clip) {
        std::string voice;
        bool stopped = false;
        for (const auto& c : calls) {
            auto words = Split(c);
            if (words.size() >= 3 && words[0] == "start" && words[2] == clip)
                voice = words[1], stopped = false;
            if (words.size() == 2 && words[0] == "stop" && words[1] == voice) stopped = true;
        }
        return stopped;
    }
    static Strings Split(const std::string& s) {
        Strings words;
        std::istringstream in(s);
        for (std::string w; in >> w;) words.push_back(w);
        return words;
    }

    Pigmo::Controllers::Minigames::MinigamesController* minigames = nullptr;
    Pigmo::Controllers::Saves::SavesController* saves = nullptr;
    MusicColoringScenario* scenario = nullptr;
    PaintControllerMusic* painter = nullptr;
    UI_PaintController* panel = nullptr;
    MusicColoringTutorial* tutorial = nullptr;
    Pigmo::Minigames::Components::TutorialFocusController* focus = nullptr;

private:
    size_t _seen = 0;
};

const Vector2 kBody{-0.8f, -1.6f}, kBody2{0.4f, -1.6f}, kSky{-3.5f, 3.0f}, kSky2{-1.0f, 3.2f};

}  // namespace

TEST_F(MusicColoringPlayTest, SectionToFinishWithTheTutorialTheInstrumentsThePanelAndTheTrash) {
    OpenSection();
    ASSERT_EQ(SectionMenu()->buttonObjects().size(), 5u);
    TapUI(SectionMenu()->buttonObjects()[0]->GetComponent<Engine::UI::Button>());
    Bind();
    EXPECT_EQ(painter->Level()->GetTextureRLEAsset()->name(), "Duck");
    ASSERT_EQ(panel->_colorButtons.size(), 8u);
    EXPECT_EQ(X(0), 80);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(X(i), 160) << i;
    EXPECT_EQ(X(6), -160);
    EXPECT_EQ(X(7), -160);
    ASSERT_TRUE(painter->GetFinishController());
    EXPECT_EQ(painter->GetFinishController()->NumberControllers().size(), 2u);
    int colorChanges = 0;
    [[maybe_unused]] auto cc = painter->OnColorChange.Subscribe([&](int) { ++colorChanges; });
    TakeCalls();

    // Step 0: the frame shows the first color; a tap elsewhere hits the frame. Tapping the chosen
    // color plays the selection sound, moves nothing and changes nothing.
    ASSERT_TRUE(scenario->TutorialStarted());
    WaitFocus();
    EXPECT_TRUE(focus->Visible());
    Shot("music-coloring-tutorial-color");
    TapColor(3);
    EXPECT_EQ(painter->ColorIndex(), 0);
    EXPECT_EQ(tutorial->StepIndex(), 0);
    TapColor(0);
    EXPECT_EQ(tutorial->StepIndex(), 1);
    EXPECT_EQ(X(0), 80);
    EXPECT_EQ(colorChanges, 0);
    EXPECT_EQ(Started(TakeCalls(), "Tap"), Strings{"Tap"});

    // Step 1: a stroke on the duck plays the red color's piano; the tutorial ends.
    WaitFocus();
    Stroke(kBody, kBody2);
    EXPECT_EQ(tutorial->StepIndex(), 2);
    Frames(40);
    EXPECT_FALSE(focus->Visible());
    auto main = saves->GetMainData();
    EXPECT_NE(std::find(main->completedTutorials.begin(), main->completedTutorials.end(),
                        "tutorial.minigame.music"),
              main->completedTutorials.end());
    // Further strokes of the same color do not start it again.
    Stroke(kBody + Vector2{0, 0.3f}, kBody2 + Vector2{0, 0.3f});
    Stroke(kBody + Vector2{0, 0.6f}, kBody2 + Vector2{0, 0.6f});
    EXPECT_EQ(Started(TakeCalls(), "Instrument"), Strings{"InstrumentPiano"});

    // Orange: the buttons slide; its first stroke cuts the piano short with the xylophone.
    TapColor(1);
    EXPECT_EQ(X(0), 160);
    EXPECT_EQ(X(1), 80);
    EXPECT_EQ(colorChanges, 1);
    Stroke(kSky, kSky2);
    auto calls = TakeCalls();
    EXPECT_EQ(Started(calls, "Instrument"), Strings{"InstrumentXylophone"});
    // Back to red: the piano again. Pink, on the right, stands out toward its edge: the violin.
    TapColor(0);
    Stroke(kSky, kSky2);
    TapColor(7);
    EXPECT_EQ(X(7), -80);
    EXPECT_EQ(X(6), -160);
    EXPECT_EQ(X(0), 160);
    Stroke(kBody, kBody2);
    calls = TakeCalls();
    EXPECT_EQ(Started(calls, "Instrument"), (Strings{"InstrumentPiano", "InstrumentViolin"}));
    EXPECT_TRUE(StoppedAfterStart(calls, "InstrumentPiano")) << "one instrument at a time";
    EXPECT_EQ(painter->PaintCount(), 6);
    Shot("music-coloring-painted");

    // The trash asks first; unanswered for 3 s the question goes; asked again, it clears.
    auto painted = Bytes();
    TapUI(panel->_trashButton);
    EXPECT_TRUE(panel->ConfirmingClear());
    Frames(190);
    EXPECT_FALSE(panel->ConfirmingClear());
    EXPECT_EQ(Bytes(), painted);
    TapUI(panel->_trashButton);
    TapUI(panel->_trashButton);
    EXPECT_FALSE(panel->ConfirmingClear());
    EXPECT_TRUE(Blank());
    calls = TakeCalls();
    EXPECT_EQ(Started(calls, "Trash"), (Strings{"Trash", "Trash", "TrashConfirm"}));

    // Ten strokes light the finish; the finish saves, ends the instrument with the finish sound
    // and ends the minigame.
    for (int i = painter->PaintCount(); i < 10; ++i)
        Stroke(kBody + Vector2{0.2f * float(i - 6), 0.2f}, kBody2 + Vector2{0, 0.2f});
    EXPECT_TRUE(painter->_progressButton->button()->interactable());
    painted = Bytes();
    int finished = 0;
    [[maybe_unused]] auto f = scenario->OnFinished.Subscribe([&] { ++finished; });
    TakeCalls();
    TapUI(painter->_progressButton);
    ASSERT_TRUE(Settle([&] { return finished > 0; }));
    calls = TakeCalls();
    EXPECT_EQ(Started(calls, "Win"), Strings{"Win"});
    EXPECT_EQ(Started(calls, "Firework").size(), scenario->_finalEffects.size());  // one a burst
    auto picture = Engine::ImageCodec::Decode(
        Engine::Files::ReadAllBytes(MusicColoringScenario::GetDataPath() + "/Duck.png"));
    auto back = Engine::Texture::FromImage(picture);
    ASSERT_EQ(back->byteSize(), painted.size());
    EXPECT_TRUE(std::equal(painted.begin(), painted.end(), back->data()))
        << "the saved picture is the painting";
    EXPECT_TRUE(fs::exists(MusicColoringScenario::GetDataPath() + "/Duck_Preview.png"));
    for (const auto& line : log.Lines(Engine::LogLevel::Error)) ADD_FAILURE() << line;
}

TEST_F(MusicColoringPlayTest, TheTuneLevelPlaysANotePerColorChangeAndLeavingSavesAndStopsIt) {
    minigames->LaunchMinigame(Engine::AssetRef("minigames/MusicColoring#MusicColoring_Flower"));
    Bind();
    ASSERT_TRUE(painter->Level()->Alternative());
    WaitFocus();
    TapColor(0);
    WaitFocus();
    Stroke(kBody, kBody2);
    Frames(40);
    EXPECT_EQ(Started(TakeCalls(), "MusicBox"), Strings{}) << "strokes are silent";
    for (int color : {1, 2, 3, 4, 5, 6, 7}) TapColor(color);
    Stroke(kSky, kSky2);
    auto calls = TakeCalls();
    EXPECT_EQ(Started(calls, "MusicBox"), (Strings{"MusicBoxC5", "MusicBoxC5", "MusicBoxG5", "MusicBoxG5",
                                                   "MusicBoxA5", "MusicBoxA5", "MusicBoxG5"}))
        << "twinkle, twinkle";
    EXPECT_FALSE(StoppedAfterStart(calls, "MusicBoxG5"));
    auto painted = Bytes();

    // The menu button: the painting is saved as it stands, the note stops, back to the section.
    scenario->_minigameMenuButton->LoadMenu();
    ASSERT_TRUE(SettleOn(MusicColoringSectionAddress));
    EXPECT_TRUE(Settle([] { return fs::exists(MusicColoringScenario::GetDataPath() + "/Flower.png"); }));
    auto all = calls;
    for (auto& c : TakeCalls()) all.push_back(c);
    EXPECT_TRUE(StoppedAfterStart(all, "MusicBoxG5")) << "leaving stops the note";
    auto picture = Engine::Texture::FromImage(Engine::ImageCodec::Decode(
        Engine::Files::ReadAllBytes(MusicColoringScenario::GetDataPath() + "/Flower.png")));
    EXPECT_TRUE(std::equal(painted.begin(), painted.end(), picture->data()));
    for (const auto& line : log.Lines(Engine::LogLevel::Error)) ADD_FAILURE() << line;
}

namespace {
// A scenario handed a level of the wrong kind.
class WrongLevelScenario : public MusicColoringScenario {
public:
    std::shared_ptr<Pigmo::Configs::Levels::LevelConfig> GetCurrentLevelConfig() override {
        return std::make_shared<Pigmo::Minigames::Coloring::ColoringLevelConfig>();
    }
};
}  // namespace

TEST_F(MusicColoringPlayTest, ALevelOfTheWrongKindIsReportedAndTheChildGoesBackWithNothingWritten) {
    RegisterScene(MusicColoringSceneAddress, [](Engine::Scene& s) {
        BuildMusicColoringScene(
            s, [](Engine::GameObject* go) { return go->AddComponent<WrongLevelScenario>(); });
    });
    minigames->LaunchMinigame(Engine::AssetRef("minigames/MusicColoring#MusicColoring_Duck"));
    bool opened = false;
    for (int i = 0; i < 600 && !(opened && app.activeScene().name() == MusicColoringSectionAddress &&
                                 loading->IsLoadingCompleted());
         ++i) {
        Frames(1);
        opened = opened || app.activeScene().name() == MusicColoringSceneAddress;
    }
    ASSERT_TRUE(opened);
    ASSERT_EQ(app.activeScene().name(), MusicColoringSectionAddress) << "back to the section";
    auto errors = log.Lines(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a music coloring level"), std::string::npos) << errors[0];
    EXPECT_FALSE(fs::exists(MusicColoringScenario::GetDataPath() + "/Duck.png"));
}
