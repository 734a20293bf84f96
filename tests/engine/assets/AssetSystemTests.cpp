#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/image/ImageCodec.h"
#include "engine/routines/Routine.h"
#include "tests/engine/assets/AssetFixture.h"

using namespace Engine;
using namespace AssetTests;

namespace {

using AssetSystemTest = AssetTest;

class Waiter : public Component {
public:
    AssetHandle<TestInfoConfig> handle;
    int resumedAtFrame = -1;
    Routine Wait() {
        co_yield std::shared_ptr<AsyncOperation>(handle);
        resumedAtFrame = int(App::Current().time().frameCount);
    }
};

TEST_F(AssetSystemTest, LoadsCompleteAfterTheConfiguredNumberOfFrames) {
    assets().SetLoadLatencyFrames(3);
    auto* waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
    waiter->handle = assets().LoadAssetAsync<TestInfoConfig>(AssetRef("assets/Config/Info"));
    waiter->StartCoroutine(waiter->Wait());
    Frames(2);
    EXPECT_FALSE(waiter->handle.IsDone());
    EXPECT_EQ(waiter->handle.PercentComplete(), 0.0f);
    Frames(1);
    EXPECT_TRUE(waiter->handle.IsDone());
    EXPECT_EQ(waiter->resumedAtFrame, 3);  // the routine resumes in the frame the load completes
}

TEST_F(AssetSystemTest, ReferenceCountsReleaseAndUnloadUnused) {
    AssetRef block("assets/Config/Block");
    auto first = assets().LoadAssetAsync<TestBlockConfig>(block);
    auto second = assets().LoadAssetAsync<TestBlockConfig>(block);
    Frames(1);
    ASSERT_TRUE(first.Result());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(assets().ReferenceCount(block.address()), 2);

    EXPECT_TRUE(assets().Release(block));
    EXPECT_EQ(assets().UnloadUnusedAssets(), 0u);  // one holder left
    EXPECT_TRUE(block.asset());

    // What the block holds directly stays while the block does, even when its own loads are released.
    AssetRef info("assets/Config/Info");
    auto infoHandle = assets().LoadAssetAsync<TestInfoConfig>(info);
    Frames(1);
    EXPECT_EQ(assets().ReferenceCount(info.address()), 2);
    EXPECT_TRUE(assets().Release(info));
    assets().UnloadUnusedAssets();
    EXPECT_TRUE(info.asset());

    std::shared_ptr<TestBlockConfig> keeper = first.Result();
    EXPECT_TRUE(assets().Release(block));
    EXPECT_FALSE(assets().Release(block));  // nothing left to release
    EXPECT_EQ(assets().ReferenceCount(block.address()), 0);
    // The block, its two parts and the info it held go; the unrelated cache entries too.
    EXPECT_EQ(assets().UnloadUnusedAssets(), 4u);
    EXPECT_FALSE(block.asset());
    EXPECT_FALSE(info.asset());
    EXPECT_EQ(assets().loadedCount(), 0u);
    EXPECT_EQ(assets().unloadUnusedAssetsCalls(), 3);
    // A holder that kept its pointer past the release still reads valid data.
    EXPECT_TRUE(keeper->infoConfig->returnToMainMenu);
    // Loading again makes a fresh instance.
    auto again = LoadNow<TestBlockConfig>(block.address());
    EXPECT_NE(again, keeper);
}

TEST_F(AssetSystemTest, ReleaseBeforeCompletionStillAnswersTheLoad) {
    AssetRef other("assets/Config/Other");
    auto handle = assets().LoadAssetAsync<TestInfoConfig>(other);
    EXPECT_TRUE(assets().Release(other));
    assets().UnloadUnusedAssets();
    Frames(1);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(assets().ReferenceCount(other.address()), 0);
    EXPECT_FALSE(assets().Release(other));
    EXPECT_EQ(assets().UnloadUnusedAssets(), 1u);
    EXPECT_TRUE(handle.Result());  // the handle's holder keeps its asset
}

TEST_F(AssetSystemTest, BadInputFailsTheHandleWithALoggedError) {
    struct Case {
        const char* address;
        const char* reason;
    };
    const Case cases[] = {
        {"assets/Config/Missing", "no asset at this address"},
        {"bad/broken", "malformed JSON"},
        {"bad/no-type", "the document has no \"type\""},
        {"bad/unknown-type", "unknown configuration type 'NoSuchConfig'"},
        {"assets/Config/Block#Cat_Part9", "no sub-asset named 'Cat_Part9'"},
        {"bad/truncated", "PNG decode"},
        {"bad/bad-crc", "PNG decode"},
        {"bad/huge-dimensions", "exceeds the limit"},
        {"bad/too-tall", "pixels a side"},
        {"bad/not-an-image.png", "not a PNG or JPEG"},
        // Addresses never leave the content folder.
        {"../data/assets/Config/Info", "not a relative path under content/"},
        {"assets/../assets/Config/Info", "not a relative path under content/"},
        {"/etc/passwd", "not a relative path under content/"},
        {"assets//Config/Info", "not a relative path under content/"},
        {"", "empty address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        log.Clear();
        auto handle = assets().LoadAssetAsync<Asset>(AssetRef(c.address));
        Frames(1);
        ASSERT_TRUE(handle.IsDone());
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        EXPECT_FALSE(handle.Result());
        auto errors = log.Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(std::string("[Assets] ") + c.address + ": ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_EQ(assets().ReferenceCount(c.address), 0);  // a failed load holds nothing
    }
    // The right asset of the wrong type fails too, and names the expected type.
    log.Clear();
    auto wrong = assets().LoadAssetAsync<TextureAsset>(AssetRef("assets/Config/Info"));
    Frames(1);
    EXPECT_EQ(wrong.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(log.Contains("[Assets] assets/Config/Info: is not a Engine::TextureAsset"));
    EXPECT_EQ(assets().ReferenceCount("assets/Config/Info"), 0);
}

// A load's file is read while the load waits its frames: the loads due together share one
// reading of a document, and a file written after that is read afresh by a later load.
TEST_F(AssetSystemTest, TheFileIsReadWhileTheLoadWaitsAndAfreshForALaterLoad) {
    auto dir = std::filesystem::temp_directory_path() / ("pigmo_asset_read_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "docs");
    Platform::SetContentPath(dir);
    auto write = [&](bool value) {
        std::ofstream(dir / "docs" / "Menu.json", std::ios::trunc)
            << R"({"type": "TestInfoConfig", "returnToMainMenu": )" << (value ? "true" : "false")
            << R"(, "subAssets": [{"name": "Inner", "type": "TestInfoConfig", "returnToMainMenu": true}]})";
    };
    write(false);
    assets().SetLoadLatencyFrames(2);
    auto whole = assets().LoadAssetAsync<TestInfoConfig>(AssetRef("docs/Menu"));
    auto inner = assets().LoadAssetAsync<TestInfoConfig>(AssetRef("docs/Menu#Inner"));
    Frames(2);
    ASSERT_TRUE(whole.Result() && inner.Result());
    EXPECT_FALSE(whole.Result()->returnToMainMenu);
    EXPECT_TRUE(inner.Result()->returnToMainMenu);

    assets().Release(AssetRef("docs/Menu"));
    assets().Release(AssetRef("docs/Menu#Inner"));
    whole = {};
    inner = {};
    assets().UnloadUnusedAssets();
    write(true);
    auto again = assets().LoadAssetAsync<TestInfoConfig>(AssetRef("docs/Menu"));
    Frames(2);
    ASSERT_TRUE(again.Result());
    EXPECT_TRUE(again.Result()->returnToMainMenu);

    // A file gone before its load completes fails it as a missing one does.
    assets().Release(AssetRef("docs/Menu"));
    again = {};
    assets().UnloadUnusedAssets();
    log.Clear();
    auto gone = assets().LoadAssetAsync<TestInfoConfig>(AssetRef("docs/Menu"));
    std::filesystem::remove(dir / "docs" / "Menu.json");
    Frames(2);
    EXPECT_EQ(gone.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(log.Contains("[Assets] docs/Menu: no asset at this address"));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(AssetSystemTest, MediaKindsAndRegisteredReaders) {
    auto texture = LoadNow<TextureAsset>("assets/Pictures/Dot");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->name(), "Dot");
    ASSERT_TRUE(texture->texture);
    EXPECT_EQ(texture->texture->name(), "Dot");
    EXPECT_EQ(texture->texture->width(), 2);
    EXPECT_EQ(texture->texture->format(), TextureFormat::RGBA32);
    // The file's top row is the texture's upper row (y = 1 in the bottom-up store).
    EXPECT_EQ(texture->texture->GetPixel32(0, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(texture->texture->GetPixel32(1, 1), Color32(0, 255, 0, 128));
    EXPECT_EQ(texture->texture->GetPixel32(0, 0), Color32(0, 0, 255, 255));
    // The extension may be written out; it is the same file under another address.
    EXPECT_EQ(LoadNow<TextureAsset>("assets/Pictures/Dot.png")->texture->ToImage().pixels,
              texture->texture->ToImage().pixels);

    auto page = LoadNow<TextAsset>("assets/Texts/Page");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->text, "<html><body>$container</body></html>\n");

    // Kinds read elsewhere (sound, skeletons) plug in by extension.
    struct Beep : Asset {
        size_t bytes = 0;
    };
    AssetSystem::RegisterFileKind(".HTML", [](const AssetFile& file) {
        auto beep = std::make_shared<Beep>();
        beep->bytes = file.bytes.size();
        return beep;
    });
    auto beep = LoadNow<Beep>("assets/Texts/Page.html");
    AssetSystem::UnregisterFileKind(".html");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->bytes, page->text.size());
    EXPECT_EQ(beep->name(), "Page");
}

}  // namespace
