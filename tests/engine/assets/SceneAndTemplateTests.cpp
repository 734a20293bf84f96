/*
 * Checks loading of scenes and templates that are built by registered functions. The fixture
 * registers two scenes and a button template whose objects carry a Probe, and the probes write
 * their injection and waking to a shared trace. The tests compare that trace with load progress,
 * the open scenes and the number of template builds to tell what was really built and when. The
 * last test needs no app and covers empty handles.
 */
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "tests/engine/assets/AssetFixture.h"

using namespace Engine;
using namespace AssetTests;

namespace {

struct Service {
    std::string label = "service";
};

// Records its lifecycle so tests see what was injected and woken.
class Probe : public Component {
public:
    // The builders set this after AddComponent returns, so a hook running inside that call would
    // find null and record nothing.
    TestSupport::Trace* trace = nullptr;
    void Inject(DiContainer& c) override {
        // Writing the resolved label shows that the container could already supply the bound
        // service when Inject ran.
        if (trace) (*trace)("inject:" + gameObject()->name() + ":" + c.Resolve<Service>().label);
    }
    void Awake() override {
        if (trace) (*trace)("awake:" + gameObject()->name());
    }
};

class SceneAndTemplateTest : public AssetTest {
protected:
    SceneAndTemplateTest() {
        app.container().Bind(&service);
        for (const char* name : {"Test/SceneA", "Test/SceneB"}) {
            std::string n = name;
            // The name is captured by value because the scene is built long after this loop's
            // string is gone.
            SceneRegistry::Register(n, [this, n](Scene&) {
                GameObject::Create(n + "/Root")->AddComponent<Probe>()->trace = &trace;
            });
        }
        TemplateRegistry::Register("Test/Button", [this](Transform* parent) {
            GameObject* root = GameObject::Create("Button", parent);
            root->AddComponent<Probe>()->trace = &trace;
            GameObject::Create("Label", root->transform())->AddComponent<Probe>()->trace = &trace;
            ++builds;
            return root;
        });
    }
    // The registered functions capture this fixture, so they must leave the static registries
    // before it is destroyed.
    ~SceneAndTemplateTest() override {
        SceneRegistry::Unregister("Test/SceneA");
        SceneRegistry::Unregister("Test/SceneB");
        TemplateRegistry::Unregister("Test/Button");
    }

