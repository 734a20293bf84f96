// Coloring by numbers played headless in the real game through touches: the section menu opens
// the Fish, the tutorial asks for a color and a region, taps on a wrong color or on a region
// without a number paint nothing, a right tap fills the region and fades its number, finished
// colors leave the panel, the progress file written on leaving brings the colors back (a damaged
// one keeps the painting), the trash starts over, an idle child gets a hint, and the last number
// finishes the picture and removes the progress file.

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "coloring/numbercoloring/NumberColoringScene.h"
#include "coloring/numbercoloring/NumberColoringTutorial.h"
#include "coloring/numbercoloring/PaintControllerNumber.h"
#include "coloring/numbercoloring/UI_PaintController.h"
#include "components/tutorial/TutorialFocusController.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "shell/sections/SectionSceneControllers.h"
#include "shell/sections/SectionScenes.h"
#include "tests/shell/GameTestSupport.h"

using namespace Pigmo::Minigames::NumberColoring;
using Engine::Vector2;
namespace fs = std::filesystem;

namespace {

const char* kSection = Pigmo::Sections::kSections[1].scene;
constexpr int kW = 480, kH = 270;

class NumberColoringPlayTest : public ShellTests::GameTest {
protected:
    NumberColoringPlayTest() : GameTest(kW, kH) {
        Pigmo::Sections::NumberColoring::NumberColoringSectionSceneController::ResetForTests();
        RegisterNumberColoring();
        Frames(1);
        log.Clear();
    }

    void OpenFish() {
        loading->LoadScene(Engine::AssetRef(kSection));
        ASSERT_TRUE(SettleOn(kSection));
        auto* section = app.FindObjectOfType<Pigmo::Sections::NumberColoring::NumberColoringSectionSceneController>(true);
        ASSERT_TRUE(section);
        for (int i = 0; i < 60 && !section->waitingForTap(); ++i) Frames(1);
        ASSERT_TRUE(section->waitingForTap());
        ASSERT_EQ(section->buttonObjects().size(), 6u);
        TapScreen(CentreOf(section->buttonObjects()[0]->GetComponent<Engine::UI::Button>()));
        ASSERT_TRUE(SettleOn(NumberColoringSceneAddress)) << app.activeScene().name();
        Frames(2);
        scenario = app.FindObjectOfType<NumberColoringScenario>();
        ASSERT_TRUE(scenario);
        painter = scenario->_paintController;
        panel = scenario->_uiPaintController;
        tutorial = app.FindObjectOfType<NumberColoringTutorial>();
        numbers = painter->GetNumbersController();
        ASSERT_TRUE(numbers);
        ASSERT_EQ(numbers->BoundCount(), 6u);
        ASSERT_EQ(numbers->PaletteSize(), 4);
    }

    Vector2 ScreenOf(Engine::Vector3 world) const {
        Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector2 CentreOf(Engine::Component* c) const {
        Engine::Vector3 k[4];
        c->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(k);
        return ScreenOf((k[0] + k[2]) * 0.5f);
    }
    void TapScreen(Vector2 screen) {
        TestSupport::PushTouch(Engine::InputEventType::PointerDown, screen);
        Frames(1);
        TestSupport::PushTouch(Engine::InputEventType::PointerUp, screen);
        Frames(2);
    }
    void TapUI(Engine::Component* c) { TapScreen(CentreOf(c)); }
    void TapColor(int i) { TapUI(panel->Buttons()[size_t(i)]); }
    // The markers of a color, open or not, in binding order.
    std::vector<NumberController*> Markers(int color) const {
        std::vector<NumberController*> out;
        for (auto* m : numbers->gameObject()->GetComponentsInChildren<NumberController>(true))
            if (m->ColorIndex() == color) out.push_back(m);
        return out;
    }
    void TapMarker(NumberController* m) { TapScreen(ScreenOf(m->transform()->position())); }
    void TapWorld(Vector2 w) { TapScreen(ScreenOf(Engine::Vector3{w.x, w.y, 0})); }
    Engine::Color32 PxAt(Engine::Vector3 world) const {
        int x = int((world.x + 4.8f) / 9.6f * 2048), y = int((world.y + 4.8f) / 9.6f * 2048);
        return painter->LiveCanvas()->GetPixel32(x, y);
    }
    std::vector<uint8_t> Bytes() const {
        auto& t = *painter->LiveCanvas();
        return {t.data(), t.data() + t.byteSize()};
    }
    bool Settle(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Frames(1, 0.05f);
            std::this_thread::yield();
        }
        return done();
    }
    void Leave() {
        scenario->_minigameMenuButton->LoadMenu();
        ASSERT_TRUE(Settle([&] { return app.activeScene().name() == kSection && loading->IsLoadingCompleted(); }));
        ASSERT_TRUE(Settle([] { return Engine::WorkerPoolPending() == 0; }));
        Frames(5);
    }
    void Shot(const char* name) {
        const char* dir = std::getenv("PIGMO_TEST_SHOTS");
        if (!dir || !*dir) return;
        Engine::Screen::SetResolution(1280, 720);
        GameTest::Shot(name);
        Engine::Screen::SetResolution(kW, kH);
        Frames(1);
    }
    std::string ProgressFile() const { return NumberColoringScenario::GetDataPath() + "/Fish.json"; }
    int Selected() { return painter->SelectedColorIndex(); }

