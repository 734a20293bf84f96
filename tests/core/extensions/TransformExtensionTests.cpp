/*
 * Checks the helpers for scene objects, transforms, 2D bodies, maps, integer bounds and asset
 * paths. The scene tests build small hierarchies through the fixture, with marker components whose
 * ids show which object a lookup returned. Child order and active state decide many of the
 * results, so the order of creation in a test matters. The map, bounds and path tests need no
 * running app.
 */
#include <map>

#include <gtest/gtest.h>

#include "core/extensions/AssetsHelper.h"
#include "core/extensions/BoundsIntExtension.h"
#include "core/extensions/ContainerExtensions.h"
#include "core/extensions/SceneObjectLookup.h"
#include "core/extensions/TransformExtension.h"
#include "core/utilities/Utilities.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core;
using Engine::GameObject;
using Engine::Transform;

namespace {
// The id identifies the owner of a found component, so results can be compared as plain numbers.
struct Marker : Engine::Component {
    int id = 0;
};

class TransformExtensionTest : public TestSupport::AppTest {
protected:
    // Without a parent the object becomes a root. Siblings keep the order of the calls, which the
    // search and listing tests depend on.
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
};
}  // namespace

TEST_F(TransformExtensionTest, FindDeepChildIsBreadthFirstAndTestsTheParentFirst) {
    // root -> a -> x -> target (depth 3)
    //        a -> target        (depth 2, queued before b's)
    //        b -> target        (depth 2)
    auto* root = Make("root");
    auto* a = Make("a", root);
    auto* b = Make("b", root);
    auto* deep = Make("target", Make("x", a));
    auto* shallowA = Make("target", a);
    auto* shallowB = Make("target", b);
    (void)deep;
    (void)shallowB;
    EXPECT_EQ(TransformExtension::FindDeepChild(root->transform(), "root"), root->transform());
    // Depth 2 wins over depth 3; among depth-2 matches, a's child comes first in queue order.
    EXPECT_EQ(TransformExtension::FindDeepChild(root->transform(), "target"), shallowA->transform());
    // Names are compared with case, so "Target" matches nothing.
    EXPECT_EQ(TransformExtension::FindDeepChild(root->transform(), "Target"), nullptr);
    // The object x lies under a, outside the subtree of b where this search starts.
    EXPECT_EQ(TransformExtension::FindDeepChild(b->transform(), "x"), nullptr);
}

TEST_F(TransformExtensionTest, GetChildsEmptiesTheListFirst) {
    auto* root = Make("root");
    // Starting with an entry shows that the list is cleared even when the parent has no children.
    std::vector<Transform*> list{root->transform()};
    TransformExtension::GetChilds(root->transform(), list);
    EXPECT_TRUE(list.empty());
    auto* c1 = Make("c1", root);
    auto* c2 = Make("c2", root);
    TransformExtension::GetChilds(root->transform(), list);
    EXPECT_EQ(list, (std::vector<Transform*>{c1->transform(), c2->transform()}));
}

TEST_F(TransformExtensionTest, ChildComponentsAreOnlyThoseOfDirectChildren) {
    auto* root = Make("root");
    // The ids 0, 2 and 4 belong to the root itself, a grandchild and an inactive child; none of
    // them may appear in the result.
    root->AddComponent<Marker>()->id = 0;
    auto* c1 = Make("c1", root);
    c1->AddComponent<Marker>()->id = 1;
    Make("g", c1)->AddComponent<Marker>()->id = 2;
    auto* c2 = Make("c2", root);
    c2->AddComponent<Marker>()->id = 3;
    auto* c3 = Make("c3", root);
    c3->AddComponent<Marker>()->id = 4;
    c3->SetActive(false);
    std::vector<int> ids;
    for (auto* m : TransformExtension::GetChildComponents<Marker>(root->transform())) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
}

