// The sections whose minigames come later, built over the free-coloring pictures: what each does
// differently from the free-coloring menu (two alternating strips, the applique connectors and the
// aspect-ratio resize of a saved preview).

#include <filesystem>
#include <functional>

#include "engine/assets/AssetSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Graphic.h"
#include "shell/sections/SectionSceneControllers.h"
#include "shell/sections/SectionScenes.h"
#include "tests/shell/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace Pigmo::Sections;
// Each Open registers its builder under this one name, so a later registration has to replace the
// earlier one for tests that open several sections.
constexpr const char* kScene = "Test/SectionVariant";

// Builds sections from code instead of from their own scenes. The static coloring pictures are
// loaded once and poured into the collection type a section wants, either as rows or as one flat
// list, and Open turns the result into a live scene.
class SectionVariantsTest : public ShellTests::GameTest {
protected:
    SectionVariantsTest() : GameTest(640, 360) {
        // Rows and List use this pointer without a check, so a failed load would crash in a
        // builder; the first test asserts it before opening anything.
        pictures =
            Engine::Resources::Load<StaticColoring::StaticColoringCollection>("sections/StaticColoring");
        Frames(1);
    }
    // For sections that keep the row layout: two rows of six, with buttons numbered through the
    // first row and then the second.
    template <class Collection>
    std::shared_ptr<Collection> Rows() {
        auto c = std::make_shared<Collection>();
        c->_levelRows = pictures->_levelRows;
        return c;
    }
    // For sections with a flat list. The rows are joined end to end, so the first row's levels
    // become 0 to 5 and the second's 6 to 11, and Fish stays first as in the row layout.
    template <class Collection>
    std::shared_ptr<Collection> List() {
        auto c = std::make_shared<Collection>();
        for (auto& row : pictures->_levelRows)
            for (auto& level : row.Levels) c->_levels.push_back(level);
        return c;
    }
    // The builder is captured by value because it runs later, when the scene loads. A function
    // with a result cannot use ASSERT, so a failed settle is recorded and the search still runs.
    // Callers have to check the result for null.
    SectionSceneControllerBase* Open(std::function<void()> build) {
        RegisterScene(kScene, [build](Engine::Scene&) { build(); });
        loading->LoadScene(Engine::AssetRef(kScene));
        EXPECT_TRUE(SettleOn(kScene));
        return app.FindObjectOfType<SectionSceneControllerBase>(true);
    }
    // Reads the object's own active flag. The path must exist under the button, as the result of
    // Find is used unchecked.
    static bool Shown(Engine::GameObject* button, const char* path) {
        return button->transform()->Find(path)->gameObject()->activeSelf();
    }
    // One flat colour is enough, since the tests here look at the width and height of the picture.
    // The folder decides which section finds it.
    void SavePreview(const std::string& folder, const std::string& name, int w, int h) {
        fs::create_directories(dataDir.path() / folder);
        auto t = Engine::Texture::Create(w, h);
        t->Fill({90, 160, 250, 255});
        Engine::Screenshot::WritePng(*t, dataDir.path() / folder / (name + "_Preview.png"));
    }
    std::shared_ptr<StaticColoring::StaticColoringCollection> pictures;
};

TEST_F(SectionVariantsTest, ListSectionsAlternateBetweenTheTwoStrips) {
    ASSERT_TRUE(pictures);
    // The collections are made inside the lambdas, so each is created when its scene is built and
    // not when the table is set up.
    std::function<void()> builds[] = {
        [this] { BuildNumberColoringSection(List<NumberColoring::NumberColoringCollection>()); },
        [this] { BuildMusicColoringSection(List<MusicColoring::MusicColoringCollection>()); },
    };
    for (auto& build : builds) {
        auto* section = Open(build);
        ASSERT_TRUE(section);
        ASSERT_EQ(section->buttonObjects().size(), 12u);
        // The lowest bit of the index picks the strip: 0, 2, 4 go to the first and 1, 3, 5 to the
        // second. Button 7, for example, must hang under _buttonRoots[1].
        for (size_t k = 0; k < 12; ++k)
            EXPECT_EQ(section->buttonObjects()[k]->transform()->parent(), section->_buttonRoots[k & 1].get())
                << k;
    }
}

TEST_F(SectionVariantsTest, AppliqueWithNumbersLinksTheFirstRowOnlyAndNothingLeftOfItsFirstButton) {
    auto* section = Open([this] {
        BuildAppliqueColoringNumberSection(Rows<AppliqueColoring::AppliqueColoringNumberCollection>());
    });
    ASSERT_TRUE(section);
    auto& buttons = section->buttonObjects();
    ASSERT_EQ(buttons.size(), 12u);  // two rows of six
    // Packs the connectors of a button into two marks and a space, so one comparison covers the
    // whole menu and a failure prints the full pattern.
    std::string links;
    for (auto& b : buttons)
        links += std::string(Shown(b.get(), "LinkLeft") ? "<" : ".") +
                 (Shown(b.get(), "LinkRight") ? ">" : ".") + " ";
    // The first entry lacks its left link, while the sixth keeps its right one although the row
    // ends there. The six buttons of the second row have neither.
    EXPECT_EQ(links, ".> <> <> <> <> <> .. .. .. .. .. .. ");
    // The shapes section keeps the template's (no connectors).
    section = Open([this] {
        BuildAppliqueColoringShapeSection(Rows<AppliqueColoring::AppliqueColoringNumberCollection>());
    });
    // The list is fetched again because the reference above belongs to the section opened before
    // this one.
    for (auto& b : section->buttonObjects())
        EXPECT_FALSE(Shown(b.get(), "LinkLeft") || Shown(b.get(), "LinkRight"));
}

TEST_F(SectionVariantsTest, AppliquePreviewsKeepTheSavedPicturesAspect) {
    struct Case {
        const char* folder;
        std::function<void()> build;
        float aspect;
    } cases[] = {
        {"AppliqueColoringShape",
         [this] {
             BuildAppliqueColoringShapeSection(Rows<AppliqueColoring::AppliqueColoringNumberCollection>());
         },
         2},
        {"AppliqueColoringNumber",
         [this] {
             BuildAppliqueColoringNumberSection(Rows<AppliqueColoring::AppliqueColoringNumberCollection>());
         },
         2},
        {"NumberColoring",
         [this] { BuildNumberColoringSection(List<NumberColoring::NumberColoringCollection>()); }, 1},
    };
    // The same 16 by 8 picture goes to each section. The applique sections must give the image 16
    // / 8 = 2 times its height in width. Number coloring is the counter-case: it shows the saved
    // picture too but keeps a square image.
    for (auto& c : cases) {
        SCOPED_TRACE(c.folder);
        SavePreview(c.folder, "Fish", 16, 8);  // twice as wide as high
        auto* section = Open(c.build);
        ASSERT_TRUE(section);
        auto* button = section->buttonObjects()[0].get();
        // Waits at most 200 frames for the preview. If it has not come by then, the width check
        // below fails, since 16 identifies the saved picture.
        for (int i = 0; i < 200 && Shown(button, "Root/Back/Loading"); ++i) Frames(1);
        auto* image =
            dynamic_cast<Engine::UI::RectTransform*>(button->transform()->Find("Root/Back/Mask/Image"));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetComponent<Engine::UI::RawImage>()->texture()->width(), 16) << "the saved picture";
        EXPECT_FLOAT_EQ(image->sizeDelta().x / image->sizeDelta().y, c.aspect);
    }
    Shot("section-applique-shapes");
}

}  // namespace
