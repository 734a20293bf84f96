// The applique minigame played headless in the real game through touches and the real event
// system: the letter A is traced stroke by stroke (a move away from the stroke is refused, a move
// along it advances), colored, decorated with stickers in the four drop cases and finished; the
// saved picture shows the stickers. Also: the mended faults (a stroke finished while shown, a new
// sticker on top after a removal, a failed save) and broken content.

#include <filesystem>

#include <gtest/gtest.h>

#include "applique/painter/PaintControllerApplique.h"
#include "applique/scenario/AppliqueColoringScenario.h"
#include "applique/scenes/AppliqueColoringScene.h"
#include "applique/scenes/CharacterTemplates.h"
#include "coloring/maker/FillMapMaker.h"
#include "coloring/maker/LineArt.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "tests/applique/AppliqueTestSupport.h"
#include "tests/shell/GameTestSupport.h"

using namespace Pigmo::Minigames::AppliqueColoring;
using Engine::Vector2;
using Engine::Vector3;
namespace fs = std::filesystem;

namespace {

using AppliquePlayTest = AppliqueTests::AppliqueTest;

TEST_F(AppliquePlayTest, TracesColorsDecoratesAndFinishesTheLetter) {
    Open();
    EXPECT_EQ(scenario->Phase(), "write");
    CharacterWriteController* writer = scenario->Character();
    ASSERT_TRUE(writer);
    ASSERT_EQ(writer->Parts().size(), 3u);
    std::vector<float> completion;
    Tavo::Game::LearnWrite::Subscription<float> watch;
    watch.Set(writer, writer->OnCompletionChange, [&](float v) { completion.push_back(v); });
    EXPECT_FALSE(painter->enabled()) << "no painting while tracing";

    auto* first = writer->Parts()[0].get();
    ASSERT_TRUE(WaitFor([&] { return writer->Waiting(); }));
    // A move away from the stroke is refused: the handle stays at the start.
    Vector3 start = first->DragPointController()->transform()->position();
    Drag({start, start + Vector3{2.5f, -0.2f, 0}});
    EXPECT_FLOAT_EQ(first->DragPointController()->Amount(), 0);
    EXPECT_FALSE(first->Finished());
    Shot("applique_tracing");

    for (auto& part : writer->Parts()) {
        ASSERT_TRUE(WaitFor([&] { return writer->Waiting() || scenario->Phase() != "write"; }));
        TraceStroke(part.get());
        EXPECT_TRUE(part->Finished()) << part->gameObject()->name();
    }
    ASSERT_EQ(completion.size(), 3u);
    EXPECT_NEAR(completion[0], 1.0f / 3, 1e-6);
    EXPECT_NEAR(completion[2], 1.0f, 1e-6);
    ASSERT_TRUE(WaitFor([&] { return scenario->Phase() == "applique" && painter->Running(); }));
    EXPECT_NEAR(scenario->_progressButton->_progressSteps[0].progress, 1.0f, 1e-6);
    EXPECT_TRUE(painter->enabled());
    Frames(40);

    // Coloring: a pick in the palette, then a fill inside the picture counts one step.
    auto* colors = scenario->_colorPalletteController.get();
    ASSERT_GE(colors->ColorButtons().size(), 7u);
    Tap(CentreOf(colors->ColorButtons()[6].get()));
    EXPECT_EQ(painter->CurrentTool()->_colorIndex, 6);
    Tap(ScreenOf(PictureCentre() + Vector3{-0.84f, 0, 0}));
    Frames(10);
    EXPECT_EQ(scenario->Progress(), 1);
    Tap(CentreOf(colors->PatternButtons()[1].get()));
    EXPECT_EQ(painter->CurrentTool()->_colorIndex, -1);
    EXPECT_EQ(painter->CurrentTool()->_patternIndex, 1);
    Tap(ScreenOf(PictureCentre() + Vector3{-3.6f, -3.6f, 0}));
    Frames(10);
    EXPECT_EQ(scenario->Progress(), 2);
    Shot("applique_coloring");

    // Stickers on tab 1.
    auto* tabs = scenario->_tabController.get();
    Tap(CentreOf(tabs->TabButtons()[1].get()));
    Frames(45);
    ASSERT_EQ(tabs->TabIndex(), 1);
    EXPECT_FALSE(painter->enabled());
    auto* panels = scenario->_palettePanelsController.get();
    auto* palette = panels->_paletteControllers[1].get();
    auto star = palette->Controllers()[0].get();
    auto heart = palette->Controllers()[1].get();
    Frames(10);
    Shot("applique_tab1");
    // A palette sticker dropped on the picture: a copy is placed, on top, counted.
    Drag({star->transform()->position(), PictureCentre() + Vector3{2, 2, 0}});
    Frames(40);
    ASSERT_EQ(scenario->Placed().size(), 1u);
    EXPECT_EQ(scenario->Progress(), 3);
    EXPECT_NEAR(scenario->Placed()[0]->transform()->position().x, PictureCentre().x + 2, 0.8f);  // less the grab offset
    // A palette sticker dropped elsewhere: nothing is placed.
    Drag({heart->transform()->position(), Vector3{-8.5f, 4.6f, 0}});
    Frames(40);
    EXPECT_EQ(scenario->Placed().size(), 1u);
    EXPECT_EQ(scenario->Progress(), 3);
    // Two more, then the first placed one moved: it goes on top, nothing counted.
    Drag({heart->transform()->position(), PictureCentre() + Vector3{-2, -2, 0}});
    Frames(40);
    Drag({star->transform()->position(), PictureCentre() + Vector3{2, -2, 0}});
    Frames(40);
    ASSERT_EQ(scenario->Placed().size(), 3u);
    EXPECT_EQ(scenario->Progress(), 5);
    DecorDragController* moved = scenario->Placed()[0].get();
    Drag({moved->transform()->position(), PictureCentre() + Vector3{0.5f, 2.5f, 0}});
    Frames(10);
    ASSERT_EQ(scenario->Placed().size(), 3u);
    EXPECT_EQ(scenario->Placed().back().get(), moved);
    EXPECT_EQ(moved->SortingOrder(), 2);
    EXPECT_EQ(scenario->Progress(), 5);
    // A placed sticker dragged off the picture is removed; the next one placed lies on top alone.
    DecorDragController* middle = scenario->Placed()[1].get();
    Drag({middle->transform()->position(), Vector3{-8.5f, -4.6f, 0}});
    Frames(10);
    ASSERT_EQ(scenario->Placed().size(), 2u);
    EXPECT_EQ(scenario->Placed()[0]->SortingOrder(), 0);
    EXPECT_EQ(scenario->Placed()[1]->SortingOrder(), 1);
    Drag({heart->transform()->position(), PictureCentre() + Vector3{-2.5f, 2.5f, 0}});
    Frames(40);
    ASSERT_EQ(scenario->Placed().size(), 3u);
    EXPECT_EQ(scenario->Placed().back()->SortingOrder(), 2);
    EXPECT_EQ(scenario->Progress(), 6);

    // Animals on tab 2 (skeleton stickers) until the button lights.
    Tap(CentreOf(tabs->TabButtons()[2].get()));
    Frames(45);
    ASSERT_EQ(tabs->TabIndex(), 2);
    auto* animals = panels->_paletteControllers[2].get();
    const float xs[4] = {-2.8f, -0.9f, 1.0f, 2.8f};
    for (int i = 0; i < 4; ++i) {
        Drag({animals->Controllers()[size_t(i % 3)]->transform()->position(), PictureCentre() + Vector3{xs[i], -3.0f, 0}});
        Frames(40);
    }
    EXPECT_EQ(scenario->Progress(), 10);
    EXPECT_TRUE(scenario->_progressButton->button()->interactable());
    Shot("applique_stickers");

    // Finish: saved with the stickers, effects, finish sound, then the minigame ends.
    fs::path picture = Pigmo::Minigames::Coloring::PaintController::PicturePath(AppliqueColoringScenario::GetDataPath(),
                                                                                   "Applique_A");
    fs::remove(picture);
    Tap(CentreOf(scenario->_progressButton.get()));
    std::vector<std::string> phases;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (phases.empty() || phases.back() != scenario->Phase()) phases.push_back(scenario->Phase());
            return scenario->Phase() == "done" || app.activeScene().name() != AppliqueColoringSceneAddress;
        },
        3000));
    EXPECT_EQ(phases.front(), "applique");
    EXPECT_TRUE(fs::exists(picture));
    // The saved picture has the stickers in it: the star's yellow at its place.
    Engine::Image saved = Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(picture));
    int yellow = 0;
    for (size_t i = 0; i + 3 < saved.pixels.size(); i += 4)
        if (saved.pixels[i] > 230 && saved.pixels[i + 1] > 180 && saved.pixels[i + 2] < 80) ++yellow;
    EXPECT_GT(yellow, 500);
}