TEST_F(TransformExtensionTest, PositionShortcutsKeepTheOtherCoordinates) {
    auto* parent = Make("p");
    // The offset parent makes world and local coordinates differ, so a setter that mixed them up
    // would fail here.
    parent->transform()->set_position({10, 0, 0});
    auto* t = Make("t", parent)->transform();
    t->set_position({1, 2, 3});
    TransformExtension::SetX(t, 5);
    EXPECT_EQ(t->position(), Engine::Vector3(5, 2, 3));
    TransformExtension::SetXY(t, 6, 7);
    EXPECT_EQ(t->position(), Engine::Vector3(6, 7, 3));
    TransformExtension::SetLocalZ(t, 9);
    // World x is 6 and the parent stands at 10, so local x is 6 - 10 = -4. Only z was written by
    // the local setter.
    EXPECT_EQ(t->localPosition(), Engine::Vector3(-4, 7, 9));
    t->set_localScale({2, 2, 2});
    TransformExtension::LocalIdentity(t);
    EXPECT_EQ(t->localPosition(), Engine::Vector3());
    EXPECT_EQ(t->localScale(), Engine::Vector3::one());
    EXPECT_EQ(VectorExtension::WithXY(Engine::Vector3(1, 2, 3), 8, 9), Engine::Vector3(8, 9, 3));
}

TEST_F(TransformExtensionTest, BodyShortcutsReplaceOneCoordinateAndPositionGetterReadsTheBody) {
    auto* go = Make("ball");
    go->transform()->set_position({1, 2, 3});
    auto* body = go->AddComponent<Engine::Rigidbody2D>();
    RigidbodyExtension::SetX(*body, 5);
    EXPECT_EQ(body->position(), Engine::Vector2(5, 2));
    RigidbodyExtension::SetY(*body, -1);
    // Changes made on the body reach the transform, and z keeps its 3 because a 2D body has no z
    // to write.
    EXPECT_EQ(go->transform()->position(), Engine::Vector3(5, -1, 3));

    Tavo::CoreUtils::Sources::Core::PositionGetterRigidbody getter(body);
    // The getter reads the 2D body, so z is 0 here and not the transform's 3.
    EXPECT_EQ(getter.position(), Engine::Vector3(5, -1, 0));
    // One frame of 0.02 seconds at speed 10 moves the body by 0.2, from 5 to 5.2.
    body->set_velocity({10, 0});
    app.RunFrame(0.02f);
    EXPECT_NEAR(getter.position().x, 5.2f, 1e-4f);  // follows the body as it moves
    Engine::DestroyImmediate(go);
    // Once the body is destroyed, the getter answers with the zero vector.
    EXPECT_EQ(getter.position(), Engine::Vector3());
}

