// The number and shape variants played headless through touches: the tracing, the five tutorial
// steps of the first play (a color, a stroke, tab 2, a sticker), the continue button, the closing
// game (the counting game says and shows one, two, three; the shape game reveals its outlines),
// the picture saved in the variant's own folder and the minigame's end. Also a level whose
// designer limits are broken is refused with one error and the child goes back to the section.

#include <filesystem>

#include "applique/variants/VariantScenarios.h"
#include "applique/variants/VariantScenes.h"
#include "applique/variants/VariantTutorials.h"
#include "tests/applique/AppliqueTestSupport.h"

namespace {

using namespace AppliqueTests;
namespace fs = std::filesystem;

// Holds the steps the number and shape levels share: tracing every stroke, then walking the
// tutorial. Both helpers rely on Open having filled scenario and painter. An ASSERT in a helper
// leaves only that helper, so the test body goes on after a failed step with the failure recorded.
class AppliqueVariantTest : public AppliqueTest {
protected:
    void TraceAll() {
        CharacterWriteController* writer = scenario->Character();
        ASSERT_TRUE(writer);
        // A stroke is first shown and only then waits for the finger, so each drag starts once the
        // writer reports that it is waiting. TraceStroke follows the stroke's own spline, so this
        // works for a figure with any number of strokes.
        for (auto& part : writer->Parts()) {
            ASSERT_TRUE(WaitFor([&] { return writer->Waiting(); }));
            TraceStroke(part.get());
            ASSERT_TRUE(part->Finished()) << part->gameObject()->name();
        }
    }
    AppliqueColoringVariantTutorial* Tutorial() { return app.FindObjectOfType<AppliqueColoringVariantTutorial>(); }
    // The tutorial's steps 1 to 4 through touches, checking that each is taken in turn.
    void PlayTutorialSteps() {
        auto* tutorial = Tutorial();
        ASSERT_TRUE(tutorial);
        // The step index is the thread of this helper: 1 when coloring begins, 2 after the color,
        // 3 after the touch on the picture, 4 after tab 2 and 5 after the sticker. The calls must
        // keep this order, as each touch is checked against the step before it.
        ASSERT_TRUE(WaitFor([&] { return tutorial->StepIndex() == 1; })) << "the coloring has begun";
        Frames(40);
        auto* colors = scenario->_colorPalletteController.get();
        Tap(CentreOf(colors->GetTutorialColorButton()));
        EXPECT_EQ(tutorial->StepIndex(), 2);
        Frames(40);
        Tap(ScreenOf(PictureCentre() + Vector3{3.2f, 3.2f, 0}));
        Frames(5);
        EXPECT_EQ(tutorial->StepIndex(), 3);
        Frames(40);
        auto* tabs = scenario->_tabController.get();
        // Tab 1 is tapped first on purpose: the step has to stay at 3, which shows that it waits
        // for tab 2 and not for a tap on just any tab.
        Tap(CentreOf(tabs->TabButtons()[1].get()));
        Frames(40);
        EXPECT_EQ(tutorial->StepIndex(), 3) << "tab 1 is not the tab step";
        Tap(CentreOf(tabs->TabButtons()[2].get()));
        Frames(40);
        EXPECT_EQ(tutorial->StepIndex(), 4);
        Frames(40);
        auto* animals = scenario->_palettePanelsController->_paletteControllers[2].get();
        // The drop point lies inside the picture, so the sticker is placed rather than dropped
        // outside. It is the first one placed in this level, hence the count of one below.
        Drag({animals->Controllers()[0]->transform()->position(), PictureCentre() + Vector3{1.5f, -2.5f, 0}});
        Frames(40);
        EXPECT_EQ(tutorial->StepIndex(), 5);
        EXPECT_EQ(scenario->Placed().size(), 1u);
    }
};

TEST_F(AppliqueVariantTest, NumberLevelTracesColorsTutorsAndCounts) {
    Open(AppliqueColoringNumberSceneAddress);
    // Open finds the scenario by its base type; the cast proves that the scene built the number
    // variant and gives access to its own members.
    auto* number = dynamic_cast<AppliqueColoringNumberScenario*>(scenario);
    ASSERT_TRUE(number);
    EXPECT_TRUE(number->TutorialStarted());
    ASSERT_TRUE(number->_characterTransform);
    Frames(40);
    EXPECT_TRUE(number->_characterTransform->gameObject()->activeSelf()) << "the figure walks in while tracing";
    Shot("number_tracing");
    TraceAll();
    ASSERT_TRUE(WaitFor([&] { return scenario->Phase() == "applique" && painter->Running(); }));
    PlayTutorialSteps();
    Shot("number_coloring");
    // The continue button ends the coloring, the picture moves aside and the counting game starts.
    ASSERT_TRUE(number->_continueButton->gameObject()->activeSelf());
    Tap(CentreOf(number->_continueButton.get()));
    // Counter() is tested before Waiting(), as the phase may change before there is a counter to
    // ask.
    ASSERT_TRUE(WaitFor([&] { return scenario->Phase() == "game" && number->Counter() && number->Counter()->Waiting(); }));
    EXPECT_NEAR(painter->transform()->position().x, -5, 1e-3);
    auto* counter = number->Counter();
    ASSERT_EQ(counter->Slots().size(), 1u) << "level 1 counts to one";
    Tap(ScreenOf(counter->Slots()[0]->transform()->position()));
    Frames(2);
    // With its collider off the slot receives no more touches, which is how a second tap is kept
    // from counting.
    EXPECT_FALSE(counter->Slots()[0]->Button()->Collider()->enabled()) << "a slot counts once";
    Shot("number_game");
    fs::path picture = Pigmo::Minigames::Coloring::PaintController::PicturePath(
        AppliqueColoringNumberScenario::GetDataPath(), "Applique_1");
    ASSERT_TRUE(WaitFor([&] { return scenario->Phase() == "done"; }, 3000));
    EXPECT_TRUE(fs::exists(picture)) << "saved in the number folder";
    // The same file name is looked up in the letters' folder, where it must be missing: the
    // variants must not mix their saved pictures.
    EXPECT_FALSE(fs::exists(Pigmo::Minigames::Coloring::PaintController::PicturePath(
        AppliqueColoringScenario::GetDataPath(), "Applique_1")));
}

TEST_F(AppliqueVariantTest, ShapeLevelRevealsItsOutlines) {
    Open(AppliqueColoringShapeSceneAddress);
    auto* shape = dynamic_cast<AppliqueColoringShapeScenario*>(scenario);
    ASSERT_TRUE(shape);
    TraceAll();
    ASSERT_TRUE(WaitFor([&] { return scenario->Phase() == "applique" && painter->Running(); }));
    PlayTutorialSteps();
    Frames(30);
    Tap(CentreOf(shape->_continueButton.get()));
    // As in the number level, the game is asked whether it waits only once it exists.
    ASSERT_TRUE(WaitFor([&] { return scenario->Phase() == "game" && shape->Shapes() && shape->Shapes()->Waiting(); }));
    auto* game = shape->Shapes();
    ASSERT_EQ(game->Slots().size(), 4u);
    std::vector<float> shares;
    Tavo::Game::LearnWrite::Subscription<float> watch;
    // The subscription is made before the first tap, so no completion change is missed.
    watch.Set(game, game->OnCompletionChange, [&](float v) { shares.push_back(v); });
    for (int i = 0; i < 4; ++i) {
        Tap(ScreenOf(game->Slots()[size_t(i)]->transform()->position()));
        // Slot 0 gets two taps, so five taps in all must still give four shares, the last of them
        // 1.
        if (i == 0) Tap(ScreenOf(game->Slots()[0]->transform()->position()));  // twice counts once
    }
    Shot("shape_game");
    ASSERT_EQ(shares.size(), 4u);
    EXPECT_FLOAT_EQ(shares.back(), 1);
    ASSERT_TRUE(WaitFor([&] { return scenario->Phase() == "done"; }, 3000));
    EXPECT_TRUE(fs::exists(Pigmo::Minigames::Coloring::PaintController::PicturePath(
        AppliqueColoringShapeScenario::GetDataPath(), "Applique_Circle")));
}

TEST_F(AppliqueVariantTest, ALevelWithTooFewNumberPicturesGoesBackToTheSection) {
    // Level 3's counting game, with the pictures of 1 and 2 only.
    Engine::TemplateRegistry::Register("Templates/Applique/Numbers/3", [](Engine::Transform* parent) {
        // Level 2's template brings two number pictures; one more slot is added to it under level
        // 3's address, which makes three slots for two pictures.
        auto* root = Engine::TemplateRegistry::Find("Templates/Applique/Numbers/2")(parent);
        auto* counter = root->GetComponent<CandyCounterController>();
        auto* extra = Engine::GameObject::Create("Slot2", root->transform());
        extra->AddComponent<Engine::CircleCollider2D>();
        extra->AddComponent<Pigmo::Minigames::Components::Collider2D_Button>();
        extra->AddComponent<NumberClickController>();
        (void)counter;
        return root;
    });
    // A scene of its own ties the number variant to level 3, so that the altered template above is
    // the one it meets.
    RegisterScene("Scenes/AppliqueBroken", [](Engine::Scene& s) {
        BuildAppliqueVariantScene(s, AppliqueVariant::Number,
                                  "minigames/AppliqueColoringNumber#AppliqueColoringNumber_3");
    });
    // Open is not used here, because it expects to settle on the scene and find a scenario, while
    // this scene is left again for the section.
    loading->LoadScene(Engine::AssetRef("Scenes/AppliqueBroken"));
    ASSERT_TRUE(WaitFor([&] { return log.Contains("number pictures for 3 slots"); }, 400));
    EXPECT_TRUE(log.Contains("Numbers/3 has 2 number pictures for 3 slots; back to the section"));
    ASSERT_TRUE(WaitFor([&] { return app.activeScene().name() == "Scenes/Sections/AppliqueColoringNumber"; }, 600))
        << app.activeScene().name();
}

}  // namespace
