/*
 * Checks how version numbers become text, how platform values convert in both directions, and how
 * build information is read from configuration assets. The first two tests work on plain values
 * without an application. The asset test registers the type, requests an asset by address and runs
 * one frame before taking the result.
 */
#include <gtest/gtest.h>

#include "core/app/BuildInfo.h"
#include "core/app/TavoPlatform.h"
#include "engine/assets/AssetSystem.h"
#include "engine/platform/Platform.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Core::App;

TEST(BuildInfo, VersionTexts) {
    BuildInfo info;
    EXPECT_EQ(info.GetVersionName(), "1.0");
    EXPECT_EQ(info.GetFullVersionName(), "1.0.0");
    EXPECT_EQ(info.buildType, BuildType::Release);
    info.major = 2;
    info.minor = 3;
    info.internalBuildIndex = 45;
    EXPECT_EQ(info.GetVersionName(), "2.3");
    EXPECT_EQ(info.GetFullVersionName(), "2.3.45");
    // Only bucket 0 gives the short name; a negative or positive bucket gives the full one.
    EXPECT_EQ(info.GetBucketVersionName(0), "2.3");
    EXPECT_EQ(info.GetBucketVersionName(-1), "2.3.45");
    EXPECT_EQ(info.GetBucketVersionName(7), "2.3.45");
    info.internalBuildIndex = 1234567;  // no digit grouping
    EXPECT_EQ(info.GetFullVersionName(), "2.3.1234567");

    AutoBuilder::AppVersion version;
    version.major = 4;
    version.minor = 1;
    // Major and minor come from the version and the build index from the second argument,
    // replacing 2.3.1234567 completely.
    info.Init(version, 17);
    EXPECT_EQ(info.GetFullVersionName(), "4.1.17");
    EXPECT_EQ(version.GetVersionName(), "4.1");
    EXPECT_STREQ(BuildInfo::BuildInfoPath, "Assets/Resources/BuildInfo.asset");
}

TEST(TavoPlatform, ConversionsBothWays) {
    // None and the cast value 9 share the fallback 7, which converts back to None, so the 9 does
    // not survive a round trip.
    struct Case {
        TavoPlatform platform;
        int runtime;
    } cases[] = {{TavoPlatform::Android, 11},
                 {TavoPlatform::iOS, 8},
                 {TavoPlatform::WebGL, 17},
                 {TavoPlatform::None, 7},
                 {TavoPlatform(9), 7}};
    for (auto c : cases) EXPECT_EQ(TavoPlatformExtension::ToRuntimePlatform(c.platform), c.runtime);
    EXPECT_EQ(TavoPlatformExtension::ToTavoPlatform(8), TavoPlatform::iOS);
    EXPECT_EQ(TavoPlatformExtension::ToTavoPlatform(11), TavoPlatform::Android);
    EXPECT_EQ(TavoPlatformExtension::ToTavoPlatform(17), TavoPlatform::WebGL);
    EXPECT_EQ(TavoPlatformExtension::ToTavoPlatform(7), TavoPlatform::None);
    EXPECT_EQ(TavoPlatformExtension::ToTavoPlatform(13), TavoPlatform::None);
    EXPECT_EQ(TavoPlatformExtension::GetCurrentPlatform(), TavoPlatform::Android);
}

namespace {
class BuildInfoAssetTest : public TestSupport::AppTest {
protected:
    // The type must be registered before a load can build a BuildInfo from an asset.
    BuildInfoAssetTest() { BuildInfo::RegisterAssetTypes(); }
    std::shared_ptr<BuildInfo> Load(const std::string& address) {
        auto handle = app.assets().LoadAssetAsync<BuildInfo>(Engine::AssetRef(address));
        Frames(1);
        // This check only reports the address and goes on, so callers must test the returned
        // pointer before using it.
        EXPECT_TRUE(handle.IsDone()) << address;
        return handle.Result();
    }
};
}  // namespace

TEST_F(BuildInfoAssetTest, ReadFromConfigurationAssets) {
    auto shipped = Load("app/BuildInfo");
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->GetFullVersionName(), "1.0.0");
    EXPECT_EQ(shipped->configurationName, Configurations::Default);
    EXPECT_FALSE(shipped->isDebug());

    Engine::Platform::SetContentPath(std::filesystem::path(PIGMO_TEST_DATA_DIR) / "core" / "data" / "assets");
    auto debug = Load("App/DebugBuild");
    auto partial = Load("App/Partial");
    // The path is reset before the assertion, because a failed ASSERT leaves the test at once and
    // would keep the redirected path for later tests.
    Engine::Platform::SetContentPath({});
    ASSERT_TRUE(debug && partial);
    EXPECT_EQ(debug->GetFullVersionName(), "2.3.45");
    EXPECT_EQ(debug->configurationName, "Apk");
    EXPECT_TRUE(debug->isDebug());
    // Missing members keep their defaults; an unknown build type is kept and is not Debug.
    EXPECT_EQ(partial->GetFullVersionName(), "1.7.0");
    EXPECT_EQ(int(partial->buildType), 9);
    EXPECT_FALSE(partial->isDebug());
}
