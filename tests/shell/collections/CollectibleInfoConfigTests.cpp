/*
 * Checks that a collectible's info asset is read from JSON together with the picture, skeleton and
 * sound it refers to, and that absent fields get defaults. Each test writes its files under the
 * info folder of a temporary content directory and then loads them by address through the asset
 * system, so a referenced file has to be written before the asset that names it is loaded.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "services/audio/AudioAssets.h"
#include "shell/collections/CollectibleConfigs.h"
#include "tests/common/TestApp.h"

using Pigmo::Configs::Collectibles::CollectibleInfoConfig;

namespace {
class CollectibleInfoConfigTest : public TestSupport::AppTest {
protected:
    // Both families are registered because the JSON files name collectible and audio classes in
    // their "type" field.
    CollectibleInfoConfigTest() {
        Pigmo::Configs::Collectibles::RegisterCollectibleAssetTypes();
        Tavo::Audio::RegisterAudioAssetTypes();
        Engine::Platform::SetContentPath(content.path());
    }
    // The path is a global setting that outlives the fixture. This body runs before the content
    // member is destroyed, so the path is reset while the folder still exists.
    ~CollectibleInfoConfigTest() override { Engine::Platform::SetContentPath({}); }
    void Write(const std::string& name, const std::string& json) {
        Engine::Files::WriteAllText(content.path() / "info" / (name + ".json"), json);
    }
    // The load must finish within one frame. A late one is recorded as a failure but the result is
    // still returned, so callers assert the pointer before using it.
    std::shared_ptr<CollectibleInfoConfig> Load(const std::string& name) {
        auto handle = app.assets().LoadAssetAsync<CollectibleInfoConfig>(Engine::AssetRef("info/" + name));
        Frames(1);
        EXPECT_TRUE(handle.IsDone()) << name;
        return handle.Result();
    }
    TestSupport::TempDir content;
};
}  // namespace

TEST_F(CollectibleInfoConfigTest, ReadsItsPictureSkeletonAndSoundAndSaysWhichViewItUses) {
    Engine::Files::WriteAllBytes(content.path() / "info" / "FoxPicture.png",
                                 Engine::ImageCodec::EncodePng(Engine::Image(8, 4, 4)));
    Write("Purr", R"({"type": "AudioConfig", "volume": 0.5})");
    Write("Fox", R"({"type": "CollectibleInfoConfig", "description": "A fox", "viewSprite": {"ref": "info/FoxPicture"},
                     "skeletonInfo": {"animationName": "idle"}, "audioConfig": {"ref": "info/Purr"}})");
    Write("Blank", R"({"type": "CollectibleInfoConfig"})");

    auto fox = Load("Fox");
    ASSERT_TRUE(fox);
    EXPECT_EQ(fox->Description(), "A fox");
    // Turns each logged error or warning into a failure with its own text, which tells why a
    // reference did not load.
    for (const auto& line : log.Lines(Engine::LogLevel::Error)) ADD_FAILURE() << line;
    for (const auto& line : log.Lines(Engine::LogLevel::Warning)) ADD_FAILURE() << line;
    ASSERT_TRUE(fox->UsingSprite());
    EXPECT_EQ(fox->ViewSprite()->rect().width, 8);  // the whole picture
    ASSERT_TRUE(fox->UsingSkeleton());
    EXPECT_EQ(fox->SkeletonInfo()->animationName, "idle");
    // An animation name alone is enough for UsingSkeleton to be true; the skeleton data may be
    // null.
    EXPECT_EQ(fox->SkeletonInfo()->skeletonData, nullptr);
    ASSERT_TRUE(fox->AudioConfig());
    EXPECT_FLOAT_EQ(fox->AudioConfig()->volume, 0.5f);

    auto blank = Load("Blank");
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->Description(), "Описание...");
    EXPECT_FALSE(blank->UsingSprite());
    EXPECT_FALSE(blank->UsingSkeleton());
    EXPECT_EQ(blank->AudioConfig(), nullptr);
}