    Service service;
    // Counts runs of the template's function, for the preview as well as for instances.
    int builds = 0;
};

TEST_F(SceneAndTemplateTest, SceneLoadReportsProgressOverTwoFrames) {
    // Opens a scene for the load to replace, then clears its probe's entries so the trace shows
    // only SceneB.
    app.LoadScene("Test/SceneA");
    trace.Clear();
    auto handle = assets().LoadSceneAsync(AssetRef("Test/SceneB"));
    std::vector<float> seen{handle.PercentComplete()};
    // The cap of ten readings keeps a load that never finishes from hanging the test; the
    // assertion after the loop then fails.
    while (!handle.IsDone() && seen.size() < 10) {
        Frames(1);
        // The finished state is not recorded, so the last value seen must still be below 1.
        if (!handle.IsDone()) seen.push_back(handle.PercentComplete());
    }
    ASSERT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    // Two frames of rising progress before the scene replaced the old one.
    ASSERT_GE(seen.size(), 2u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_LT(seen.back(), 1.0f);
    EXPECT_EQ(app.activeScene().name(), "Test/SceneB");
    EXPECT_EQ(app.openScenes().size(), 2u);  // the new scene and the persistent one
    EXPECT_EQ(trace.Joined(), "inject:Test/SceneB/Root:service,awake:Test/SceneB/Root");
}

TEST_F(SceneAndTemplateTest, NewerSceneLoadSupersedesAndMissingSceneFails) {
    auto first = assets().LoadSceneAsync(AssetRef("Test/SceneA"));
    Frames(1);
    auto second = assets().LoadSceneAsync(AssetRef("Test/SceneB"));
    // The older load fails as soon as the newer one is requested, with no frame run in between.
    EXPECT_TRUE(first.IsDone());
    EXPECT_EQ(first.Status(), AsyncOperationStatus::Failed);
    Frames(3);
    EXPECT_EQ(second.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(trace.Joined(), "inject:Test/SceneB/Root:service,awake:Test/SceneB/Root");  // A never built

    auto missing = assets().LoadSceneAsync(AssetRef("Test/Nowhere"));
    Frames(1);
    EXPECT_TRUE(missing.IsDone());
    EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(log.Contains("[Assets] Test/Nowhere: no scene is registered under this address"));
    // A failed load leaves the current scene in place.
    EXPECT_EQ(app.activeScene().name(), "Test/SceneB");
}

TEST_F(SceneAndTemplateTest, SceneWithoutActivationOnLoadWaitsToBeAllowed) {
    auto handle = assets().LoadSceneAsync(AssetRef("Test/SceneA"), false);
    // Five frames are more than a normal load needs, yet progress holds at 0.9 and the empty trace
    // shows the scene has not been built. Once allowed, it finishes in the next frame.
    Frames(5);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_FLOAT_EQ(handle.PercentComplete(), 0.9f);
    EXPECT_TRUE(trace.calls.empty());
    handle.AllowActivation();
    Frames(1);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(app.activeScene().name(), "Test/SceneA");
}

TEST_F(SceneAndTemplateTest, TemplateIsReadWithoutInstantiationAndInstantiatedTwice) {
    auto templ = LoadNow<TemplateAsset>("Test/Button");
    ASSERT_TRUE(templ);
    EXPECT_EQ(templ->name(), "Button");

    GameObject* preview = templ->Preview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(templ->Preview(), preview);  // built once
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(preview->activeSelf());
    ASSERT_EQ(preview->transform()->childCount(), 1);
    EXPECT_EQ(preview->transform()->GetChild(0)->gameObject()->name(), "Label");
    EXPECT_TRUE(trace.calls.empty());                       // nothing injected or woken
    EXPECT_EQ(app.FindObjectOfType<Probe>(true), nullptr);  // not in any open scene
    // Running frames shows that injection and waking are not merely delayed for the preview.
    Frames(2);
    EXPECT_TRUE(trace.calls.empty());

    GameObject* parent = GameObject::Create("Parent");
    GameObject* a = templ->Instantiate(parent->transform());
    GameObject* b = templ->Instantiate(parent->transform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // One build for the preview and one for each of the two instances.
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(parent->transform()->childCount(), 2);
    EXPECT_TRUE(a->activeInHierarchy());
    // Within an instance the whole hierarchy is injected before anything wakes, parent before
    // child, so Awake can rely on injected services. The second instance starts after the first
    // has finished.
    EXPECT_EQ(trace.Joined(),
              "inject:Button:service,inject:Label:service,awake:Button,awake:Label,"
              "inject:Button:service,inject:Label:service,awake:Button,awake:Label");
    // Two instances with two probes each; the preview's two are not found.
    EXPECT_EQ(app.FindObjectsOfType<Probe>().size(), 4u);

    // Unloading the template takes its preview with it; instances stay.
    Ref<GameObject> previewRef(preview);
    // This pointer is an owner too: the cache could drop the template, but the object and its
    // preview would live on while it is held.
    templ.reset();
    ASSERT_TRUE(assets().Release(AssetRef("Test/Button")));
    assets().UnloadUnusedAssets();
    EXPECT_FALSE(previewRef);
    EXPECT_EQ(app.FindObjectsOfType<Probe>().size(), 4u);
}

}  // namespace

TEST(SceneLoadHandle, EmptyHandleReadsAsAFailedLoadWithoutCrashing) {
    Engine::SceneLoadHandle handle;
    Engine::AssetHandle<Engine::Asset> asset;
    EXPECT_FALSE(handle.valid());
    // An empty handle counts as done, so a loop that waits for IsDone ends instead of running
    // forever.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Failed);
    EXPECT_EQ(handle.address(), "");
    EXPECT_EQ(handle.error(), "");
    EXPECT_EQ(asset.address(), "");
}