TEST_F(AppliquePlayTest, AStrokeTracedWhileItIsShownStillEndsItsWait) {
    Open();
    CharacterWriteController* writer = scenario->Character();
    ASSERT_TRUE(writer);
    Frames(33);  // the character is shown; stroke 0 is being shown
    auto* first = writer->Parts()[0].get();
    ASSERT_FALSE(writer->Waiting());
    first->DragPointController()->UpdateAmount(1);  // finished before its wait opened
    ASSERT_TRUE(first->Finished());
    ASSERT_TRUE(WaitFor([&] { return writer->Parts()[1]->GetComponentInChildren<Tavo::Game::LearnWrite::DragPoint>() &&
                                     writer->Waiting(); }));
    EXPECT_FALSE(first->GroupTransform()->gameObject()->activeSelf()) << "stroke 0 popped and hid";
}

TEST_F(AppliquePlayTest, AFailedSaveIsLoggedAndTheLevelStillFinishes) {
    // The data folder is a file: nothing can be written into it.
    fs::path folder = AppliqueColoringScenario::GetDataPath();
    fs::create_directories(folder.parent_path());
    fs::remove_all(folder);
    Engine::Files::WriteAllText(folder, "not a folder");
    Open();
    for (auto& part : scenario->Character()->Parts()) part->PartFinish();
    ASSERT_TRUE(WaitFor([&] { return scenario->Phase() == "applique" && painter->Running(); }));
    painter->FinishRun();
    ASSERT_TRUE(WaitFor([&] { return scenario->Phase() == "done"; }, 3000));
    EXPECT_TRUE(log.Contains("the picture was not saved"));
    fs::remove(folder);
}

