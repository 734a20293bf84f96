/*
 * Checks how the assets controller follows a reference from request, through loading, to release,
 * with both the promise and the callback form of LoadAsset. The tests start requests, let frames
 * pass so that loads and the release timer can advance, and then read promises, log lines and the
 * asset system's counters. A reference that is already loading or loaded is not handed out again,
 * so a later request completes at once with null. The first release unloads immediately, and
 * releases that follow within the interval share one later unload.
 */
#include "core/app/BuildInfo.h"
#include "shell/assets/AssetsController.h"
#include "shell/loading/ScenesConfig.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using Engine::AssetRef;
using Pigmo::Controllers::Assets::AssetsController;
using Tavo::Core::Asyncs::Promise;

class AssetsControllerTest : public ShellTests::ShellTest {
protected:
    AssetsControllerTest() {
        Tavo::Core::App::BuildInfo::RegisterAssetTypes();
        assets = Engine::GameObject::Create("Assets")->AddComponent<AssetsController>();
    }
    // A running total, so a test compares it with a base read after its loads.
    int Unloads() { return app.assets().unloadUnusedAssetsCalls(); }
    // Counts lines, not occurrences: a line holding the fragment twice still adds 1.
    size_t Lines(const std::string& fragment) {
        size_t n = 0;
        for (auto& l : log.AllLines()) n += l.find(fragment) != std::string::npos;
        return n;
    }

    AssetsController* assets;
    AssetRef build{"app/BuildInfo"};
    AssetRef scenes{"config/ScenesConfig"};
};

TEST_F(AssetsControllerTest, SecondRequestForALoadingOrLoadedReferenceGetsNone) {
    auto first = assets->LoadAsset<Tavo::Core::App::BuildInfo>(build);
    // No frame has passed, so the first request is still in flight; the second neither waits for
    // it nor shares its result.
    auto second = assets->LoadAsset<Tavo::Core::App::BuildInfo>(build);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.GetAwaiter()->GetResult(), nullptr);
    EXPECT_TRUE(assets->IsInFlight(build));
    EXPECT_FALSE(first.IsCompleted());
    Frames(3);
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_NE(first.GetAwaiter()->GetResult(), nullptr);
    EXPECT_TRUE(assets->IsAssetLoaded(build));
    EXPECT_TRUE(log.Contains("[AssetsController] Asset BuildInfo loaded."));

    auto third = assets->LoadAsset<Tavo::Core::App::BuildInfo>(build);
    EXPECT_TRUE(third.IsCompleted());
    EXPECT_EQ(third.GetAwaiter()->GetResult(), nullptr);
    EXPECT_EQ(app.assets().ReferenceCount(build.address()), 1) << "no second load started";
}

TEST_F(AssetsControllerTest, CallbackRunsOnlyForTheRequestThatLoaded) {
    int calls = 0;
    // Adds 1 only if the reference passed in equals one built separately from the same address.
    // The other callbacks add 100, so a total of 1 means this one ran once and they did not run.
    assets->LoadAsset(build, [&](const AssetRef& r) { calls += r == AssetRef("app/BuildInfo"); });
    assets->LoadAsset(build, [&](const AssetRef&) { calls += 100; });
    Frames(3);
    EXPECT_EQ(calls, 1);
    assets->LoadAsset(build, [&](const AssetRef&) { calls += 100; });
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(AssetsControllerTest, WrongTypeFailsThePromiseAndMissingAssetGivesNone) {
    // The address is good but the type is not: the cast error appears when the result is read, not
    // when LoadAsset is called.
    auto wrong = assets->LoadAsset<Pigmo::Configs::Common::ScenesConfig>(build);
    auto missing = assets->LoadAsset<Engine::Asset>(AssetRef("config/NoSuchThing"));
    Frames(3);
    ASSERT_TRUE(wrong.IsCompleted());
    EXPECT_THROW(wrong.GetAwaiter()->GetResult(), Pigmo::Controllers::Assets::InvalidCastError);
    ASSERT_TRUE(missing.IsCompleted());
    EXPECT_EQ(missing.GetAwaiter()->GetResult(), nullptr);
    // A failed load must clear its in-flight mark too, or later requests for the address would be
    // turned away.
    EXPECT_FALSE(assets->IsInFlight(AssetRef("config/NoSuchThing")));
}

TEST_F(AssetsControllerTest, ReleasesUnloadAtOnceThenOnceMoreWhenTheIntervalEnds) {
    for (auto* r : {&build, &scenes}) assets->LoadAsset<Engine::Asset>(*r).Forget();
    AssetRef third("app/BuildInfo#none");  // never loads: its release does nothing
    Frames(3);
    int base = Unloads();
    assets->ReleaseAsset(build);
    EXPECT_EQ(Unloads(), base + 1);
    EXPECT_FALSE(assets->IsAssetLoaded(build));
    assets->ReleaseAsset(build);  // twice: nothing, no line
    assets->ReleaseAsset(third);
    // Falls within the interval that build's release opened, so it writes its line now while its
    // unload waits for the interval to end.
    assets->ReleaseAsset(scenes);
    EXPECT_EQ(Unloads(), base + 1);
    EXPECT_EQ(Lines("released."), 2u);
    Frames(30);  // half the interval
    EXPECT_EQ(Unloads(), base + 1);
    // 30 + 40 = 70 frames, past an interval of 60.
    Frames(40);
    EXPECT_EQ(Unloads(), base + 2);
    Frames(120);
    EXPECT_EQ(Unloads(), base + 2) << "no timer without a release";
}

TEST_F(AssetsControllerTest, QuietWithoutShowLog) {
    assets->_showLog = false;
    assets->LoadAsset<Engine::Asset>(build).Forget();
    Frames(3);
    assets->ReleaseAsset(build);
    EXPECT_EQ(Lines("[AssetsController]"), 0u);
}

}  // namespace
