// Free coloring played headless in the real game through touches and the real event system: the
// section menu launches the House level, the first-play tutorial walks through its steps, the
// child paints with the fill, the brush and a pattern, undoes, trashes, makes the ten strokes and
// taps finish; the flow decides on the reward, saves the records and returns to the section, and
// reopening the level shows the saved painting. The canvas is checked after each step.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "coloring/staticcoloring/PaintControllerStatic.h"
#include "coloring/staticcoloring/StaticColoringScenario.h"
#include "coloring/staticcoloring/StaticColoringScene.h"
#include "coloring/staticcoloring/StaticColoringTutorial.h"
#include "coloring/staticcoloring/UI_PaintController.h"
#include "components/tutorial/TutorialFocusController.h"
#include "engine/app/Application.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "rewards/RewardWindowTemplate.h"
#include "rewards/RewardsController.h"
#include "shell/controllers/DebuggingController.h"
#include "shell/debugging/MinigameFinisher.h"
#include "shell/minigames/MinigamesController.h"
#include "shell/saves/PictureSaves.h"
#include "shell/saves/SavesController.h"
#include "shell/sections/SectionSceneControllers.h"
#include "shell/sections/SectionScenes.h"
#include "tests/shell/GameTestSupport.h"

using namespace Pigmo::Minigames::StaticColoring;
using Engine::Vector2;
namespace fs = std::filesystem;

namespace {

const char* kSection = Pigmo::Sections::kSections[0].scene;
const char* kHouseBlock = "minigames/StaticColoring#StaticColoring_House";
constexpr int kW = 480, kH = 270;  // a quarter of the reference: cheap frames

class FreeColoringPlayTest : public ShellTests::GameTest {
protected:
    FreeColoringPlayTest() : GameTest(kW, kH) {
        Pigmo::Sections::StaticColoring::StaticColoringSectionSceneController::ResetForTests();
        RegisterScene(StaticColoringSceneAddress, [](Engine::Scene& s) { BuildStaticColoringScene(s); });
        Frames(1);
        minigames = root->GetComponentInChildren<Pigmo::Controllers::Minigames::MinigamesController>(true);
        saves = root->GetComponentInChildren<Pigmo::Controllers::Saves::SavesController>(true);
        log.Clear();  // the start-up's own complaints (no analytics here, no first scene) are not ours
    }

    // Opens the level through the minigame flow and binds the scene's parts.
    void Bind() {
        ASSERT_TRUE(SettleOn(StaticColoringSceneAddress)) << app.activeScene().name();
        Frames(2);
        scenario = app.FindObjectOfType<StaticColoringScenario>();
        ASSERT_TRUE(scenario);
        painter = scenario->_paintController;
        panel = scenario->_uiPaintController;
        tutorial = app.FindObjectOfType<StaticColoringTutorial>();
        focus = app.FindObjectOfType<Pigmo::Minigames::Components::TutorialFocusController>();
        ASSERT_TRUE(painter->Initialized());
    }
    void OpenSection() {
        loading->LoadScene(Engine::AssetRef(kSection));
        ASSERT_TRUE(SettleOn(kSection));
        for (int i = 0; i < 30 && !Section()->waitingForTap(); ++i) Frames(1);
        ASSERT_TRUE(Section()->waitingForTap());
    }
    Pigmo::Sections::StaticColoring::StaticColoringSectionSceneController* Section() {
        return app.FindObjectOfType<Pigmo::Sections::StaticColoring::StaticColoringSectionSceneController>(
            true);
    }

