/*
 * Drives the collections scene as a child would: sections with stars, the window of animal cards
 * that a section opens, and the way on to the rewards scene. Most checks turn the views into short
 * strings, so one comparison covers a whole row of stars or cards. Cards load their skeletons over
 * several frames, and the tests step frames until the window's close button appears, which marks
 * the end of loading. The first fixture builds its own collections, and the last one uses those of
 * the game itself.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "shell/collections/CollectionsController.h"
#include "shell/collections/scene/CollectionsScene.h"
#include "shell/collections/scene/CollectionsSceneController.h"
#include "shell/collections/scene/MeshRendererExtension.h"
#include "tests/shell/GameTestSupport.h"
#include "tests/shell/MinigameTestSupport.h"

namespace {

using Pigmo::Collections::Controllers::CollectionsSceneController;
using Pigmo::Collections::Windows::AnimalCardView;
using Pigmo::Configs::Collectibles::CollectibleConfig;
using Pigmo::Configs::Collectibles::CollectiblePartConfig;
using Pigmo::Configs::Collectibles::CollectiblesCollectionConfig;

// Two sections: the app's collection (Bird 4 parts, Fox 6, Mole 1) and a mixed one whose middle
// animal's skeleton does not exist. The child holds all of Bird's parts and 2 of Fox's.
class CollectionsSceneTest : public ShellTests::MinigameFlowTest {
protected:
    CollectionsSceneTest() {
        // Ghost has two parts that are never received and a skeleton reference that cannot be
        // resolved, so its card meets a failing load between two good ones.
        auto ghost = std::make_shared<CollectibleConfig>();
        ghost->_name = "Ghost";
        for (int i = 0; i < 2; ++i)
            ghost->_collectiblePartConfigs.push_back(std::make_shared<CollectiblePartConfig>());
        ghost->_skeletonAnimationReference = Engine::AssetRef("collectibles/Media#NoSuchSkeleton");
        mixed = std::make_shared<CollectiblesCollectionConfig>();
        auto& all = collections->_collectiblesCollectionConfig->collectibleConfigs;
        // The mixed collection shares the Fox and Bird configs with the first one, so parts
        // received for them count in both sections.
        mixed->collectibleConfigs = {all[1], ghost, all[0]};  // Fox, Ghost, Bird
        // The 6 is the number of card views in the window; with three animals the other three stay
        // hidden.
        RegisterScene("Test/Collections", [this](Engine::Scene& scene) {
            Pigmo::Collections::BuildCollectionsScene(scene,
                                                      {collections->_collectiblesCollectionConfig, mixed}, 6);
        });
        // Given before a scene is opened, because an open scene does not refresh its stars.
        for (auto id : {"Bird_Part1", "Bird_Part2", "Bird_Part3", "Bird_Part4", "Fox_Part2", "Fox_Part5"})
            collections->ReceiveCollectiblePart(std::string(id));
    }
    // Each call is a new visit with a newly built scene, so callers replace the pointer from an
    // earlier call. A failure to settle is only recorded, as ASSERT cannot be used in a function
    // that returns a value; callers check the pointer.
    CollectionsSceneController* Open() {
        loading->LoadScene(Engine::AssetRef("Test/Collections"));
        EXPECT_TRUE(SettleOn("Test/Collections"));
        return app.FindObjectOfType<CollectionsSceneController>();
    }
    // One character per star image, '*' where it shows the active sprite: three stars with one
    // animal complete give "*..".
    static std::string Stars(const Pigmo::Collections::Views::SectionView& view) {
        std::string s;
        for (auto& star : view._starImages) s += star->sprite() == view._starActiveSprite ? '*' : '.';
        return s;
    }
    // "<name> <counter or -> <filled|plain> <loading|ready>", or "hidden".
    static std::string Card(const AnimalCardView& card) {
        // Answers first for an inactive card, so a spare view is not asked for a collectible.
        if (!card.gameObject()->activeSelf()) return "hidden";
        std::string s = card.collectibleConfig() ? card.collectibleConfig()->_name : "?";
        // The counter is shown for incomplete animals only; a complete one such as Bird gives "-".
        s += " " + (card._counter->activeSelf() ? card._counterLabel->text() : std::string("-"));
        s += card._skeletonRendererView->IsFilled() ? " filled" : " plain";
        s += card._loadingIndicator->activeSelf() ? " loading" : " ready";
        return s;
    }
    std::vector<std::string> Cards(const CollectionsSceneController& scene) {
        std::vector<std::string> out;
        for (auto& card : scene._animalsWindow->animalCardViews()) out.push_back(Card(*card));
        return out;
    }
    // The button stays hidden until every card has had its turn at loading, so it serves as the
    // end condition of the waiting loops, each with a frame limit in case it does not appear.
    bool CloseShown(const CollectionsSceneController& scene) {
        return scene._animalsWindow->_closeButton->gameObject()->activeSelf();
    }
    std::shared_ptr<CollectiblesCollectionConfig> mixed;
};

TEST_F(CollectionsSceneTest, StarsCountCompletedAnimalsAndStayUntilTheNextVisit) {
    auto* scene = Open();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->sectionViews().size(), 2u);
    EXPECT_EQ(Stars(*scene->sectionViews()[0]), "*..");  // Bird of Bird, Fox, Mole
    // Bird is last in this collection, yet the first star lights: stars show how many animals are
    // complete, not which.
    EXPECT_EQ(Stars(*scene->sectionViews()[1]), "*..");

    collections->ReceiveCollectiblePart(std::string("Mole_Part1"));
    EXPECT_EQ(Stars(*scene->sectionViews()[0]), "*..") << "not refreshed while open";
    // Mole has a single part, so the one just received completes it, and the new visit counts two
    // animals.
    scene = Open();
    EXPECT_EQ(Stars(*scene->sectionViews()[0]), "**.");

    saves->ClearAll();
    scene = Open();
    EXPECT_EQ(Stars(*scene->sectionViews()[0]), "...");
}

TEST_F(CollectionsSceneTest, CardsLoadInTurnAFailingCardKeepsItsSpinnerAndTheCloseButtonReturns) {
    auto* scene = Open();
    ASSERT_NE(scene, nullptr);
    // Set after the scene has opened, so only the skeleton loads are slowed. At 3 frames each, the
    // cards become ready on different frames and their order can be seen.
    Engine::AssetSystem::Current().SetLoadLatencyFrames(3);
    scene->sectionViews()[1]->Select();
    EXPECT_TRUE(scene->_animalsWindow->IsShowed());
    EXPECT_FALSE(CloseShown(*scene));
    EXPECT_EQ(Cards(*scene),
              (std::vector<std::string>{"Fox 2/6 plain loading", "Ghost 0/2 plain loading",
                                        "Bird - plain loading", "hidden", "hidden", "hidden"}));
    // One card at a time, in collection order.
    std::vector<std::string> order;
    // Notes each animal once, on the frame its spinner is first seen gone. The 60 frames are an
    // upper limit; the button normally ends the loop.
    for (int frame = 0; frame < 60 && !CloseShown(*scene); ++frame) {
        Frames(1);
        auto cards = scene->_animalsWindow->animalCardViews();
        for (auto& card : cards)
            if (!card->_loadingIndicator->activeSelf() &&
                std::find(order.begin(), order.end(), card->collectibleConfig()->_name) == order.end())
                order.push_back(card->collectibleConfig()->_name);
        // True from the moment the first card is ready until the second is. Fox is done then, and
        // Bird, at index 2, must still be waiting.
        if (order.size() == 1) {
            EXPECT_TRUE(cards[2]->_loadingIndicator->activeSelf()) << "Bird waits for Fox";
        }
    }
    // Ghost is missing because its spinner never stops, and Bird after it shows that a failed load
    // does not block the queue.
    EXPECT_EQ(order, (std::vector<std::string>{"Fox", "Bird"}));
    EXPECT_TRUE(CloseShown(*scene));
    // Fox turns from plain to filled only once its skeleton is there; Ghost keeps the state it had
    // at the start.
    EXPECT_EQ(Cards(*scene), (std::vector<std::string>{"Fox 2/6 filled ready", "Ghost 0/2 plain loading",
                                                       "Bird - plain ready", "hidden", "hidden", "hidden"}));
    EXPECT_TRUE(log.Contains("[AnimalsWindow] skeleton collectibles/Media#NoSuchSkeleton of card 1"));
    EXPECT_NE(scene->_animalsWindow->animalCardViews()[0]->_skeletonRendererView->skeletonDataAsset(),
              nullptr);

    // The other section loads its own skeletons after the window's were released on hiding.
    scene->_animalsWindow->_closeButton->onClick.Invoke();
    // Hiding empties the window's own list at once, while the unload in the asset system may wait
    // for the release interval.
    EXPECT_TRUE(scene->_animalsWindow->loadedAssets().empty());
    // Lets the delayed unload run before the next section asks for Bird and Fox again, so the
    // reload starts from released assets.
    Frames(70);  // past the release interval
    scene->sectionViews()[0]->Select();
    for (int frame = 0; frame < 60 && !CloseShown(*scene); ++frame) Frames(1);
    EXPECT_EQ(Cards(*scene),
              (std::vector<std::string>{"Bird - plain ready", "Fox 2/6 filled ready", "Mole 0/1 filled ready",
                                        "hidden", "hidden", "hidden"}));
    EXPECT_EQ(scene->_animalsWindow->loadedAssets().size(), 3u);
}

TEST_F(CollectionsSceneTest, ASingleCollectionShowsItsAnimalsOnOpening) {
    RegisterScene("Test/OneCollection", [this](Engine::Scene& scene) {
        Pigmo::Collections::BuildCollectionsScene(scene, {collections->_collectiblesCollectionConfig}, 6);
    });
    loading->LoadScene(Engine::AssetRef("Test/OneCollection"));
    ASSERT_TRUE(SettleOn("Test/OneCollection"));
    auto* scene = app.FindObjectOfType<CollectionsSceneController>();
    ASSERT_NE(scene, nullptr);
    // With one collection there is nothing to choose, so the window is open without any Select
    // call.
    EXPECT_TRUE(scene->_animalsWindow->IsShowed());
    for (int frame = 0; frame < 60 && !CloseShown(*scene); ++frame) Frames(1);
    EXPECT_EQ(Cards(*scene),
              (std::vector<std::string>{"Bird - plain ready", "Fox 2/6 filled ready", "Mole 0/1 filled ready",
                                        "hidden", "hidden", "hidden"}));
    // Closed, the section stays to open it again.
    scene->_animalsWindow->_closeButton->onClick.Invoke();
    // Time for the window to finish hiding before its state is read.
    Frames(40);
    EXPECT_FALSE(scene->_animalsWindow->IsShowed());
    scene->sectionViews()[0]->Select();
    EXPECT_TRUE(scene->_animalsWindow->IsShowed());
}

TEST_F(CollectionsSceneTest, ACardOpensTheRewardsSceneWithItsAnimal) {
    auto* scene = Open();
    ASSERT_NE(scene, nullptr);
    scene->sectionViews()[0]->Select();
    for (int frame = 0; frame < 60 && !CloseShown(*scene); ++frame) Frames(1);
    // Index 1 is Fox, as the first section lists Bird, Fox, Mole.
    auto* fox = scene->_animalsWindow->animalCardViews()[1].get();
    ASSERT_NE(fox->button(), nullptr);
    fox->button()->onClick.Invoke();
    // The name is stored by the click itself, before the scene changes, so the rewards scene can
    // find the animal when it opens.
    EXPECT_EQ(collections->SelectedCollectibleConfigName, "Fox");
    EXPECT_TRUE(SettleOn("Test/Rewards"));
    // These senders must have logged nothing on the whole way from section to rewards.
    for (auto* sender : {"[AnimalCardView]", "[AnimalsWindow]", "[SectionView]"})
        EXPECT_FALSE(log.Contains(sender));
}

// With PIGMO_SCREENSHOT_DIR set, the frames are written there as PNG files.
TEST_F(CollectionsSceneTest, ScreenshotsShowStarsAndSilhouettesOfIncompleteAnimals) {
    // Frames written for people to look at are larger; the check runs on a small, cheap screen.
    bool writing = std::getenv("PIGMO_SCREENSHOT_DIR") != nullptr;
    // Both sizes are 16:9 like the 1920 x 1080 reference, so a point in reference units falls on
    // the same spot of the picture in either.
    Engine::Screen::SetResolution(writing ? 960 : 480, writing ? 540 : 270);
    // Draws the screen anew and captures it. The image is returned in any case, and a file is
    // written only when the folder is given.
    auto shot = [this](const std::string& name) {
        Engine::Rendering::Of(app).CompositeScreen(true);
        auto image = Engine::Screenshot::CaptureScreen();
        if (const char* dir = std::getenv("PIGMO_SCREENSHOT_DIR"))
            Engine::Screenshot::WritePng(image, std::filesystem::path(dir) / (name + ".png"));
        return image;
    };
    // Luma at a point in reference units (1920 x 1080, origin at the centre; rows run top-down).
    auto luma = [](const Engine::Image& image, float x, float y) {
        // At 480 x 270 the point (-440, 20) is (0.5 - 0.229) * 480, about column 130, and (0.5 -
        // 0.0185) * 270, about row 130. Points must lie inside the screen, as the index is not
        // clamped.
        int px = int((0.5f + x / 1920) * float(image.width)),
            py = int((0.5f - y / 1080) * float(image.height));
        // Pixels are four bytes each, row after row; the fourth byte is left out of the luma.
        const uint8_t* p = image.pixels.data() + (size_t(py) * image.width + px) * 4;
        return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    };
    auto* scene = Open();
    ASSERT_NE(scene, nullptr);
    shot("collections");
    scene->sectionViews()[0]->Select();
    for (int frame = 0; frame < 60 && !CloseShown(*scene); ++frame) Frames(1);
    Frames(40);  // the window's show animation
    auto image = shot("collections_animals");
    // The two points lie on the first and the middle of the three visible cards, at the same
    // height.
    float bird = luma(image, -440, 20), fox = luma(image, 0, 20);
    EXPECT_GT(bird, fox + 40) << "the incomplete fox is a dark silhouette, the complete bird is in colour";
}

TEST_F(CollectionsSceneTest, MeshRendererExtensionMatchesTheLongerSideMatchesAtAHundredUiUnitsPerWorldUnit) {
    struct Case {
        Engine::Vector3 meshSize;
        float scale;
    } cases[] = {{{2, 1, 0}, 2}, {{1, 1, 0}, 1}, {{1, 4, 0}, 0.25f}};
    // The rectangle of 400 x 100 UI units is 4 x 1 in world units. A 2 x 1 mesh is wider than
    // high, so 4 / 2 = 2; a 1 x 4 mesh is higher, so 1 / 4 = 0.25; the square goes by height, 1 /
    // 1 = 1.
    for (auto& c : cases) {
        SCOPED_TRACE(c.scale);
        auto* go = Engine::GameObject::Create("Mesh");
        auto mesh = std::make_shared<Engine::Mesh>();
        // One corner sits at the origin, so the mesh's centre is away from its pivot: (1, 0.5) for
        // the 2 x 1 mesh. Placing the pivot on the rectangle would therefore fail the centre check
        // below.
        mesh->vertices = {{0, 0, 0}, {c.meshSize.x, c.meshSize.y, 0}, {0, c.meshSize.y, 0}};
        mesh->triangles = {0, 1, 2};
        // The fit depends on the mesh's size, so its bounds must be worked out from the new
        // vertices first.
        mesh->RecalculateBounds();
        go->AddComponent<Engine::MeshFilter>()->set_sharedMesh(mesh);
        auto* renderer = go->AddComponent<Engine::MeshRenderer>();
        auto* rect = Engine::GameObject::Create("Rect")->AddComponent<Engine::UI::RectTransform>();
        rect->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
        rect->set_position({5, -3, 0});
        Pigmo::Extensions::MeshRendererExtension::InscribeInRect(*renderer, *rect);
        EXPECT_FLOAT_EQ(go->transform()->localScale().x, c.scale);
        // The scale is uniform, depth included, though these meshes are flat.
        EXPECT_FLOAT_EQ(go->transform()->localScale().z, c.scale);
        auto center = renderer->bounds().center;
        EXPECT_NEAR(center.x, 5, 1e-4);
        EXPECT_NEAR(center.y, -3, 1e-4);
    }
}

// The shipped scene over the shipped collection: the cat complete, the dog with 2 of 6 parts and
// the owl with none. The cards play the animals' skeletons; incomplete ones in the flat fill.
class ShippedCollectionsTest : public ShellTests::GameTest {
protected:
    // The base class takes the screen size in its constructor, so the environment is read here in
    // the initializer.
    ShippedCollectionsTest()
        : GameTest(std::getenv("PIGMO_TEST_SHOTS") ? 960 : 480, std::getenv("PIGMO_TEST_SHOTS") ? 540 : 270) {
        collections =
            root->GetComponentInChildren<Pigmo::Controllers::Collections::CollectionsController>(true);
        Frames(1);
    }
    Pigmo::Controllers::Collections::CollectionsController* collections = nullptr;
};

TEST_F(ShippedCollectionsTest, CardsPlayTheAnimalsAndIncompleteOnesAreSilhouettes) {
    for (auto id : {"Cat_Part1", "Cat_Part2", "Cat_Part3", "Cat_Part4", "Dog_Part1", "Dog_Part2"})
        collections->ReceiveCollectiblePart(std::string(id));
    loading->LoadScene(Engine::AssetRef(Pigmo::Collections::kCollectionsScene));
    ASSERT_TRUE(SettleOn(Pigmo::Collections::kCollectionsScene));
    auto* scene = app.FindObjectOfType<CollectionsSceneController>();
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->sectionViews().size(), 1u);
    auto* window = scene->_animalsWindow.get();
    EXPECT_TRUE(window->IsShowed()) << "the only collection's animals are the first screen";
    // The loop may also end at its limit of 120 frames, hence the assertion after it.
    for (int frame = 0; frame < 120 && !window->_closeButton->gameObject()->activeSelf(); ++frame) Frames(1);
    ASSERT_TRUE(window->_closeButton->gameObject()->activeSelf());
    Frames(40);
    auto cards = window->animalCardViews();
    std::vector<std::string> shown;
    for (auto& card : cards) {
        auto* view = card->_skeletonRendererView.get();
        // The window has more card views than animals; spare ones have nothing to check.
        if (!card->gameObject()->activeSelf()) continue;
        ASSERT_TRUE(view->skeletonAnimation->valid()) << card->collectibleConfig()->_name;
        shown.push_back(view->skeletonAnimation->AnimationName() + (view->IsFilled() ? " filled" : " plain"));
        EXPECT_TRUE(card->_meshRenderer->enabled());
        // Fitted inside its card.
        auto b = view->skeletonAnimation->bounds();
        auto area = card->transform()->position();
        // Limits how far the animal's centre may lie to the side of its card, and below how high
        // it may be, both in world units.
        EXPECT_LT(std::abs(b.center.x - area.x), 1.9f);
        EXPECT_LT(b.size().y, 3.0f);
    }
    // In collection order: the complete cat is plain, the dog and the owl are filled, and all play
    // "menu".
    EXPECT_EQ(shown, (std::vector<std::string>{"menu plain", "menu filled", "menu filled"}));
    Shot("collections-shipped-animals");
    // The page material is drawn as the fill material only on the incomplete cards.
    auto& first = *cards[0]->_skeletonRendererView;
    // The first card is the complete cat, so the fill material exists there too, with the page's
    // own texture and full fill. IsFilled alone decides whether it is used.
    EXPECT_EQ(first.fillMaterial()->shader(), "Sprites/Fill");
    EXPECT_EQ(first.fillMaterial()->mainTexture(), first.originalMaterial()->mainTexture());
    EXPECT_FLOAT_EQ(first.fillMaterial()->GetFloat(Pigmo::Views::SkeletonRendererView::kFillPhase), 1);
}

}  // namespace
