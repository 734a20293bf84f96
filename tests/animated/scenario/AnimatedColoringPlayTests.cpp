// Animated coloring played headless in the real game through touches: the section launches the
// bear, the child chooses a swatch, paints each group it rests on and walks forward with the arrow,
// once back and forward again; the bear comes alive, the finish button saves the page, and the
// level reopens wearing the saved painting. A damaged page is kept aside and the level opens blank.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "animated/scene/AnimatedColoringScene.h"
#include "animated/tutorial/AnimatedColoringTutorial.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "rewards/RewardsController.h"
#include "shell/minigames/MinigamesController.h"
#include "shell/sections/SectionSceneControllers.h"
#include "shell/sections/SectionScenes.h"
#include "tests/shell/GameTestSupport.h"

using namespace Pigmo::Minigames::AnimatedColoring;
using Engine::Vector2;
namespace fs = std::filesystem;

namespace {

// Picked by position, so moving entries in the section table can point this at another scene, and
// the search for the section's controller would then fail.
const char* kSection = Pigmo::Sections::kSections[5].scene;
// Addresses the bear's block itself, which lets a test open the level without going through the
// section.
const char* kBearBlock = "minigames/AnimatedColoring#AnimatedColoring_Bear";
constexpr int kW = 320, kH = 180;  // a sixth of the reference: cheap frames

// Drives the running game through touches and reads the level's state through the pointers at the
// end. Those stay null until Bind has run, and they belong to the level that was open at that
// moment, so Bind has to be called again after another launch.
class AnimatedColoringPlayTest : public ShellTests::GameTest {
protected:
    AnimatedColoringPlayTest() : GameTest(kW, kH) {
        RegisterAnimatedColoring();
        Frames(1);
        // The true argument includes inactive objects in the search.
        minigames = root->GetComponentInChildren<Pigmo::Controllers::Minigames::MinigamesController>(true);
        // Start-up messages are dropped here, so the later log checks see only what the test
        // itself caused.
        log.Clear();
    }

    // Waits for the level's scene and collects its parts. The painter must be initialized and the
    // character present before a test touches anything, so each step is fatal.
    void Bind() {
        ASSERT_TRUE(SettleOn(AnimatedColoringSceneAddress)) << app.activeScene().name();
        Frames(2);
        scenario = app.FindObjectOfType<AnimatedColoringScenario>();
        ASSERT_TRUE(scenario);
        painter = scenario->_paintController;
        panel = scenario->_uiController;
        ASSERT_TRUE(painter->Initialized());
        character = scenario->Character();
        ASSERT_TRUE(character);
    }

    Vector2 ScreenOf(Engine::Vector3 world) const {
        Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre whatever the pivot.
    Vector2 CentreOf(Engine::Component* c) const {
        Engine::Vector3 k[4];
        c->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(k);
        return ScreenOf((k[0] + k[2]) * 0.5f);
    }
    // Press and release are sent in separate frames, as a real tap would arrive, and two more
    // frames let the game react.
    void TapScreen(Vector2 screen) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, screen);
        Frames(1);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, screen);
        Frames(2);
    }
    void TapUI(Engine::Component* c) { TapScreen(CentreOf(c)); }
    // Takes world positions. The press is at the start, so the moves begin at step 1, and the last
    // one lands exactly on the end: from -3.5 to 3.5 in 4 steps they are 1.75 apart.
    void Stroke(Vector2 from, Vector2 to, int steps = 8) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, ScreenOf(Engine::Vector3{from.x, from.y, 0}));
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Vector2 p = Vector2::LerpUnclamped(from, to, float(i) / float(steps));
            TestSupport::PushTouch(Engine::InputEventType::PointerMove, ScreenOf(Engine::Vector3{p.x, p.y, 0}));
            Frames(1);
        }
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, ScreenOf(Engine::Vector3{to.x, to.y, 0}));
        Frames(2);
    }
    // Runs until the scenario waits for a button again.
    bool AwaitButtons(int limit = 300) {
        // Coarse frames: the steps' tweens and delays only need time to pass.
        for (int i = 0; i < limit && !scenario->WaitingForButton(); ++i) Frames(1, 0.1f);
        // Asked once more after the loop, so running out of frames returns false. The default of
        // 300 frames covers 30 seconds of game time.
        return scenario->WaitingForButton();
    }
    // Limited by real time and not by a frame count, and it yields on each turn, so work on other
    // threads has a chance to finish while the game keeps running.
    bool Settle(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frames(1, 0.05f);
            std::this_thread::yield();
        }
        return done();
    }
    // Paints across the zoomed group with the current tool.
    void PaintGroup(int strokes = 1) {
        for (int k = 0; k < strokes; ++k) {
            // Rows are 1.5 apart from the bottom up: four strokes run at -2, -0.5, 1 and 2.5, each
            // rising by 0.2.
            float y = -2.0f + 1.5f * float(k);
            Stroke({-3.5f, y}, {3.5f, y + 0.2f}, 4);
        }
    }
    // Returns a copy of the pixels, so a page kept by a test does not change with later painting.
    std::vector<Engine::Color32> Page() const { return painter->PaintTexture()->GetPixels32(); }
    std::string PicturePath() const { return AnimatedColoringScenario::GetDataPath() + "/Bear.png"; }

    Pigmo::Controllers::Minigames::MinigamesController* minigames = nullptr;
    AnimatedColoringScenario* scenario = nullptr;
    PaintControllerAnimated* painter = nullptr;
    UI_PaintController* panel = nullptr;
    SkeletonDrawController* character = nullptr;
};

}  // namespace