    NumberColoringScenario* scenario = nullptr;
    PaintControllerNumber* painter = nullptr;
    UI_PaintController* panel = nullptr;
    NumberColoringTutorial* tutorial = nullptr;
    NumbersController* numbers = nullptr;
};

// The sea around the fish: a region without a number.
const Vector2 kSea{-4.0f, 3.5f};

}  // namespace

TEST_F(NumberColoringPlayTest, ALevelIsPlayedSavedReloadedRestartedHintedAndFinished) {
    OpenFish();
    const Engine::Color32 blank{255, 255, 255, 0};
    // Fresh: the first color is selected and its open region carries the highlight.
    EXPECT_EQ(Selected(), 0);
    EXPECT_NE(PxAt(Markers(0)[0]->transform()->position()), blank);
    EXPECT_EQ(PxAt(Markers(2)[0]->transform()->position()), blank);
    ASSERT_EQ(panel->Buttons().size(), 4u);
    EXPECT_EQ(panel->Texts()[2]->text(), "3");
    EXPECT_FLOAT_EQ(painter->_progressButton->GetProgress(), 0);

    // Tutorial step 0 points at the third color; step 1 at an open region of it.
    ASSERT_TRUE(scenario->TutorialRunning());
    Frames(40);
    TapColor(2);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(tutorial->StepIndex(), 1);
    EXPECT_EQ(PxAt(Markers(0)[0]->transform()->position()), blank) << "the highlight moved off color 1";
    EXPECT_NE(PxAt(Markers(2)[0]->transform()->position()), blank);
    Frames(40);
    Shot("number-coloring-start");

    // A region of another color and one without a number take nothing.
    auto before = Bytes();
    TapMarker(Markers(0)[0]);
    TapWorld(kSea);
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(Markers(0)[0]->Filled());
    EXPECT_EQ(tutorial->StepIndex(), 1);

    // The right color fills its region at once and the number fades.
    NumberController* stripe = Markers(2)[0];
    TapMarker(stripe);
    EXPECT_TRUE(stripe->Filled());
    EXPECT_EQ(PxAt(stripe->transform()->position()),
              Engine::Color32::FromColor(numbers->ColorCollection()->Colors()[2]));
    EXPECT_EQ(tutorial->StepIndex(), 2);
    Frames(10);
    EXPECT_LT(stripe->_text->color().a, 1.0f);
    EXPECT_GT(stripe->_text->color().a, 0.0f);
    Frames(40);
    EXPECT_FALSE(stripe->gameObject()->activeSelf()) << "a faded number goes";
    EXPECT_FALSE(tutorial->Running());
    EXPECT_FALSE(scenario->TutorialRunning());

    // The second stripe finishes color 3: its button goes, the lowest open color is chosen.
    TapMarker(Markers(2)[1]);
    EXPECT_FALSE(panel->Buttons()[2]->gameObject()->activeSelf());
    EXPECT_EQ(Selected(), 0);
    EXPECT_FLOAT_EQ(painter->_progressButton->GetProgress(), 0.25f);
    Frames(40);
    Shot("number-coloring-half");
    auto painted = Bytes();

    // Leaving writes the progress beside the picture; reopening restores it over the painting.
    Leave();
    EXPECT_EQ(Engine::Files::ReadAllText(ProgressFile()), "{\"finishedNumbers\":[2],\"seclectedNumber\":0}");
    EXPECT_TRUE(Engine::Files::Exists(NumberColoringScenario::GetDataPath() + "/Fish.png"));
    OpenFish();
    EXPECT_FALSE(scenario->TutorialRunning());
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(panel->Buttons()[2]->gameObject()->activeSelf());
    EXPECT_TRUE(numbers->CheckColorFinished(2));
    EXPECT_FLOAT_EQ(painter->_progressButton->GetProgress(), 0.25f);
    EXPECT_EQ(PxAt(Markers(2)[0]->transform()->position()),
              Engine::Color32::FromColor(numbers->ColorCollection()->Colors()[2]));

    // A damaged progress file: the painting stays, every color is open again, the log says why.
    Leave();
    Engine::Files::WriteAllText(ProgressFile(), "{\"finishedNumbers\":[2,99],\"seclectedNumber\":");
    log.Clear();
    OpenFish();
    EXPECT_EQ(PxAt(Markers(2)[0]->transform()->position()),
              Engine::Color32::FromColor(numbers->ColorCollection()->Colors()[2]))
        << "the child's painting is kept";
    EXPECT_FALSE(numbers->CheckColorFinished(2));
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(log.Contains("the progress file cannot be read"));
    log.Clear();

    // The trash asks once, then starts over: blank but for the highlight, every number open.
    TapMarker(Markers(0)[0]);
    EXPECT_TRUE(Markers(0)[0]->Filled());
    EXPECT_EQ(Selected(), 1) << "the body was color 1's only region";
    TapUI(panel->_trashButton);
    EXPECT_TRUE(panel->ConfirmingClear());
    EXPECT_TRUE(Markers(0)[0]->Filled());
    TapUI(panel->_trashButton);
    EXPECT_FALSE(panel->ConfirmingClear());
    EXPECT_FALSE(Markers(0)[0]->Filled());
    EXPECT_EQ(PxAt(Markers(2)[0]->transform()->position()), blank);
    EXPECT_EQ(PxAt(Markers(0)[0]->transform()->position()), blank);
    EXPECT_NE(PxAt(Markers(1)[0]->transform()->position()), blank) << "the selected color is highlighted";
    EXPECT_FLOAT_EQ(painter->_progressButton->GetProgress(), 0);
    for (auto* b : panel->Buttons()) EXPECT_TRUE(b->gameObject()->activeSelf());

    // Idle for the hint's time: the hand goes to an open number of the selected color.
    Frames(int(8.5f * 60));
    auto open = numbers->GetNumberTransforms(Selected());
    ASSERT_FALSE(open.empty());
    bool onOne = false;
    for (auto* t : open) onOne |= (scenario->_helpHandController->Position1() - t->position()).Magnitude() < 1e-4f;
    EXPECT_TRUE(onOne);

    // Every number in order: the last one finishes the picture, which removes the progress file.
    int finished = 0;
    [[maybe_unused]] auto c = scenario->OnFinished.Subscribe([&] { ++finished; });
    for (int color = 0; color < 4; ++color) {
        if (color != Selected()) TapColor(color);
        for (auto* m : Markers(color)) TapMarker(m);
    }
    EXPECT_TRUE(numbers->CheckAllFilled());
    EXPECT_FLOAT_EQ(painter->_progressButton->GetProgress(), 1);
    Frames(40);
    Shot("number-coloring-finished");
    ASSERT_TRUE(Settle([&] { return finished > 0; }));
    EXPECT_FALSE(Engine::Files::Exists(ProgressFile()));
    for (const auto& line : log.Lines(Engine::LogLevel::Error)) ADD_FAILURE() << line;
}