TEST(AppliqueContent, CommittedFillMapsMatchTheirCharacters) {
    const fs::path content = fs::path(PIGMO_SOURCE_DIR) / "content" / "applique";
    int checked = 0;
    for (const auto& e : fs::directory_iterator(content / "characters")) {
        auto c = ReadCharacter(nlohmann::json::parse(Engine::Files::ReadAllText(e.path())));
        auto art = Pigmo::Minigames::Coloring::RenderLineArt(CharacterLineArt(c), 1024);
        auto made = Pigmo::Minigames::Coloring::MakeFillMap(art, "Applique_" + c.name);
        auto committed = Pigmo::Minigames::Coloring::TextureRLEAsset::Load(content / "fillmaps" /
                                                                          ("Applique_" + c.name + ".json"));
        EXPECT_EQ(made.Decompress(), committed.Decompress()) << c.name << ": run tools/appliquemaker";
        ++checked;
    }
    EXPECT_GE(checked, 10);
}

TEST(AppliqueContent, BrokenCharactersAreRefusedWithTheirFault) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"strokes": []})", "needs a name"},
        {R"({"name": "X"})", "no strokes"},
        {R"({"name": "X", "strokes": [[[0, 0, 0]]]})", "6 numbers"},
    };
    for (auto [text, fault] : cases) {
        try {
            ReadCharacter(nlohmann::json::parse(text));
            ADD_FAILURE() << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
        }
    }
}

}  // namespace
