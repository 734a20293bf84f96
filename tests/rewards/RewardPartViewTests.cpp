// A received part on the reward button: only its own mask and outline show, from the mask set of
// its collectible's kind, and the part sits centred on the view (with the 1.1 factor); a whole
// collectible's view shows the masks of the parts already attached and completes on the last.

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/ui/Canvas.h"
#include "rewards/RewardWindowTemplate.h"
#include "rewards/views/RewardView.h"
#include "shell/collections/CollectionsController.h"
#include "tests/common/TestApp.h"
#include "tests/shell/GameTestSupport.h"

using namespace Pigmo::Minigames::Rewards;
using Pigmo::Configs::Collectibles::CollectibleConfig;
using Pigmo::Configs::Collectibles::CollectiblePartConfig;
using Pigmo::Rewards::Scripts::Views::RewardView;

namespace {

// Lists the active masks, or the active outlines, below root as "set/name", for example
// "FourParts/Mask_2". Passing false to the search leaves out inactive objects, so a mask whose
// whole set is switched off is not listed either. Outlines are ordinary sprite renderers, told
// apart from other sprites by the prefix "Frame_"; rfind with position 0 matches only at the start
// of the name.
std::vector<std::string> Active(Engine::GameObject* root, bool masks) {
    std::vector<std::string> out;
    if (masks) {
        for (auto* m : root->GetComponentsInChildren<Engine::SpriteMask>(false))
            out.push_back(m->transform()->parent()->gameObject()->name() + "/" + m->gameObject()->name());
    } else {
        for (auto* r : root->GetComponentsInChildren<Engine::SpriteRenderer>(false))
            if (r->gameObject()->name().rfind("Frame_", 0) == 0)
                out.push_back(r->transform()->parent()->gameObject()->name() + "/" + r->gameObject()->name());
    }
    return out;
}

// Builds a collectible with parts numbered from 0. The number of parts is what varies between the
// cases: 4, 6 and 8 have mask sets of their own, while the other counts used here, 5 and 1, fall
// back to "Default". Every collectible points to the same skeleton, so one load serves all cases.
std::shared_ptr<CollectibleConfig> Collectible(int parts) {
    auto c = std::make_shared<CollectibleConfig>();
    for (int i = 0; i < parts; ++i) {
        auto p = std::make_shared<CollectiblePartConfig>();
        p->_index = i;
        c->_collectiblePartConfigs.push_back(p);
    }
    c->_skeletonAnimationReference = Engine::AssetRef("skeletons/Cat");
    return c;
}

class RewardPartViewTest : public TestSupport::AppTest {
protected:
    // Registered in the constructor so that the skeleton types are known before a test body loads
    // "skeletons/Cat".
    RewardPartViewTest() { Engine::SkeletonJson::RegisterAssetTypes(); }
};

}  // namespace

