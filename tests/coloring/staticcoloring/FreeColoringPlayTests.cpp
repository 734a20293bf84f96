// Free coloring played headless through touches and the real event system: the House picture,
// the panel, the finish button and the save, with the canvas checked after each step.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "coloring/staticcoloring/PaintControllerStatic.h"
#include "coloring/staticcoloring/StaticColoringScene.h"
#include "coloring/staticcoloring/UI_PaintController.h"
#include "engine/image/ImageCodec.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Minigames::StaticColoring;
using Engine::Vector2;
namespace fs = std::filesystem;

namespace {

// The level comes from the test instead of a launched minigame.
class TestScenario : public StaticColoringScenario {
public:
    std::shared_ptr<Pigmo::Configs::Levels::LevelConfig> level;
    std::shared_ptr<Pigmo::Configs::Levels::LevelConfig> GetCurrentLevelConfig() override { return level; }
};

class FreeColoringPlayTest : public TestSupport::AppTest {
protected:
    FreeColoringPlayTest() {
        Engine::Screen::SetResolution(480, 270);  // a quarter of the reference: cheap frames
        TestScenario* made = nullptr;
        app.LoadScene(StaticColoringSceneAddress + std::string("/Test"), [&](Engine::Scene& s) {
            BuildStaticColoringScene(s, [&](Engine::GameObject* g) { return made = g->AddComponent<TestScenario>(); });
        });
        Frames(2);
        scenario = made;
        auto level = std::make_shared<StaticColoringLevelConfig>();
        level->_textureRLEAsset = std::make_shared<Pigmo::Minigames::Coloring::TextureRLEAsset>(
            Pigmo::Minigames::Coloring::TextureRLEAsset::Load(fs::path(PIGMO_TEST_DATA_DIR) / "../content/coloring/fillmaps/House.json"));
        scenario->level = level;
        painter = scenario->_paintController;
        panel = scenario->_uiPaintController;
    }
    ~FreeColoringPlayTest() override { Engine::Screen::SetResolution(Engine::Screen::DefaultWidth, Engine::Screen::DefaultHeight); }

    void Push(Engine::InputEventType type, Vector2 screen) {
        Engine::InputEvent e;
        e.type = type;
        e.device = Engine::PointerDevice::Touch;
        e.position = screen;
        Engine::InputQueue::Main().Push(e);
    }
    Vector2 ScreenOf(Vector2 world) {
        Engine::Vector3 s = painter->_camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    static Vector2 CentreOf(Engine::Component* c) {
        Engine::Vector3 k[4];
        c->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(k);
        return {(k[0].x + k[2].x) / 2, (k[0].y + k[2].y) / 2};
    }
    void Tap(Vector2 screen) {
        Push(Engine::InputEventType::PointerDown, screen);
        Frames(1);
        Push(Engine::InputEventType::PointerUp, screen);
        Frames(2);
    }
    void TapUI(Engine::Component* c) { Tap(CentreOf(c)); }
    void Stroke(Vector2 from, Vector2 to, int steps = 8) {
        Push(Engine::InputEventType::PointerDown, ScreenOf(from));
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Push(Engine::InputEventType::PointerMove, ScreenOf(Vector2::LerpUnclamped(from, to, float(i) / float(steps))));
            Frames(1);
        }
        Push(Engine::InputEventType::PointerUp, ScreenOf(to));
        Frames(2);
    }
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
                if (std::equal(before.begin() + long(i), before.begin() + long(i) + 4, after.data() + i)) continue;
                ++changed;
                if (painter->Regions()->IdAt(x, y) != region) ++outside;
            }
        EXPECT_GT(changed, 100);
        EXPECT_EQ(outside, 0);
    }
    bool Settle(const Tavo::Core::Asyncs::Promise<>& p) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!p.IsCompleted() && std::chrono::steady_clock::now() < until) {
            Frames(1, 0.05f);
            std::this_thread::yield();
        }
        return p.IsCompleted();
    }
    // Screenshots at full reference size go to $PIGMO_TEST_SHOTS when it is set, to be looked at.
    void Shot(const char* name) {
        const char* dir = std::getenv("PIGMO_TEST_SHOTS");
        if (!dir) return;
        Engine::Screen::SetResolution(1280, 720);
        Frames(1);
        Engine::Screenshot::WritePng(Engine::Screenshot::CaptureScreen(), fs::path(dir) / (std::string(name) + ".png"));
        Engine::Screen::SetResolution(480, 270);
        Frames(1);
    }
    bool FinishInteractable() const { return painter->_progressButton->button()->interactable(); }

    TestScenario* scenario = nullptr;
    PaintControllerStatic* painter = nullptr;
    UI_PaintController* panel = nullptr;
};