    Vector2 ScreenOf(Engine::Vector3 world) const {
        Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector2 ScreenOf(Vector2 world) const { return ScreenOf(Engine::Vector3{world.x, world.y, 0}); }
    // A UI element's centre on the screen (the canvases are drawn by the main camera).
    Vector2 CentreOf(Engine::Component* c) const {
        Engine::Vector3 k[4];
        c->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(k);
        return ScreenOf((k[0] + k[2]) * 0.5f);
    }
    static Vector2 Reference(Vector2 screen) { return {screen.x * 1920.0f / kW, screen.y * 1080.0f / kH}; }
    void TapScreen(Vector2 screen) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, screen);
        Frames(1);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, screen);
        Frames(2);
    }
    void TapUI(Engine::Component* c) { TapScreen(CentreOf(c)); }
    void Stroke(Vector2 from, Vector2 to, int steps = 8) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, ScreenOf(from));
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            TestSupport::PushTouch(Engine::InputEventType::PointerMove,
                                   ScreenOf(Vector2::LerpUnclamped(from, to, float(i) / float(steps))));
            Frames(1);
        }
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, ScreenOf(to));
        Frames(2);
    }
    // The focus frame fades or moves over half a second; taps during it do not count.
    void WaitFocus() { Frames(40); }

    Engine::Vector2Int Pixel(Vector2 world) const {
        return {int((world.x + 4.8f) / 9.6f * 2048), int((world.y + 4.8f) / 9.6f * 2048)};
    }
    Engine::Color32 Px(Vector2 world) const {
        auto p = Pixel(world);
        return painter->LiveCanvas()->GetPixel32(p.x, p.y);
    }
    uint8_t RegionAt(Vector2 world) const {
        auto p = Pixel(world);
        return painter->Regions()->IdAt(p.x, p.y);
    }
    std::vector<uint8_t> Bytes() const {
        auto& t = *painter->LiveCanvas();
        return {t.data(), t.data() + t.byteSize()};
    }
    // Pixels that differ between two canvases all lie in `region`, and some do.
    void ExpectChangesOnlyIn(const std::vector<uint8_t>& before, uint8_t region) {
        const auto& after = *painter->LiveCanvas();
        int changed = 0, outside = 0;
        for (int y = 0; y < 2048; ++y)
            for (int x = 0; x < 2048; ++x) {
                size_t i = (size_t(y) * 2048 + size_t(x)) * 4;
                if (std::equal(before.begin() + long(i), before.begin() + long(i) + 4, after.data() + i))
                    continue;
                ++changed;
                if (painter->Regions()->IdAt(x, y) != region) ++outside;
            }
        EXPECT_GT(changed, 100);
        EXPECT_EQ(outside, 0);
    }
    bool Settle(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frames(1, 0.05f);
            std::this_thread::yield();
        }
        return done();
    }
    // Screenshots at 1280 x 720 go to $PIGMO_TEST_SHOTS when it is set, to be looked at.
    void Shot(const char* name) {
        const char* dir = std::getenv("PIGMO_TEST_SHOTS");
        if (!dir || !*dir) return;
        Engine::Screen::SetResolution(1280, 720);
        GameTest::Shot(name);
        Engine::Screen::SetResolution(kW, kH);
        Frames(1);
    }
    bool FinishInteractable() const { return painter->_progressButton->button()->interactable(); }
    std::string PicturePath() const { return StaticColoringScenario::GetDataPath() + "/House.png"; }

    Pigmo::Controllers::Minigames::MinigamesController* minigames = nullptr;
    Pigmo::Controllers::Saves::SavesController* saves = nullptr;
    StaticColoringScenario* scenario = nullptr;
    PaintControllerStatic* painter = nullptr;
    UI_PaintController* panel = nullptr;
    StaticColoringTutorial* tutorial = nullptr;
    Pigmo::Minigames::Components::TutorialFocusController* focus = nullptr;
};

const Vector2 kSky{-4.0f, 4.0f}, kWall{-2.4f, -3.0f}, kWall2{-2.4f, -2.2f}, kRoof{1.2f, 1.0f},
    kRoof2{1.8f, 1.0f};

}  // namespace

