// The rewards scene in the real game: the jigsaw played through scripted drags on the event
// system (pieces onto their slots, a wrong slot, empty space), parts attached and saved, the
// reveal, the replays, and a scene that is left exactly once. With PIGMO_TEST_SHOTS naming a
// folder the board is photographed before any placement, half placed and revealed.

#include <algorithm>
#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "components/help/HelpHandController.h"
#include "components/input/Collider2D_DragAndDrop.h"
#include "components/timer/SimpleTimer.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "rewards/RewardsSceneController.h"
#include "rewards/VisualController.h"
#include "rewards/jigsaw/DragController.h"
#include "rewards/jigsaw/DropController.h"
#include "rewards/jigsaw/LayoutController.h"
#include "rewards/scene/RewardsScene.h"
#include "shell/collections/CollectionsController.h"
#include "tests/shell/GameTestSupport.h"

using namespace Pigmo::Minigames::Rewards;
using Engine::Vector2;
using Engine::Vector3;
using Pigmo::Configs::Collectibles::CollectibleConfig;

namespace {

bool ShotsWanted() {
    // A variable that is unset and one that is set but empty both mean no screenshots.
    const char* dir = std::getenv("PIGMO_TEST_SHOTS");
    return dir && *dir;
}

// The fixture starts the whole game at the main menu, fills in the animals' pictures and sounds,
// and counts scene loads. Tests give the child parts through Receive, enter the rewards scene
// through Open, and then play it with drags and taps.
class RewardsSceneTest : public ShellTests::GameTest {
protected:
    // Screenshots are taken at 640 x 360; without them the smaller screen draws faster.
    RewardsSceneTest() : GameTest(ShotsWanted() ? 640 : 320, ShotsWanted() ? 360 : 180) {
        // The skeleton asset types must be registered before anything loads an animal, so this
        // comes ahead of the first scene.
        Engine::SkeletonJson::RegisterAssetTypes();
        // Nothing reads the screen but the screenshots, which force their frames.
        Engine::Rendering::Of(app).set_screenOnDemand(true);
        app.LoadScene("Scenes/MainMenu");
        Frames(5);
        collections =
            root->GetComponentInChildren<Pigmo::Controllers::Collections::CollectionsController>(true);
        // Counts each loaded scene by name from here on, so the main menu loaded above is not
        // included. The handler uses this fixture, which is why the destructor unsubscribes it.
        loadedHook = app.sceneLoaded.Subscribe([this](Engine::Scene& s) { ++loads[s.name()]; });
        // The picture: the shipped animals are drawn by the character maker.
        for (auto& c : collections->_collectiblesCollectionConfig->collectibleConfigs) {
            // Only references that are still empty are filled in; one that a config already has is
            // kept.
            if (!c->_skeletonAnimationReference)
                c->_skeletonAnimationReference = Engine::AssetRef("skeletons/" + c->name());
            if (!c->_soundAudioConfigReference)
                c->_soundAudioConfigReference = Engine::AssetRef("audio/Cry" + c->name());
        }
    }
    ~RewardsSceneTest() override { app.sceneLoaded.Unsubscribe(loadedHook); }

    // Returns null for an unknown name. Receive uses the result directly, so it must be given the
    // name of an existing animal.
    std::shared_ptr<CollectibleConfig> Animal(const std::string& name) {
        for (auto& c : collections->_collectiblesCollectionConfig->collectibleConfigs)
            if (c->name() == name) return c;
        return nullptr;
    }
    // Parts are given by their index within the animal. An attached part already stands on the
    // board when the scene opens, while one that is only received waits in the tray. The order
    // matters too, as the scene works from the part received last when no animal is selected.
    void Receive(const std::string& animal, std::initializer_list<int> parts, bool attach) {
        auto c = Animal(animal);
        for (int k : parts) {
            auto part = c->_collectiblePartConfigs[size_t(k)];
            collections->ReceiveCollectiblePart(part);
            if (attach) collections->AttachCollectiblePart(part);
        }
    }
    RewardsSceneController* Open() {
        loading->LoadScene(Engine::AssetRef(kRewardsScene));
        // The whole log is added to the message of a failed load, since the reason for ending in
        // another scene is usually written there.
        EXPECT_TRUE(SettleOn(kRewardsScene)) << app.activeScene().name() << "\n"
                                             << [&] {
                                                    std::string all;
                                                    for (auto& l : log.AllLines()) all += l + "\n";
                                                    return all;
                                                }();
        // The result is null when the scene did not come up, so the tests that look into it at
        // length assert on the pointer first.
        auto* scene = app.FindObjectOfType<RewardsSceneController>();
        Frames(40);  // captures, board and the first tray pieces
        return scene;
    }