// One long walk, in which each part needs the state left by the part before: the tutorial, a step
// back and forward, the remaining groups, the save, and a second launch that reads the saved file.
TEST_F(AnimatedColoringPlayTest, WalkPaintFinishAndReopenWearingThePainting) {
    // The old folder gets a folder inside it, so the clean-up has to remove a tree and not just an
    // empty directory.
    fs::create_directories(AnimatedColoringScenario::GetDataPathOld() + "inner");
    loading->LoadScene(Engine::AssetRef(kSection));
    ASSERT_TRUE(SettleOn(kSection));
    auto* section =
        app.FindObjectOfType<Pigmo::Sections::AnimatedColoring::AnimatedColoringSectionSceneController>(true);
    ASSERT_TRUE(section);
    // The section takes some frames before it accepts taps; a tap sent earlier could be lost.
    for (int i = 0; i < 60 && !section->waitingForTap(); ++i) Frames(1);
    ASSERT_EQ(section->buttonObjects().size(), 4u);
    TapUI(section->buttonObjects()[0]->GetComponent<Engine::UI::Button>());
    Bind();
    EXPECT_FALSE(fs::exists(AnimatedColoringScenario::GetDataPathOld())) << "the old folder goes";
    EXPECT_TRUE(fs::is_directory(AnimatedColoringScenario::GetDataPath()));
    EXPECT_EQ(scenario->GetFilePath(), AnimatedColoringScenario::GetDataPath() + "/Bear.png");
    // The data path already ends in a slash, so adding "/Bear.png" gives two. The file system
    // treats them as one, but a comparison of strings does not.
    EXPECT_NE(scenario->GetFilePath().find("/AnimatedColoring2//Bear.png"), std::string::npos);
    ASSERT_TRUE(AwaitButtons());
    const int groups = character->GroupCount();
    ASSERT_EQ(groups, 20);
    EXPECT_EQ(character->Index(), 1);  // the head's outline drew itself; the head waits
    // Progress is the index over the group count, here 1 / 20 = 0.05.
    EXPECT_NEAR(character->GetProgress(), 1.0f / 20, 1e-6f);
    // The arrow stays hidden until the current group has been painted.
    EXPECT_FALSE(scenario->_forwardButton->gameObject()->activeSelf());
    EXPECT_EQ(painter->PaintTexture()->width(), character->OriginalTexture()->width());
    // The tutorial part below taps the swatch at index 4, so at least five are needed.
    ASSERT_GE(panel->ColorButtons().size(), 5u);

    // The tutorial: the fifth swatch, a stroke, the arrow.
    auto* tutorial = app.FindObjectOfType<AnimatedColoringTutorial>();
    ASSERT_TRUE(tutorial);
    Frames(40);
    TapUI(panel->ColorButtons()[4]);
    EXPECT_EQ(painter->CurrentTool()->ColorIndex(), 4);
    EXPECT_EQ(tutorial->StepIndex(), 1);
    Frames(40);
    // Four rows cover enough of the head for it to count as painted, which is what brings the
    // arrow up.
    PaintGroup(4);
    EXPECT_TRUE(character->ForwardAvailable());
    EXPECT_TRUE(scenario->_forwardButton->gameObject()->activeSelf());
    EXPECT_EQ(tutorial->StepIndex(), 2);
    Frames(40);
    TapUI(scenario->_forwardButton);
    EXPECT_EQ(tutorial->StepIndex(), 3);
    // A press while the step runs changes nothing.
    TapUI(scenario->_forwardButton);
    ASSERT_TRUE(AwaitButtons());
    // One step from 1 rests on 3, since group 2 draws itself on the way. A second accepted press
    // would have carried the walk further.
    EXPECT_EQ(character->Index(), 3);
    EXPECT_TRUE(scenario->_backwardButton->gameObject()->activeSelf());

    // Back to the head and forward again: the head keeps its paint.
    auto headPainted = Page();
    TapUI(scenario->_backwardButton);
    ASSERT_TRUE(AwaitButtons());
    EXPECT_EQ(character->Index(), 1);
    TapUI(scenario->_forwardButton);
    ASSERT_TRUE(AwaitButtons());
    EXPECT_EQ(character->Index(), 3);

    // Every further group in its own color.
    int color = 0;
    // Ends when the character reports that it is finished. The fatal checks inside matter for
    // this: if a group did not accept its paint or a step never came to rest, the loop would
    // otherwise go on without end.
    while (!character->Finished()) {
        // The swatches are used in turn and start over when they run out, so there may be more
        // groups than colors.
        TapUI(panel->ColorButtons()[size_t(color++ % int(panel->ColorButtons().size()))]);
        PaintGroup();
        ASSERT_TRUE(character->ForwardAvailable()) << character->Index();
        TapUI(scenario->_forwardButton);
        ASSERT_TRUE(AwaitButtons()) << character->Index();
    }
    EXPECT_EQ(character->GetProgress(), 1.0f);
    EXPECT_TRUE(character->_skeletonAnimation->gameObject()->activeSelf());
    Frames(60);
    auto painted = Page();

    auto* rewards = app.FindObjectOfType<Pigmo::Minigames::Rewards::RewardsController>();
    int finished = 0;
    [[maybe_unused]] auto c = scenario->OnFinished.Subscribe([&] { ++finished; });
    TapUI(scenario->_progressButton);
    // The file is read directly after this, so the page has to be on disk by the time OnFinished
    // is raised.
    ASSERT_TRUE(Settle([&] { return finished > 0; }));
    auto bytes = Engine::Files::ReadAllBytes(PicturePath());
    auto picture = Engine::ImageCodec::Decode(bytes);
    ASSERT_EQ(picture.width, character->OriginalTexture()->width());
    // The decoded picture goes through a texture first, which puts its pixels in the same layout
    // as the ones copied from the page.
    EXPECT_TRUE(Engine::Texture::FromImage(picture)->GetPixels32() == painted) << "the saved page is the painting";
    // The pointer is tested first, so a missing controller fails the check before the lambda can
    // use it.
    ASSERT_TRUE(rewards && Settle([&] { return rewards->_window->IsShowed(); }));

    // Reopened: the painting is back on the page.
    minigames->LaunchMinigame(Engine::AssetRef(kBearBlock));
    // The level was loaded anew, and the pointers from the first visit no longer describe it.
    Bind();
    // The tutorial belongs to the first visit and does not run again.
    EXPECT_FALSE(scenario->TutorialStarted());
    ASSERT_TRUE(AwaitButtons());
    EXPECT_TRUE(Page() == painted) << "the level wears its saved painting";
    // Any error logged since the fixture was built fails the test, even when every step above went
    // well.
    for (const auto& line : log.Lines(Engine::LogLevel::Error)) ADD_FAILURE() << line;
}