TEST_F(FreeColoringPlayTest, SectionToFinishWithTheTutorialAndBackAndTheLevelReopensWithItsPainting) {
    OpenSection();
    // The House is the second button of the first row.
    ASSERT_EQ(Section()->buttonObjects().size(), 12u);
    auto* houseButton = Section()->buttonObjects()[1]->GetComponent<Engine::UI::Button>();
    Vector2 first = Reference(CentreOf(Section()->buttonObjects()[0]->GetComponent<Engine::UI::Button>()));
    std::printf("[layout] section first level button at (%.0f, %.0f)\n", first.x, first.y);
    TapUI(houseButton);
    Bind();
    EXPECT_EQ(painter->Level()->GetTextureRLEAsset()->name(), "House");
    ASSERT_EQ(panel->ColorButtons().size(), 12u);
    EXPECT_EQ(panel->PatternButtons().size(), 4u);
    EXPECT_EQ(panel->GlitterButtons().size(), 3u);
    EXPECT_EQ(painter->ToolIndex(), 3);
    EXPECT_FALSE(FinishInteractable());
    EXPECT_FALSE(panel->_undoButton->interactable());
    for (size_t i = 0; i < panel->_toolButtons.size(); ++i) {
        Vector2 p = Reference(CentreOf(panel->_toolButtons[i]));
        std::printf("[layout] tool %zu at (%.0f, %.0f)\n", i, p.x, p.y);
    }
    for (size_t i = 0; i < panel->ColorButtons().size(); ++i) {
        Vector2 p = Reference(CentreOf(panel->ColorButtons()[i]));
        std::printf("[layout] color %zu at (%.0f, %.0f)\n", i, p.x, p.y);
    }
    Vector2 finish = Reference(CentreOf(painter->_progressButton));
    std::printf("[layout] finish at (%.0f, %.0f); undo at (%.0f, %.0f); trash at (%.0f, %.0f)\n", finish.x,
                finish.y, Reference(CentreOf(panel->_undoButton)).x,
                Reference(CentreOf(panel->_undoButton)).y, Reference(CentreOf(panel->_trashButton)).x,
                Reference(CentreOf(panel->_trashButton)).y);

    // Tutorial step 0: the frame shows the fifth color; a tap elsewhere hits the frame, not a color.
    ASSERT_TRUE(scenario->TutorialStarted());
    WaitFocus();
    EXPECT_TRUE(focus->Visible());
    Shot("free-coloring-tutorial-color");
    TapUI(panel->ColorButtons()[2]);
    EXPECT_EQ(painter->CurrentTool()->_colorIndex, 5) << "the frame swallows taps outside the focused color";
    EXPECT_EQ(tutorial->StepIndex(), 0);
    TapUI(panel->ColorButtons()[4]);
    EXPECT_EQ(painter->CurrentTool()->_colorIndex, 4);
    EXPECT_TRUE(panel->ColorSelectors()[4]->activeSelf());
    EXPECT_EQ(tutorial->StepIndex(), 1);

    // Step 1: a fill on the sky.
    WaitFocus();
    auto blank = Bytes();
    TapScreen(ScreenOf(kSky));
    EXPECT_EQ(Px(kSky), Engine::Color32::FromColor(painter->ToolOptionsList()[3].Color()));
    ExpectChangesOnlyIn(blank, RegionAt(kSky));
    EXPECT_TRUE(panel->_undoButton->interactable());
    EXPECT_EQ(tutorial->StepIndex(), 2);

    // Step 2: the frame moves to the brush's button; choosing it ends the step once it has slid.
    WaitFocus();
    Shot("free-coloring-tutorial-tool");
    TapUI(panel->_toolButtons[0]);
    Frames(20);
    EXPECT_EQ(painter->ToolIndex(), 0);
    EXPECT_EQ(panel->PanelIndex(), 0);
    EXPECT_EQ(tutorial->StepIndex(), 3);

    // Step 3: a brush stroke on the wall ends the tutorial, which is recorded as done.
    WaitFocus();
    auto beforeBrush = Bytes();
    Stroke(kWall, kWall2);
    EXPECT_EQ(Px(kWall).a, 255);
    ExpectChangesOnlyIn(beforeBrush, RegionAt(kWall));
    EXPECT_EQ(tutorial->StepIndex(), 4);
    Frames(40);
    EXPECT_FALSE(focus->Visible());
    auto main = saves->GetMainData();
    EXPECT_NE(std::find(main->completedTutorials.begin(), main->completedTutorials.end(),
                        "tutorial.minigame.static"),
              main->completedTutorials.end());

    // The pattern brush on the roof, undone.
    TapUI(panel->_toolButtons[2]);
    Frames(20);
    EXPECT_EQ(panel->PanelIndex(), 1);
    for (size_t i = 0; i < panel->PatternButtons().size(); ++i) {
        Vector2 p = Reference(CentreOf(panel->PatternButtons()[i]));
        std::printf("[layout] pattern %zu at (%.0f, %.0f)\n", i, p.x, p.y);
    }
    TapUI(panel->PatternButtons()[1]);
    EXPECT_EQ(painter->CurrentTool()->_patternIndex, 1);
    auto beforePattern = Bytes();
    Stroke(kRoof, kRoof2);
    ExpectChangesOnlyIn(beforePattern, RegionAt(kRoof));
    TapUI(panel->_undoButton);
    EXPECT_EQ(Bytes(), beforePattern);
    EXPECT_EQ(painter->PaintCount(), 3) << "undo does not take a stroke back from the count";

    // The trash: the first tap only asks, the second clears (and can be undone).
    TapUI(panel->_trashButton);
    EXPECT_TRUE(panel->ConfirmingClear());
    EXPECT_EQ(Bytes(), beforePattern);
    TapUI(panel->_trashButton);
    EXPECT_FALSE(panel->ConfirmingClear());
    EXPECT_EQ(Bytes(), blank);
    EXPECT_TRUE(panel->_undoButton->interactable());
    TapUI(panel->_undoButton);
    EXPECT_EQ(Bytes(), beforePattern) << "the trash can be undone";

    // Strokes up to the tenth light the finish button.
    TapUI(panel->_toolButtons[0]);
    Frames(20);
    for (int i = painter->PaintCount(); i < 9; ++i)
        Stroke(kWall + Vector2{0.3f * float(i), 0}, kWall2 + Vector2{0.3f * float(i), 0});
    EXPECT_EQ(painter->PaintCount(), 9);
    Frames(40);
    EXPECT_FALSE(FinishInteractable());
    EXPECT_NEAR(painter->_progressButton->GetProgress(), 0.9f, 1e-5f);
    Stroke(kWall + Vector2{0, 0.4f}, kWall2 + Vector2{0.5f, 0.4f});
    EXPECT_TRUE(FinishInteractable());
    auto painted = Bytes();
    Shot("free-coloring-painted");

    // Finish: saved, fireworks, then the flow: progress, the reward window, back to the section.
    auto* rewards = app.FindObjectOfType<Pigmo::Minigames::Rewards::RewardsController>();
    ASSERT_TRUE(rewards);
    ASSERT_TRUE(rewards->_window);
    int finished = 0;
    [[maybe_unused]] auto c = scenario->OnFinished.Subscribe([&] { ++finished; });
    std::vector<Engine::GameObject*> effects = scenario->_finalEffects;
    TapUI(painter->_progressButton);
    ASSERT_TRUE(Settle([&] { return finished > 0; }));
    ASSERT_TRUE(Settle([&] { return rewards->_window->IsShowed(); })) << "the House block gives a reward";
    auto picture = Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(PicturePath()));
    auto preview = Engine::ImageCodec::Decode(
        Engine::Files::ReadAllBytes(StaticColoringScenario::GetDataPath() + "/House_Preview.png"));
    EXPECT_EQ(picture.width, 2048);
    EXPECT_EQ(preview.width, 512);
    auto back = Engine::Texture::FromImage(picture);
    ASSERT_EQ(back->byteSize(), painted.size());
    EXPECT_TRUE(std::equal(painted.begin(), painted.end(), back->data()))
        << "the saved picture is the painting";
    auto progress = saves->GetProgressData();
    auto entry = std::find_if(progress->minigamesData.begin(), progress->minigamesData.end(),
                              [](const auto& m) { return m.id == "static.house"; });
    ASSERT_NE(entry, progress->minigamesData.end());
    EXPECT_EQ(entry->completionCount, 1);
    // The child opens the gift: the received part shows inside its mask; then closes the window.
    auto atReference = [](Vector2 r) { return Vector2{r.x * kW / 1920.0f, r.y * kH / 1080.0f}; };
    Frames(20);
    Shot("free-coloring-reward-gift");
    TapScreen(atReference(Pigmo::Minigames::Rewards::RewardWindowLayout::kGift));
    Frames(45);
    Shot("free-coloring-reward-part");
    EXPECT_EQ(app.activeScene().name(), StaticColoringSceneAddress);
    TapScreen(atReference(Pigmo::Minigames::Rewards::RewardWindowLayout::kClose));
    ASSERT_TRUE(SettleOn(kSection)) << "back to the section";

    // Reopened, the level shows the painting; the tutorial does not come again.
    for (int i = 0; i < 30 && !Section()->waitingForTap(); ++i) Frames(1);
    TapUI(Section()->buttonObjects()[1]->GetComponent<Engine::UI::Button>());
    Bind();
    EXPECT_FALSE(scenario->TutorialStarted());
    EXPECT_TRUE(Bytes() == painted) << "the saved painting is loaded into the canvas";
    Shot("free-coloring-reopened");
    for (const auto& line : log.Lines(Engine::LogLevel::Error)) ADD_FAILURE() << line;
}