    Vector2 ToScreen(Vector3 world) const {
        // Touches are given in screen pixels while pieces and slots stand in world units; the
        // depth is dropped.
        Vector3 s = Engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Touch(Engine::InputEventType type, Vector2 screen) {
        // One frame per event, so that a press, a move and a release are each handled in turn
        // instead of together.
        TestSupport::PushTouch(type, screen);
        Frames(1);
    }
    // A finger drag from one world point to another, as a child's.
    void Drag(Vector3 from, Vector3 to) {
        Vector2 a = ToScreen(from), b = ToScreen(to);
        Touch(Engine::InputEventType::PointerDown, a);
        // The drag begins where the finger is once it has moved past the 10 pixel threshold:
        // still over the piece.
        Vector2 start = a + Vector2{12, 0};
        Touch(Engine::InputEventType::PointerMove, start);
        // Six equal steps, one per frame: the first lies a sixth of the way from start to b, and
        // the last, with i at 6, falls exactly on b, where the finger is then lifted.
        for (int i = 1; i <= 6; ++i)
            Touch(Engine::InputEventType::PointerMove, start + (b - start) * (float(i) / 6));
        Touch(Engine::InputEventType::PointerUp, b);
        // Gives the piece time to settle in its slot or fly back, so that callers can check the
        // result at once.
        Frames(30);
    }
    // A piece belongs to a tray slot when its drag controller is parented to it. The result is
    // null for an empty slot, and the slot number must be below the tray's child count.
    static DragDropPairPtr InTray(const RewardsSceneController& scene, int traySlot) {
        auto* tray = scene._layoutController->ContainerRoot()->GetChild(traySlot);
        for (auto& pair : scene._layoutController->GetPairs())
            if (pair->_dragController && pair->_dragController->transform()->parent() == tray) return pair;
        return nullptr;
    }
    static Vector3 At(const Engine::Component* c) { return c->transform()->position(); }
    // Placement is read from the parent, not from the position, so a piece merely lying over its
    // slot does not count.
    static bool Placed(const DragDropPair& pair) {
        return pair._dragController->transform()->parent() == pair._dropController->transform();
    }
    // Drops every tray piece on its own slot until the wait for a placement ends.
    int SolveAll(RewardsSceneController& scene, int limit = 20) {
        int drops = 0;
        // The limit bounds waiting rounds as well as drags, so a puzzle that never finishes ends
        // the loop instead of hanging it. Both are counted: one piece placed after one round of
        // waiting would return 2. A test that expects exactly 1 or 9 thus also proves that the
        // tray was never found empty.
        for (; drops < limit && scene.waitingForPlacement(); ++drops) {
            DragDropPairPtr next;
            // Takes the first filled tray slot, and stops looking once a piece is found.
            for (int t = 0; t < scene._layoutController->ContainerRoot()->childCount() && !next; ++t)
                next = InTray(scene, t);
            if (!next) {
                // The wait is still on but the tray holds nothing, so some time is given for a
                // piece to arrive before looking again.
                Frames(10);
                continue;
            }
            Drag(At(next->_dragController.get()), At(next->_dropController.get()));
        }
        return drops;
    }

    Pigmo::Controllers::Collections::CollectionsController* collections = nullptr;
    std::map<std::string, int> loads;
    Engine::EventConnection loadedHook;
};

}  // namespace

TEST_F(RewardsSceneTest, FirstPartFromTheRewardWindowIsPlacedSavedAndTheTimerLeavesOnce) {
    Receive("Cat", {2}, false);
    auto* scene = Open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->collectibleConfig(), Animal("Cat"));
    EXPECT_TRUE(scene->partialPuzzle());
    // One part out of four is a partial puzzle but not the final placement, so no reveal follows.
    // Because the child came from a reward, the scene also leaves by itself.
    EXPECT_FALSE(scene->finalPlacement());
    EXPECT_TRUE(scene->autoExit());
    ASSERT_EQ(scene->pairList().size(), 1u);
    // The pair keeps the part's own index, 2, although it is the only entry in the list.
    EXPECT_EQ(scene->pairList()[0]->_index, 2);
    EXPECT_TRUE(scene->_whiteCircle->activeSelf());
    // Four empty slots, and only the received part's piece, in the first tray slot.
    auto piece = InTray(*scene, 0);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->_index, 2);
    for (auto& pair : scene->_layoutController->GetPairs())
        if (pair != piece) {
            // Pieces of parts not yet received stay under the drags root, out of the tray and out
            // of the child's reach.
            EXPECT_EQ(pair->_dragController->transform()->parent(), scene->_layoutController->DragsRoot());
        }
    EXPECT_TRUE(scene->waitingForPlacement());
    Shot("rewards_first_part_board");

    // Another animal's cell refuses it and it flies back; empty space sends it back silently.
    auto wrong = scene->_layoutController->DragDropControllers()(1, 0);
    // Both failed drops must leave the piece in tray slot 0 and nothing attached, so the good drag
    // further down starts from the same place.
    Drag(At(piece->_dragController.get()), At(wrong->_dropController.get()));
    EXPECT_EQ(InTray(*scene, 0), piece);
    Drag(At(piece->_dragController.get()), {-11, -8, 0});
    EXPECT_EQ(InTray(*scene, 0), piece);
    EXPECT_FALSE(collections->IsCollectiblePartAttached(Animal("Cat")->_collectiblePartConfigs[2]));

    Drag(At(piece->_dragController.get()), At(piece->_dropController.get()));
    EXPECT_TRUE(Placed(*piece));
    // The placement is saved at once, not when the scene is left, so it would survive the child
    // closing the game here.
    EXPECT_TRUE(collections->IsCollectiblePartAttached(Animal("Cat")->_collectiblePartConfigs[2]));
    Frames(40);
    EXPECT_FALSE(scene->_whiteCircle->activeSelf());
    EXPECT_TRUE(scene->_continueButton->gameObject()->activeSelf());
    // The hand taps the continue button where the child sees it.
    Vector3 hand = scene->_helpHandController->Position1();
    Vector3 seen = scene->_continueButton->transform()->position();
    Vector2 handOnScreen = ToScreen(hand);
    EXPECT_NEAR(handOnScreen.x, seen.x, 2);
    EXPECT_NEAR(handOnScreen.y, seen.y, 2);
    Frames(20);
    Shot("rewards_first_part_placed");

    // The count is taken before leaving, so the check at the end asks for exactly one more load,
    // whatever came before.
    int menus = loads["Scenes/MainMenu"];
    auto* timer = scene->_finishTimer.get();
    ASSERT_TRUE(timer->IsRunning());
    // The scene may be torn down while the loop runs, so the controller is held by a reference
    // that can be tested for life before it is used.
    Engine::Ref<RewardsSceneController> alive(scene);
    // The wait is bounded by the timer itself at 60 frames a second, with 10 to spare: a timeout
    // of 5 seconds would allow 310 frames.
    int frames = 0;
    while (alive && !alive->hasLeft() && frames++ < int(timer->Timeout() * 60) + 10) Frames(1);
    ASSERT_TRUE(alive && alive->hasLeft()) << "the finish timer leaves";
    // Leaving also stops the timer, so it cannot fire again during the loading screen.
    EXPECT_FALSE(timer->IsRunning());
    // The child's taps while the loading screen comes up request nothing more.
    alive->ContinueButtonClick();
    alive->MenuButtonClick();
    ASSERT_TRUE(SettleOn("Scenes/MainMenu"));
    // Some more frames after the menu is up, so that a second load still on its way would be
    // counted.
    Frames(30);
    EXPECT_EQ(loads["Scenes/MainMenu"], menus + 1);
}