// A saved page that cannot be decoded must not stop the level. It is renamed and not deleted, so
// its bytes are still there, and its old name is free for the next save.
TEST_F(AnimatedColoringPlayTest, ADamagedPageIsKeptAsideAndTheLevelOpensBlank) {
    // The folder has to exist before the level starts, because the bad page is written first.
    fs::create_directories(AnimatedColoringScenario::GetDataPath());
    { std::ofstream(PicturePath(), std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture"; }
    // The planted file opens with the PNG signature, so looking at its first bytes is not enough;
    // it only fails when it is decoded.
    minigames->LaunchMinigame(Engine::AssetRef(kBearBlock));
    Bind();
    EXPECT_TRUE(fs::exists(PicturePath() + ".damaged"));
    EXPECT_FALSE(fs::exists(PicturePath()));
    EXPECT_TRUE(log.Contains("kept aside as Bear.png.damaged"));
    ASSERT_TRUE(AwaitButtons());
    // Blank but for the head's outline and its white paper.
    const auto& page = *painter->PaintTexture();
    // The walk rests on an early group at this point, so a later group's region must still be
    // untouched.
    const auto& region = character->_skeletonDrawGroups[4].textureRegion;  // the ears, not reached yet
    // The middle of the region in pixels: edges at 0 and 0.5 on a page 64 wide would give 16.
    // Staying away from the edges keeps neighbouring regions out of the sample.
    int x = int((region.u + region.u2) / 2 * float(page.width())), y = int((region.v + region.v2) / 2 * float(page.height()));
    EXPECT_EQ(page.GetPixel32(x, y).a, 0);
}