TEST_F(FreeColoringPlayTest, ADebugBuildsFinishButtonEndsTheLevelAtOnceAndAReleaseBuildShowsNone) {
    auto* debugging = root->GetComponentInChildren<Pigmo::Debugging::DebuggingController>(true);
    saves->GetMainData()->completedTutorials.push_back("tutorial.minigame.static");  // no focus frame
    for (auto build : {Tavo::Core::App::BuildType::Release, Tavo::Core::App::BuildType::Debug}) {
        SCOPED_TRACE(int(build));
        debugging->_buildInfo = std::make_shared<Tavo::Core::App::BuildInfo>();
        debugging->_buildInfo->buildType = build;
        minigames->LaunchMinigame(Engine::AssetRef(kHouseBlock));
        Bind();
        auto* finisher = app.FindObjectOfType<Pigmo::Debugging::MinigameFinisher>(true);
        ASSERT_TRUE(finisher);
        bool debug = build == Tavo::Core::App::BuildType::Debug;
        EXPECT_EQ(finisher->gameObject()->activeInHierarchy(), debug);
    }
    Shot("free-coloring-debug-finish");
    auto* rewards = app.FindObjectOfType<Pigmo::Minigames::Rewards::RewardsController>();
    ASSERT_TRUE(rewards && rewards->_window);
    EXPECT_EQ(painter->PaintCount(), 0);
    Frames(30);
    TapUI(app.FindObjectOfType<Pigmo::Debugging::MinigameFinisher>());
    ASSERT_TRUE(Settle([&] { return rewards->_window->IsShowed(); })) << "finished without a stroke";
    auto progress = saves->GetProgressData();
    auto entry = std::find_if(progress->minigamesData.begin(), progress->minigamesData.end(),
                              [](const auto& m) { return m.id == "static.house"; });
    ASSERT_NE(entry, progress->minigamesData.end());
    EXPECT_EQ(entry->completionCount, 1);
}