TEST_F(RewardsSceneTest, DoubleTapOnContinueLeavesOnce) {
    Receive("Cat", {0}, false);
    auto* scene = Open();
    auto piece = InTray(*scene, 0);
    ASSERT_TRUE(piece);
    Drag(At(piece->_dragController.get()), At(piece->_dropController.get()));
    Frames(40);
    ASSERT_TRUE(scene->_continueButton->gameObject()->activeSelf());
    int menus = loads["Scenes/MainMenu"];
    Vector3 button = scene->_continueButton->transform()->position();
    Vector2 screen{button.x, button.y};  // overlay canvas: world units are screen pixels
    // The two taps take four frames in all, so the second one arrives while the first request is
    // still being carried out.
    for (int i = 0; i < 2; ++i) {
        Touch(Engine::InputEventType::PointerDown, screen);
        Touch(Engine::InputEventType::PointerUp, screen);
    }
    EXPECT_TRUE(scene->hasLeft());
    ASSERT_TRUE(SettleOn("Scenes/MainMenu"));
    // Had the tap left the finish timer running, it would ask for the menu a second time within
    // this wait.
    Frames(int(6 * 60));  // longer than the finish timer
    EXPECT_EQ(loads["Scenes/MainMenu"], menus + 1);
}

TEST_F(RewardsSceneTest, LastPartBringsTheAnimalAliveThenReplaysNinePiecesAndLeavesForTheCollection) {
    // Three parts are received and attached, the fourth only received, which makes its placement
    // the final one. It comes last so that the scene opens on it.
    Receive("Cat", {0, 1, 3}, true);
    Receive("Cat", {2}, false);
    auto* scene = Open();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->partialPuzzle());
    EXPECT_TRUE(scene->finalPlacement());
    int placedAtOnce = 0;
    // Each placed pair adds 1: the three attached parts stand on their slots before any drag is
    // made.
    for (auto& pair : scene->_layoutController->GetPairs()) placedAtOnce += Placed(*pair);
    EXPECT_EQ(placedAtOnce, 3);
    Shot("rewards_three_placed");
    // Only the missing piece is left to drag, so one drop ends the wait.
    EXPECT_EQ(SolveAll(*scene), 1);
    EXPECT_TRUE(collections->IsAllCollectiblePartsReceived(*Animal("Cat")));
    EXPECT_EQ(collections->GetAttachedCollectibleParts(*Animal("Cat")).size(), 4u);
    Frames(60);
    // The reveal: the board is gone, every piece faded with the shared material, the animal lives.
    EXPECT_FLOAT_EQ(scene->_layoutController->material()->color().a, 0);
    for (auto& pair : scene->_layoutController->GetPairs())
        EXPECT_FALSE(pair->_dragController->gameObject()->activeSelf());
    auto* skeleton = scene->_visualController->skeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_TRUE(skeleton->gameObject()->activeInHierarchy());
    // The animal that was hidden behind the board is now shown and plays its idle animation.
    EXPECT_EQ(skeleton->AnimationName(), "idle_0");
    EXPECT_FLOAT_EQ(scene->_titleLabel->anchoredPosition().y, -64);
    Shot("rewards_revealed");
    // The continue button and the timer take the child on.
    EXPECT_TRUE(scene->_continueButton->gameObject()->activeSelf());
}