const Vector2 kSky{-4.0f, 4.0f}, kWall{-2.4f, -3.0f}, kWall2{-2.4f, -2.2f}, kRoof{1.2f, 1.0f}, kRoof2{1.8f, 1.0f};

}  // namespace

TEST_F(FreeColoringPlayTest, ColorStrokeFillPatternUndoTrashTenStrokesAndFinish) {
    int finished = 0;
    [[maybe_unused]] auto c = scenario->OnFinished.Subscribe([&] { ++finished; });
    scenario->StartScenario();
    Frames(2);
    ASSERT_TRUE(painter->Initialized());
    ASSERT_EQ(panel->ColorButtons().size(), 12u);
    EXPECT_EQ(panel->PatternButtons().size(), 4u);
    EXPECT_EQ(panel->GlitterButtons().size(), 3u);
    EXPECT_EQ(painter->ToolIndex(), 3);
    EXPECT_FALSE(FinishInteractable());
    EXPECT_FALSE(panel->_undoButton->interactable());
    Shot("free-coloring-start");

    // Pick a color for the fill, then fill the sky.
    TapUI(panel->ColorButtons()[2]);
    EXPECT_EQ(painter->CurrentTool()->_colorIndex, 2);
    EXPECT_TRUE(panel->ColorSelectors()[2]->activeSelf());
    EXPECT_FALSE(panel->ColorSelectors()[5]->activeSelf());
    auto blank = Bytes();
    Tap(ScreenOf(kSky));
    EXPECT_EQ(Px(kSky), Engine::Color32::FromColor(painter->ToolOptionsList()[3].Color()));
    ExpectChangesOnlyIn(blank, RegionAt(kSky));
    EXPECT_TRUE(panel->_undoButton->interactable());

    // The brush, then a stroke on the wall.
    TapUI(panel->_toolButtons[0]);
    Frames(20);
    EXPECT_EQ(painter->ToolIndex(), 0);
    EXPECT_EQ(panel->PanelIndex(), 0);
    auto beforeBrush = Bytes();
    Stroke(kWall, kWall2);
    EXPECT_EQ(Px(kWall).a, 255);
    ExpectChangesOnlyIn(beforeBrush, RegionAt(kWall));

    // The pattern brush on the roof, undone.
    TapUI(panel->_toolButtons[2]);
    Frames(20);
    EXPECT_EQ(panel->PanelIndex(), 1);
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

    // Strokes up to the tenth light the finish button.
    TapUI(panel->_toolButtons[0]);
    Frames(20);
    for (int i = painter->PaintCount(); i < 9; ++i) Stroke(kWall + Vector2{0.3f * float(i), 0}, kWall2 + Vector2{0.3f * float(i), 0});
    EXPECT_EQ(painter->PaintCount(), 9);
    Frames(40);
    EXPECT_FALSE(FinishInteractable());
    EXPECT_NEAR(painter->_progressButton->GetProgress(), 0.9f, 1e-5f);
    Stroke(kWall + Vector2{0, 0.4f}, kWall2 + Vector2{0.5f, 0.4f});
    EXPECT_TRUE(FinishInteractable());
    auto painted = Bytes();
    Shot("free-coloring-painted");

    TapUI(painter->_progressButton);
    ASSERT_TRUE(Settle(scenario->Routine()));
    EXPECT_EQ(finished, 1);
    for (auto* fw : scenario->_finalEffects) EXPECT_TRUE(fw->activeSelf());
    const std::string folder = StaticColoringScenario::GetDataPath();
    auto picture = Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(folder + "/House.png"));
    auto preview = Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(folder + "/House_Preview.png"));
    EXPECT_EQ(picture.width, 2048);
    EXPECT_EQ(preview.width, 512);
    EXPECT_EQ(Engine::Texture::FromImage(picture)->byteSize(), painted.size());
    auto back = Engine::Texture::FromImage(picture);
    EXPECT_TRUE(std::equal(painted.begin(), painted.end(), back->data())) << "the saved picture is the painting";
    for (const auto& line : log.Lines(Engine::LogLevel::Error)) ADD_FAILURE() << line;
}