// Goes through one part of each mask set, and through the fallback set twice, with a newly built
// window each time.
TEST_F(RewardPartViewTest, OnlyTheOwnMaskOfTheRightSetShowsAndThePartIsCentred) {
    // The handle is held to the end of the test, so the skeleton stays loaded for every window
    // built in the loop; the frames after it give the load time to finish.
    auto handle =
        Engine::AssetSystem::Current().LoadAssetAsync<Engine::Asset>(Engine::AssetRef("skeletons/Cat"));
    Frames(2);
    struct Case {
        int parts, index;
        const char* shown;
        // The picture is 4 x 4 units around the origin and its cells are numbered by row from the
        // top left. Six parts make 3 columns and 2 rows, so index 5 is the last cell of the lower
        // row: x 4/3, y -1. Eight parts make 4 columns of width 1, so index 0 is centred at x
        // -1.5, y 1.
        Engine::Vector2 cell;  // the cell's centre in the picture
    } cases[] = {{4, 2, "FourParts/Mask_2", {-1, -1}},
                 {5, 3, "Default/Mask_3", {-4.0f / 3, 0}},
                 {6, 5, "SixParts/Mask_5", {4.0f / 3, -1}},
                 {8, 0, "EightParts/Mask_0", {-1.5f, 1}},
                 {1, 0, "Default/Mask_0", {-4.0f / 3, 4.0f / 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        RewardWindowParts parts;
        {
            Engine::App::BuildScope scope(app);
            auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
            parts = BuildRewardWindow(canvas->transform(), nullptr, nullptr);
        }
        Frames(1);
        auto collectible = Collectible(c.parts);
        auto part = collectible->CollectiblePartConfigs()[size_t(c.index)];
        parts.partView->Initialize(part, collectible);
        // Active() skips inactive objects, so the view has to be switched on before its masks are
        // listed.
        parts.partView->SetActive(true);
        auto* view = parts.partView->gameObject();
        EXPECT_EQ(Active(view, true), std::vector<std::string>{c.shown});
        // The outline has the same set and number as the mask, so replacing the 5 characters of
        // "Mask_" turns "FourParts/Mask_2" into "FourParts/Frame_2".
        std::string frame = std::string(c.shown).replace(std::string(c.shown).find("Mask_"), 5, "Frame_");
        EXPECT_EQ(Active(view, false), std::vector<std::string>{frame});
        // The view stands at the origin: the content moved by -1.1 times the mask's place.
        auto* mask = view->GetComponentsInChildren<Engine::SpriteMask>(false)[0];
        // A mask at c moved by -1.1 * c ends at -0.1 * c. For index 2 of four parts, x goes from
        // -1 to -1 + 1.1 = 0.1, which is -0.1 * -1.
        EXPECT_NEAR(mask->transform()->position().x, -0.1f * c.cell.x, 1e-4f);
        EXPECT_NEAR(mask->transform()->position().y, -0.1f * c.cell.y, 1e-4f);
        EXPECT_TRUE(parts.partView->_mainRenderer->valid());
        // The window, the part view and the preview are destroyed separately, and a frame is run
        // so that they are gone before the next case builds its own.
        Engine::Destroy(parts.window->gameObject());
        Engine::Destroy(view);
        Engine::Destroy(parts.preview->gameObject());
        Frames(1);
    }
}

// Without a collectible there is neither a part count to choose a mask set by nor a skeleton to
// show, so Initialize must leave every mask off and the renderer without a skeleton.
TEST_F(RewardPartViewTest, WithoutACollectibleThePartViewStaysAsItWas) {
    RewardWindowParts parts;
    {
        Engine::App::BuildScope scope(app);
        auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
        parts = BuildRewardWindow(canvas->transform(), nullptr, nullptr);
    }
    auto part = std::make_shared<CollectiblePartConfig>();
    parts.partView->Initialize(part, nullptr);
    EXPECT_EQ(parts.partView->GetPartIndex(), 0);
    EXPECT_TRUE(Active(parts.partView->gameObject(), true).empty());
    EXPECT_FALSE(parts.partView->_mainRenderer->valid());
}

namespace {
// Runs RewardView with the game's own collections controller, so that received parts come from the
// real collection, but in a small scene wired by hand.
class RewardViewTest : public ShellTests::GameTest {
protected:
    // The order matters: the scene has to be registered before it is loaded, and view stays null
    // until loading runs the builder. cat has to be found before its skeleton reference is used
    // for the load, and the frames at the end let both the scene and the skeleton arrive.
    RewardViewTest() {
        Engine::SkeletonJson::RegisterAssetTypes();
        // The argument true includes inactive objects in the search.
        collections =
            root->GetComponentInChildren<Pigmo::Controllers::Collections::CollectionsController>(true);
        for (auto& c : collections->_collectiblesCollectionConfig->CollectibleConfigs())
            if (c->name() == "Cat") cat = c;
        RegisterScene("Test/RewardView", [this](Engine::Scene&) {
            auto* go = Engine::GameObject::Create("RewardView");
            view = go->AddComponent<RewardView>();
            auto* content = Engine::GameObject::Create("Content", go->transform());
            auto* back = Engine::GameObject::Create("Back", content->transform());
            view->_back = back;
            auto* animal = Engine::GameObject::Create("Animal", content->transform())
                               ->AddComponent<Engine::SkeletonAnimation>();
            view->_mainRenderer = animal;
            auto* masks = Engine::GameObject::Create("Masks", content->transform());
            // The mask sets are built under the same object that carries the controller.
            view->_masksController =
                masks->AddComponent<Pigmo::Rewards::Scripts::Controllers::MasksController>();
            BuildMaskSets(masks->transform());
            auto* canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::UI::Canvas>();
            auto* titleRoot = Engine::GameObject::Create("TitleRoot", canvas->transform());
            titleRoot->AddComponent<Engine::UI::RectTransform>();
            auto* label = Engine::GameObject::Create("Title", titleRoot->transform());
            label->AddComponent<Engine::UI::RectTransform>();
            view->_titleLabel = label->AddComponent<Engine::UI::Text>();
        });
        app.LoadScene("Test/RewardView");
        handle =
            Engine::AssetSystem::Current().LoadAssetAsync<Engine::Asset>(cat->_skeletonAnimationReference);
        Frames(3);
    }
    std::vector<std::string> Masks() { return Active(view->gameObject(), true); }
    // Reads the label's parent, because the title is shown and hidden through its root object, not
    // through the label.
    bool TitleShown() { return view->_titleLabel->transform()->parent()->gameObject()->activeSelf(); }

    Pigmo::Controllers::Collections::CollectionsController* collections = nullptr;
    std::shared_ptr<CollectibleConfig> cat;
    RewardView* view = nullptr;
    // Kept as a member so the skeleton stays loaded for the whole test.
    Engine::AssetHandle<Engine::Asset> handle;
};
}  // namespace

TEST_F(RewardViewTest, TheNewPartWaitsForItsAttachAndTheLastAttachCompletesTheAnimal) {
    auto& cp = cat->CollectiblePartConfigs();
    // Part 2 is left out on purpose: attaching part 1 later must not complete the animal while one
    // part is missing.
    for (int i : {0, 1, 3}) collections->ReceiveCollectiblePart(cp[size_t(i)]);
    // Part 1 is passed as the new part, so although it has been received its mask is held back
    // until Attach(1). Only 0 and 3 show.
    view->Initialize(cp[1], cat);
    EXPECT_EQ(Masks(), (std::vector<std::string>{"FourParts/Mask_0", "FourParts/Mask_3"}));
    EXPECT_FALSE(view->isAllReceivedAndAttached());
    EXPECT_TRUE(view->_back->activeSelf());
    EXPECT_FALSE(TitleShown());

    view->Attach(1);
    EXPECT_FALSE(view->IsAllAttached());
    // Received first and attached second, since completion needs both; with part 2 all four parts
    // are in place.
    collections->ReceiveCollectiblePart(cp[2]);
    view->Attach(2);
    EXPECT_TRUE(view->IsAllAttached());
    EXPECT_TRUE(view->isAllReceivedAndAttached());
    // Completion shows in three places at once: the animation changes, the back is hidden and the
    // title appears.
    EXPECT_EQ(view->_mainRenderer->AnimationName(), view->_animationKey);
    EXPECT_FALSE(view->_back->activeSelf());
    EXPECT_TRUE(TitleShown());
    EXPECT_EQ(view->_titleLabel->text(), "Cat");

    // Returns a completed view to its puzzle look, with no masks and the idle animation.
    view->SetPuzzlesState();
    EXPECT_TRUE(Masks().empty());
    EXPECT_EQ(view->_mainRenderer->AnimationName(), view->_idleKey);
}

TEST_F(RewardViewTest, AnAnimalWithEveryPartReceivedStartsComplete) {
    for (auto& p : cat->CollectiblePartConfigs()) collections->ReceiveCollectiblePart(p);
    // With null as the new part no mask is held back, so all four show and the view completes
    // without any Attach call.
    view->Initialize(nullptr, cat);
    EXPECT_EQ(Masks().size(), 4u);
    EXPECT_TRUE(view->isAllReceivedAndAttached());
    EXPECT_FALSE(view->_back->activeSelf());
    EXPECT_TRUE(TitleShown());
    EXPECT_EQ(view->_mainRenderer->AnimationName(), view->_animationKey);
}