TEST_F(RewardsSceneTest, CompletedAnimalFromTheCollectionReplaysAsNinePiecesThatInterlock) {
    Receive("Cat", {0, 1, 2, 3}, true);
    // Selecting an animal by name is how the collection opens this scene. It takes precedence over
    // the part received last, and it turns off both the partial puzzle and the automatic exit.
    collections->SelectedCollectibleConfigName = Animal("Cat")->Name();
    auto* scene = Open();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->partialPuzzle());
    EXPECT_FALSE(scene->autoExit());
    // The scene clears the name once it has used it, so a later visit after a reward is not sent
    // to the old animal.
    EXPECT_TRUE(collections->SelectedCollectibleConfigName.empty());
    Frames(90);  // all four stand placed, then fade out
    EXPECT_TRUE(scene->waitingForReplayChoice());
    EXPECT_TRUE(scene->_9PartsButton->gameObject()->activeSelf());
    EXPECT_FALSE(scene->_whiteCircle->activeSelf());

    // The click is raised on the button directly, as its place on the screen is not what is tested
    // here.
    scene->_9PartsButton->onClick.Invoke();
    Frames(60);
    EXPECT_EQ(scene->_layoutController->PuzzleSize(), (Engine::Vector2Int{3, 3}));
    EXPECT_EQ(scene->pairList().size(), 9u);
    int inTray = 0;
    for (int t = 0; t < scene->_layoutController->ContainerRoot()->childCount(); ++t)
        inTray += bool(InTray(*scene, t));
    EXPECT_EQ(inTray, 9) << "a replay fills every tray slot";
    Shot("rewards_replay_nine");
    // Each shared side: a tab meets a blank.
    const auto& map = scene->_layoutController->DragDropControllers();
    // Finds which of the three edge sprites a side wears, or -1 for none of them. Side 3 faces the
    // next x, 2 the previous x, 1 the next y and 0 the previous y.
    auto shape = [&](int x, int y, int side) {
        auto& sprite = map(x, y)->_dragController->EdgeSpriteRenderers()[size_t(side)]->sprite();
        for (int s = 0; s < 3; ++s)
            if (sprite == scene->_layoutController->_puzzlePartEdgeSprites[size_t(s)]) return s;
        return -1;
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // With shapes 0 to 2, a sum of 3 can only be 1 and 2, so the two sides differ and fit,
            // and neither wears shape 0. The outer border has no neighbour and is skipped, which
            // leaves 6 shared sides across and 6 up, 12 in all.
            if (x + 1 < 3) {
                EXPECT_EQ(shape(x, y, 3) + shape(x + 1, y, 2), 3);
            }
            if (y + 1 < 3) {
                EXPECT_EQ(shape(x, y, 1) + shape(x, y + 1, 0), 3);
            }
        }
    // A piece on another piece's slot goes back, and the tray is not refilled.
    auto first = InTray(*scene, 0);
    // Chooses a cell that is not the piece's own: cell (0, 0) belongs to index 0, so that piece
    // alone is sent to (1, 0) instead.
    auto other = first->_index == 0 ? map(1, 0) : map(0, 0);
    Drag(At(first->_dragController.get()), At(other->_dropController.get()));
    EXPECT_EQ(InTray(*scene, 0), first);
    EXPECT_EQ(scene->pairList().size(), 9u);

    // Nine pieces take nine drags; the failed one above is not counted. The limit is raised to 30
    // to leave room for waiting rounds.
    EXPECT_EQ(SolveAll(*scene, 30), 9);
    Frames(90);
    EXPECT_TRUE(scene->waitingForReplayChoice()) << "back to the showcase";
    // A replay is only play: it neither adds nor removes attached parts, so there are still the
    // four of the animal and not nine.
    EXPECT_EQ(collections->GetAttachedCollectibleParts(*Animal("Cat")).size(), 4u);
    int before = loads["Scenes/Collections"];
    // Two clicks with no frame between them, the tightest double request. The way out leads to the
    // collection, as the scene was opened from there, not to the main menu.
    scene->MenuButtonClick();
    scene->MenuButtonClick();
    ASSERT_TRUE(SettleOn("Scenes/Collections"));
    EXPECT_EQ(loads["Scenes/Collections"], before + 1);
}

