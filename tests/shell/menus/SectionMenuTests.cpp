/*
 * Opens the first section's menu scene in a 640 by 360 test app and checks its previews, its
 * tutorial hand, its taps and its scrolling. Preview files have to be in the data folder before
 * Open, since the buttons pick them up as the scene loads. From there a test runs frames until the
 * scene has settled and the loading indicators are gone, then reads the button objects or taps
 * through the section controller. A tap is judged by the block reference left in the minigames
 * controller. The section's last scroll position is a static, so it outlives the scene.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <zlib.h>

#include "components/help/HelpHandController.h"
#include "engine/animation/Animator.h"
#include "engine/image/ImageCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Graphic.h"
#include "shell/minigames/MinigamesController.h"
#include "shell/saves/SavesController.h"
#include "shell/sections/SectionSceneControllers.h"
#include "shell/sections/SectionScenes.h"
#include "tests/common/TestInput.h"
#include "tests/shell/GameTestSupport.h"

namespace {

using Pigmo::Sections::StaticColoring::StaticColoringSectionSceneController;
namespace fs = std::filesystem;

// The fixture looks for a StaticColoringSectionSceneController in this scene, so the first entry
// of kSections has to remain the static coloring section.
const char* kSection = Pigmo::Sections::kSections[0].scene;

class SectionMenuTest : public ShellTests::GameTest {
protected:
    SectionMenuTest() : GameTest(640, 360) {
        // Statics of the controller, such as _lastHorizontalPos, outlive one test's app, so they
        // are reset before any section scene is opened.
        StaticColoringSectionSceneController::ResetForTests();
        RegisterTracedScene("Scenes/StaticColoring");  // the minigame, for the launches
        Frames(1);                                     // the controllers initialise before the first frame
    }
    // Null until a section scene has built its controller; the early-tap test polls for exactly
    // that moment. The pointer belongs to the current scene, so fetch it again after each Open.
    StaticColoringSectionSceneController* Section() {
        return app.FindObjectOfType<StaticColoringSectionSceneController>(true);
    }
    void Open() {
        loading->LoadScene(Engine::AssetRef(kSection));
        bool settled = SettleOn(kSection);
        // The log is gathered just for a failed settle, to show how far the load got. A failed
        // ASSERT_TRUE returns from Open alone, so the calling test still runs on.
        std::string lines;
        if (!settled)
            for (auto& l : log.AllLines()) lines += l + "\n";
        ASSERT_TRUE(settled) << app.activeScene().name() << "\n" << lines;
    }
    // Waits until every button's loading indicator has gone (outlines come from a worker, which a
    // slow machine may keep busy for many quick frames).
    bool PreviewsLoaded(int maxFrames = 5000) {
        // The indicators are checked before a frame is spent, so a menu that is ready costs none.
        // With no buttons at all the flag stays true and the answer is true at once. After
        // maxFrames frames without success the answer is false.
        for (int i = 0; i < maxFrames; ++i) {
            bool all = true;
            for (auto& b : Section()->buttonObjects())
                all &= !b->transform()->Find("Root/Back/Loading")->gameObject()->activeSelf();
            if (all) return true;
            Frames(1);
        }
        return false;
    }
    // Buttons are numbered row by row, six to a row: 0 to 5 are the upper list and 6 to 11 the
    // second. The tests rely on Fish being 0, House 1 and Butterfly 8. Neither the index nor the
    // found objects are checked, so the menu must be open.
    Engine::UI::RawImage* Preview(int k) {
        return Section()
            ->buttonObjects()[size_t(k)]
            ->transform()
            ->Find("Root/Back/Mask/Image")
            ->gameObject()
            ->GetComponent<Engine::UI::RawImage>();
    }
    // Writes the file name the section looks for, the level's name followed by _Preview.png. The 8
    // by 8 size doubles as a marker: a texture 8 wide on a button can be told from an outline.
    // Call it before Open.
    void SavePreview(const std::string& name, Engine::Color32 color) {
        fs::create_directories(dataDir.path() / "StaticColoring");
        auto t = Engine::Texture::Create(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) t->SetPixel32(x, y, color);
        Engine::Screenshot::WritePng(*t, dataDir.path() / "StaticColoring" / (name + "_Preview.png"));
    }
    Pigmo::Controllers::Minigames::MinigamesController* Minigames() {
        return root->GetComponentInChildren<Pigmo::Controllers::Minigames::MinigamesController>(true);
    }
};

// A saved preview shows untinted; a missing one the outline in black; a corrupt one falls back to
// the outline for its level only, and the later previews still load.
TEST_F(SectionMenuTest, PreviewsSavedMissingAndCorrupt) {
    SavePreview("Fish", {250, 80, 80, 255});
    fs::create_directories(dataDir.path() / "StaticColoring");
    // The text begins like a PNG and then breaks off, so the file is found but cannot be decoded.
    // The temporary stream closes at the end of the statement, which puts the bytes on disk before
    // the menu opens.
    std::ofstream(dataDir.path() / "StaticColoring" / "House_Preview.png", std::ios::binary)
        << "\x89PNG not really";
    SavePreview("Butterfly", {80, 80, 250, 255});
    Open();
    ASSERT_EQ(Section()->buttonObjects().size(), 12u);
    ASSERT_TRUE(PreviewsLoaded());
    EXPECT_EQ(Preview(0)->texture()->width(), 8);
    // A white tint multiplies the picture's colours by one and leaves them as saved. An outline
    // carries alpha alone, so its colour has to come from the tint, which is why the buttons below
    // expect black.
    EXPECT_EQ(Preview(0)->color(), Engine::Color(1, 1, 1, 1));
    EXPECT_EQ(Preview(1)->texture()->format(), Engine::TextureFormat::Alpha8) << "corrupt: the outline";
    EXPECT_EQ(Preview(1)->color(), Engine::Color(0, 0, 0, 1));
    EXPECT_TRUE(log.Contains("House_Preview.png"));
    EXPECT_EQ(Preview(2)->texture()->format(), Engine::TextureFormat::Alpha8);
    EXPECT_LE(std::max(Preview(2)->texture()->width(), Preview(2)->texture()->height()),
              StaticColoringSectionSceneController::kOutlineSide)
        << "a button-sized outline, not the whole picture's";
    // Button 8 is Butterfly, the third of the second row (6, 7, 8). It comes after the corrupt
    // House at 1, so it shows that loading went on past the failure.
    EXPECT_EQ(Preview(8)->texture()->width(), 8) << "later previews still load";
    Shot("section-static");
}

// A preview bigger than any the minigames write is refused before it is read (a file over the
// byte limit) or decoded (an 8190x8190 header in a small file): the outline shows, the reason is
// logged, and nothing of its size is held.
TEST_F(SectionMenuTest, OversizePreviewsAreRefusedUnread) {
    const auto folder = dataDir.path() / "StaticColoring";
    fs::create_directories(folder);
    {
        // A valid 8190x8190 header; the rest need not be.
        std::string png("\x89PNG\r\n\x1a\n", 8);
        const unsigned char ihdr[] = {0,    0, 0, 13,   'I',  'H', 'D', 'R', 0, 0, 0x1f,
                                      0xfe, 0, 0, 0x1f, 0xfe, 8,   6,   0,   0, 0};
        png.append(reinterpret_cast<const char*>(ihdr), sizeof ihdr);
        // A PNG chunk's checksum covers its type and data but not its length field, so the first 4
        // of the 21 bytes are skipped and 17 are summed. It is appended high byte first. With a
        // wrong checksum the file could be refused as corrupt instead of for its size.
        uLong crc = crc32(0, ihdr + 4, 17);
        for (int shift : {24, 16, 8, 0}) png += char((crc >> shift) & 0xff);
        // The file comes to 8 + 21 + 4 + 1048576 = 1048609 bytes, while 8190 x 8190 pixels at four
        // bytes each would need 268304400. The declared size is therefore what has to give it
        // away.
        png += std::string(1 << 20, '\0');
        std::ofstream(folder / "Fish_Preview.png", std::ios::binary) << png;
    }
    // Eight signature bytes plus kMaxPreviewBytes of filler put the file exactly eight bytes over
    // the limit, whatever the limit is set to.
    std::ofstream(folder / "House_Preview.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n", 8)
        << std::string(size_t(StaticColoringSectionSceneController::kMaxPreviewBytes), 'x');
    Open();
    ASSERT_TRUE(PreviewsLoaded());
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Preview(k)->texture()->format(), Engine::TextureFormat::Alpha8) << "the outline";
    }
    EXPECT_TRUE(log.Contains("Fish_Preview.png"));
    EXPECT_TRUE(log.Contains("House_Preview.png"));
}

TEST_F(SectionMenuTest, HintOnTheFirstButtonUntilTheTutorialIsDone) {
    Open();
    // Gives the section a few frames after the settle to start waiting for a tap and to bring up
    // the hand.
    Frames(5);
    auto* hand = app.FindObjectOfType<Pigmo::Minigames::Components::HelpHandController>(true);
    ASSERT_TRUE(hand);
    EXPECT_TRUE(Section()->waitingForTap());
    auto* animator = hand->GetComponentInChildren<Engine::Animator>(true);
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->GetBool("Visible")) << "the hand taps the first level";
    // Any tap finishes the tutorial and launches that level.
    Section()->ButtonClickAvailable(Engine::AssetRef("minigames/StaticColoring#StaticColoring_Car"));
    Frames(2);
    // Car is not the first button's level, so this shows that the launch follows the tapped level
    // and not the one the hand points at.
    EXPECT_EQ(Minigames()->minigamesBlockConfigReference,
              Engine::AssetRef("minigames/StaticColoring#StaticColoring_Car"));
    auto main = root->GetComponentInChildren<Pigmo::Controllers::Saves::SavesController>(true)->GetMainData();
    EXPECT_EQ(main->completedTutorials, (std::vector<std::string>{"tutorial.section.static"}));
    ASSERT_TRUE(SettleOn("Scenes/StaticColoring"));
    // The second visit runs in the same app, where the main data already lists the tutorial as
    // completed. The hand object still exists in the new scene; its Visible flag is what stays
    // off.
    Open();
    Frames(5);
    auto* again = app.FindObjectOfType<Pigmo::Minigames::Components::HelpHandController>(true);
    EXPECT_FALSE(again->GetComponentInChildren<Engine::Animator>(true)->GetBool("Visible"))
        << "no hand on the next visit";
}

TEST_F(SectionMenuTest, TapsBeforeTheSettleAreIgnoredAndOnlyTheFirstTapLaunches) {
    loading->LoadScene(Engine::AssetRef(kSection));
    // Stops at the first frame in which the controller exists, so the next tap lands while the
    // scene is still settling. The limit of 300 frames keeps a failed load from hanging the test.
    for (int i = 0; i < 300 && !Section(); ++i) Frames(1);
    ASSERT_TRUE(Section());
    Section()->ButtonClickAvailable(Engine::AssetRef("minigames/StaticColoring#StaticColoring_Fish"));
    EXPECT_FALSE(Section()->waitingForTap());
    ASSERT_TRUE(SettleOn(kSection));
    Frames(4);
    // Both taps come without a frame between them, so the second meets a launch that has been
    // asked for but not carried out. Cat must stand. A launch of Fish, whether from this pair or
    // from the early tap, would show in the reference.
    Section()->ButtonClickAvailable(Engine::AssetRef("minigames/StaticColoring#StaticColoring_Cat"));
    Section()->ButtonClickAvailable(Engine::AssetRef("minigames/StaticColoring#StaticColoring_Fish"));
    Frames(2);
    EXPECT_EQ(Minigames()->minigamesBlockConfigReference,
              Engine::AssetRef("minigames/StaticColoring#StaticColoring_Cat"));
}

// Twelve pictures make each strip wider than the screen: a drag to the left brings the last
// picture of both rows whole into view, and the strip stays there.
TEST_F(SectionMenuTest, ADragScrollsBothRowsToTheirLastPicture) {
    Open();
    ASSERT_TRUE(PreviewsLoaded());
    auto& buttons = Section()->buttonObjects();
    ASSERT_EQ(buttons.size(), 12u);
    // Corners 0 and 2 lie diagonally opposite, so their screen x values give the left and right
    // edges. Height is not looked at, and a button cut by even a fraction of a pixel does not
    // count as whole.
    auto whole = [&](size_t k) {
        Engine::Vector3 c[4];
        buttons[k]->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(c);
        float left = Engine::Camera::main()->WorldToScreenPoint(c[0]).x,
              right = Engine::Camera::main()->WorldToScreenPoint(c[2]).x;
        return left >= 0 && right <= float(Engine::Screen::width());
    };
    EXPECT_TRUE(whole(0) && whole(6));
    EXPECT_FALSE(whole(5) || whole(11)) << "the last pictures wait off the screen";
    const float y = Engine::Screen::height() * 0.6f;
    TestSupport::PushTouch(Engine::InputEventType::PointerDown, {560, y});
    Frames(1);
    // From 560 down to 100 the finger makes 23 moves of 20 pixels, 460 in total after the first. A
    // frame follows each, so the scroll view sees a steady drag and not one jump.
    for (float x = 540; x >= 100; x -= 20) {
        TestSupport::PushTouch(Engine::InputEventType::PointerMove, {x, y});
        Frames(1);
    }
    TestSupport::PushTouch(Engine::InputEventType::PointerUp, {100, y});
    // Leaves time for the movement after the release to die down, so the checks see where the
    // strip comes to rest.
    Frames(90);
    EXPECT_TRUE(whole(5) && whole(11));
    EXPECT_FALSE(whole(0) || whole(6));
    EXPECT_NEAR(Section()->_scrollRect->horizontalNormalizedPosition(), 1.0f, 0.01f);
    Shot("section-static-scrolled");
}

TEST_F(SectionMenuTest, ScrollPositionIsKeptForTheRun) {
    Open();
    Frames(5);
    Section()->_scrollRect->set_horizontalNormalizedPosition(0.7f);
    // The position is read back instead of comparing with 0.7, because the scroll view may hold a
    // slightly different value after turning it into an offset.
    float kept = Section()->_scrollRect->horizontalNormalizedPosition();
    Section()->ButtonClickAvailable(Engine::AssetRef("minigames/StaticColoring#StaticColoring_Car"));
    ASSERT_TRUE(SettleOn("Scenes/StaticColoring"));
    // By now the menu has been left and the static must hold the position. The second Open builds
    // a new controller that takes its start from it.
    EXPECT_FLOAT_EQ(StaticColoringSectionSceneController::_lastHorizontalPos, kept);
    Open();
    Frames(5);
    EXPECT_FLOAT_EQ(Section()->_scrollRect->horizontalNormalizedPosition(), kept);
}

}  // namespace