TEST_F(TransformExtensionTest, DestroyAllChildrenAtTheEndOfTheFrame) {
    auto* root = Make("root");
    // A Ref turns false when its object is destroyed, so both children can still be tested after
    // the frame that removes them.
    Engine::Ref<GameObject> c1 = Make("c1", root), c2 = Make("c2", root);
    TransformExtension::DestroyAllChildren(root->transform());
    // Destruction is deferred: both children are still alive right after the call.
    EXPECT_TRUE(c1 && c2);
    Frames(1);
    EXPECT_FALSE(c1 || c2);
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(TransformExtensionTest, LookupsSearchActiveObjectsInOrder) {
    auto* a = Make("a");
    auto* tagged1 = Make("t1", a);
    tagged1->set_tag("Player");
    auto* tagged2 = Make("t2", a);
    tagged2->set_tag("Player");
    tagged2->AddComponent<Marker>()->id = 2;
    // This object has both the tag and a Marker, so only its inactive state keeps it out of the
    // results below.
    auto* hidden = Make("h");
    hidden->set_tag("Player");
    hidden->AddComponent<Marker>()->id = 9;
    hidden->SetActive(false);
    // The first tagged object has no Marker; the second does.
    ASSERT_NE(SceneObjectLookup::ByTag<Marker>("Player"), nullptr);
    EXPECT_EQ(SceneObjectLookup::ByTag<Marker>("Player")->id, 2);
    EXPECT_EQ(SceneObjectLookup::ByTag<Marker>("Nobody"), nullptr);
    EXPECT_EQ(SceneObjectLookup::ByType<Marker>().size(), 1u);

    Make("b")->AddComponent<Marker>()->id = 5;
    // The null entry stands for earlier content; it must stay at index 0 with the finds placed
    // behind it.
    std::vector<Marker*> found{nullptr};
    SceneObjectLookup::FindComponents(app.activeScene(), found);
    ASSERT_EQ(found.size(), 3u);  // appended after what was there
    EXPECT_EQ(found[1]->id, 2);
    EXPECT_EQ(found[2]->id, 5);
    // Of the two active markers, 2 precedes 5 in scene order and is therefore the one returned.
    EXPECT_EQ(SceneObjectLookup::FindComponent<Marker>(app.activeScene())->id, 2);
}

TEST_F(TransformExtensionTest, GetOrAddComponentAddsOnlyWhenMissing) {
    auto* g = Make("g");
    Marker* m = SceneObjectExtension::GetOrAddComponent<Marker>(g);
    // Asking through the transform finds the component that the call on the object has just added,
    // so the count stays at one.
    EXPECT_EQ(ComponentExtension::GetOrAddComponent<Marker>(g->transform()), m);
    EXPECT_EQ(g->GetComponents<Marker>().size(), 1u);
}

TEST(DictionaryExtension, GetOrAddStoresTheNewValue) {
    std::map<std::string, std::shared_ptr<std::vector<int>>> map;
    auto first = DictionaryExtension::GetOrAdd(map, "k");
    ASSERT_TRUE(first);
    // Getting the same pointer again proves that the new vector was put into the map and not
    // merely returned.
    EXPECT_EQ(DictionaryExtension::GetOrAdd(map, "k"), first);

    std::map<int, std::string> names;
    DictionaryExtension::AddIfNot(names, 1, "one");
    DictionaryExtension::AddIfNot(names, 1, "uno");
    EXPECT_EQ(names[1], "one");
    // Counts factory runs: the second lookup of key 2 must return the stored "two" without calling
    // its factory.
    int made = 0;
    EXPECT_EQ(DictionaryExtension::GetOrAdd(names, 2,
                                            [&] {
                                                ++made;
                                                return std::string("two");
                                            }),
              "two");
    EXPECT_EQ(DictionaryExtension::GetOrAdd(names, 2,
                                            [&] {
                                                ++made;
                                                return std::string("zwei");
                                            }),
              "two");
    EXPECT_EQ(made, 1);
    // In this form the last argument is handed to the factory, so a lambda without captures can
    // build "33" from 33.
    EXPECT_EQ(DictionaryExtension::GetOrAdd(
                  names, 3, [](int& n) { return std::to_string(n); }, 33),
              "33");
    EXPECT_EQ(DictionaryExtension::GetOrDefault(names, 4), "");
    EXPECT_EQ(DictionaryExtension::GetOrDefault(names, 4, "none"), "none");
    // Keys 1, 2 and 3 are present; the two GetOrDefault calls for key 4 inserted nothing.
    EXPECT_EQ(names.size(), 3u);
}

TEST(BoundsIntExtension, ExpandMovesOnlyTheEndsThePointPassed) {
    Engine::BoundsInt box({0, 0, 0}, {4, 4, 1});
    // The box spans 0 to 4 in x and y. The point's x of -2 passes the lower end and its y of 6 the
    // upper one, so just those two ends move, and the upper end lands on 6 itself.
    auto grown = BoundsIntExtension::Expand(box, {-2, 6, 0});
    EXPECT_EQ(grown.min(), Engine::Vector3Int(-2, 0, 0));
    EXPECT_EQ(grown.max(), Engine::Vector3Int(4, 6, 1));
    EXPECT_EQ(BoundsIntExtension::Expand(box, {1, 1, 0}), box);
}

TEST(AssetsHelper, PathsUnderTheDataFolderBecomeAssetPaths) {
    std::string data = Engine::Platform::ContentPath().generic_string();
    EXPECT_EQ(AssetsHelper::AbsolutePathToAssetPath(data + "/Sounds/a.wav"), "Assets/Sounds/a.wav");
    std::string back = data;
    // The same path with backslashes must give the same result, always written with forward
    // slashes.
    std::replace(back.begin(), back.end(), '/', '\\');
    EXPECT_EQ(AssetsHelper::AbsolutePathToAssetPath(back + "\\Sounds\\a.wav"), "Assets/Sounds/a.wav");
    // A path outside the data folder comes back unchanged.
    EXPECT_EQ(AssetsHelper::AbsolutePathToAssetPath("/elsewhere/a.wav"), "/elsewhere/a.wav");
    EXPECT_EQ(AssetsHelper::CombinePaths({data, "x", "y.png"}), "Assets/x/y.png");
}