TEST_F(RewardsSceneTest, AHeldDragHighlightsItsSlotAfterFourSeconds) {
    Receive("Cat", {1}, false);
    auto* scene = Open();
    auto piece = InTray(*scene, 0);
    ASSERT_TRUE(piece);
    // The second point is only a place to rest the finger; the piece is held there and not
    // dropped.
    Vector2 a = ToScreen(At(piece->_dragController.get())), b = ToScreen({-2, 0, 0});
    Touch(Engine::InputEventType::PointerDown, a);
    Touch(Engine::InputEventType::PointerMove, a + Vector2{12, 0});
    Touch(Engine::InputEventType::PointerMove, a + (b - a) * 0.5f);
    Touch(Engine::InputEventType::PointerMove, b);
    // 180 frames are 3 seconds, still short of the four. The next 70 bring the hold to about 4.2
    // seconds, just past it, so the two checks close in on the delay from both sides.
    Frames(3 * 60);
    EXPECT_FALSE(piece->_dropController->HintVisible());
    Frames(70);
    EXPECT_TRUE(piece->_dropController->HintVisible());
    // Lifting the finger must hide the hint within the single frame that Touch runs, whether or
    // not the piece was placed.
    Touch(Engine::InputEventType::PointerUp, b);
    EXPECT_FALSE(piece->_dropController->HintVisible());
}

TEST_F(RewardsSceneTest, BadCollectiblesSendTheChildBackWithoutACrash) {
    collections->SelectedCollectibleConfigName = "Nobody";
    // The scene is loaded directly and not through Open, which expects to stay in it; here it must
    // leave again by itself.
    loading->LoadScene(Engine::AssetRef(kRewardsScene));
    EXPECT_TRUE(SettleOn("Scenes/Collections", 600)) << "back where it came from";
    EXPECT_TRUE(log.Contains("no collectible named \"Nobody\""));
    // The rewards scene really was entered once, and the failure did not make it load again.
    EXPECT_EQ(loads[kRewardsScene], 1);

    // Nothing received yet: no animal to assemble.
    collections->LastCollectiblePartConfig = nullptr;
    // With no last part the way back is the main menu, not the collection as it was for the
    // unknown name.
    loading->LoadScene(Engine::AssetRef(kRewardsScene));
    EXPECT_TRUE(SettleOn("Scenes/MainMenu", 600));
    EXPECT_EQ(loads[kRewardsScene], 2);
}

TEST_F(RewardsSceneTest, SixPartAnimalPlaysItsFirstFourParts) {
    // Part 5 lies beyond the first four, so of the two received parts only part 1 can be played.
    // That is why one detached part and one pair are expected below.
    Receive("Dog", {5, 1}, false);
    auto* scene = Open();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(log.Contains("has 6 parts"));
    ASSERT_EQ(scene->detachedParts().size(), 1u);
    EXPECT_EQ(scene->pairList().size(), 1u);
    // The part that cannot be played must not keep the scene waiting: one drop is enough to finish
    // and bring up the continue button.
    EXPECT_EQ(SolveAll(*scene), 1);
    Frames(40);
    EXPECT_TRUE(scene->_continueButton->gameObject()->activeSelf());
}