TEST_F(FreeColoringPlayTest, CorruptSaveOpensBlankAndKeepsTheFile) {
    fs::create_directories(StaticColoringScenario::GetDataPath());
    { std::ofstream(PicturePath(), std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture"; }
    minigames->LaunchMinigame(Engine::AssetRef(kHouseBlock));
    Bind();
    const auto& live = *painter->LiveCanvas();
    bool blank = true;
    for (size_t i = 0; i < live.byteSize() && blank; i += 4) blank = live.data()[i + 3] == 0;
    EXPECT_TRUE(blank);
    auto errors = log.Lines(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("House"), std::string::npos);
    EXPECT_TRUE(fs::exists(StaticColoringScenario::GetDataPath() + "/House.unreadable.png"))
        << "the file is not lost";
}

// A full disk (every write fails) at the finish: the level still finishes with its reward and goes
// back to the section; the painting stays in memory, shows as the section's preview and in the
// reopened level, and is written once the disk has room and the child leaves the level.
TEST_F(FreeColoringPlayTest, AFullDiskStillFinishesAndKeepsThePaintingUntilItCanBeWritten) {
    saves->GetMainData()->completedTutorials.push_back("tutorial.minigame.static");
    Engine::Files::SetBeforeRenameHookForTests(
        [](const fs::path&) { throw Engine::FileError("No space left on device"); });
    struct Restore {
        ~Restore() { Engine::Files::SetBeforeRenameHookForTests(nullptr); }
    } restore;
    minigames->LaunchMinigame(Engine::AssetRef(kHouseBlock));
    Bind();
    ASSERT_FALSE(scenario->TutorialStarted());
    TapUI(panel->_toolButtons[0]);
    Frames(20);
    for (int i = 0; i < 10; ++i)
        Stroke(kWall + Vector2{0.3f * float(i), 0}, kWall2 + Vector2{0.3f * float(i), 0});
    ASSERT_TRUE(FinishInteractable());
    auto painted = Bytes();

    auto* rewards = app.FindObjectOfType<Pigmo::Minigames::Rewards::RewardsController>();
    ASSERT_TRUE(rewards && rewards->_window);
    int finished = 0;
    [[maybe_unused]] auto c = scenario->OnFinished.Subscribe([&] { ++finished; });
    TapUI(painter->_progressButton);
    ASSERT_TRUE(Settle([&] { return finished > 0; })) << "the finish goes on without the disk";
    ASSERT_TRUE(Settle([&] { return rewards->_window->IsShowed(); }));
    EXPECT_FALSE(fs::exists(PicturePath()));
    auto& pictures = Pigmo::Controllers::Saves::PictureSaves::Current();
    EXPECT_TRUE(pictures.Unsaved(PicturePath()));
    EXPECT_TRUE(log.Contains("No space left on device"));
    auto progress = saves->GetProgressData();
    auto entry = std::find_if(progress->minigamesData.begin(), progress->minigamesData.end(),
                              [](const auto& m) { return m.id == "static.house"; });
    EXPECT_NE(entry, progress->minigamesData.end()) << "the finish is counted in memory";

    auto atReference = [](Vector2 r) { return Vector2{r.x * kW / 1920.0f, r.y * kH / 1080.0f}; };
    Frames(20);
    TapScreen(atReference(Pigmo::Minigames::Rewards::RewardWindowLayout::kClose));
    ASSERT_TRUE(SettleOn(kSection)) << "back to the section";
    for (int i = 0; i < 30 && !Section()->waitingForTap(); ++i) Frames(1);
    auto* houseButton = Section()->buttonObjects()[1].get();
    Engine::UI::RawImage* preview = nullptr;
    ASSERT_TRUE(Settle([&] {
        auto* image =
            houseButton->transform()->Find(Pigmo::Sections::SectionSceneControllerBase::kPreviewImagePath);
        preview = image ? image->gameObject()->GetComponent<Engine::UI::RawImage>() : nullptr;
        return preview && preview->texture();
    }));
    EXPECT_EQ(preview->texture()->name(), "House_Preview") << "the painting from memory, not the outline";
    Shot("free-coloring-full-disk-section");

    // Reopened, the level shows the painting from memory; with room again, leaving writes it.
    Engine::Files::SetBeforeRenameHookForTests(nullptr);
    TapUI(houseButton->GetComponent<Engine::UI::Button>());
    Bind();
    EXPECT_TRUE(Bytes() == painted);
    scenario->_minigameMenuButton->LoadMenu();
    ASSERT_TRUE(Settle([&] { return pictures.PendingCount() == 0 && fs::exists(PicturePath()); }));
    auto back =
        Engine::Texture::FromImage(Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(PicturePath())));
    ASSERT_EQ(back->byteSize(), painted.size());
    EXPECT_TRUE(std::equal(painted.begin(), painted.end(), back->data()));
}

// The window closed (or SIGTERM) in the middle of a picture: the host's quit saves it as the
// menu's exit does, and the save is on disk before the app goes.
TEST_F(FreeColoringPlayTest, QuittingMidPictureSavesItBeforeTheAppGoes) {
    saves->GetMainData()->completedTutorials.push_back("tutorial.minigame.static");
    minigames->LaunchMinigame(Engine::AssetRef(kHouseBlock));
    Bind();
    TapUI(panel->_toolButtons[0]);
    Frames(20);
    Stroke(kWall, kWall2);
    auto painted = Bytes();
    EXPECT_FALSE(fs::exists(PicturePath())) << "the stroke's own background save is not due yet";
    Engine::Application::Of(app).Quit();
    ASSERT_TRUE(Pigmo::Controllers::Saves::PictureSaves::Of(app).Flush(std::chrono::seconds(30)));
    ASSERT_TRUE(fs::exists(PicturePath()));
    auto back =
        Engine::Texture::FromImage(Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(PicturePath())));
    ASSERT_EQ(back->byteSize(), painted.size());
    EXPECT_TRUE(std::equal(painted.begin(), painted.end(), back->data()));
}
