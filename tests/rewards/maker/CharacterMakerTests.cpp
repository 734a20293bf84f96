// The demo characters: each vector source under content/skeletons/src must make exactly the
// committed skeleton, atlas and page, and the result must load and play as the game expects.

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "rewards/maker/CharacterMaker.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Rewards::Maker;

namespace {

const std::filesystem::path Skeletons = std::filesystem::path(PIGMO_SOURCE_DIR) / "content/skeletons";

std::vector<std::filesystem::path> Sources() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(Skeletons / "src"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    // The directory iterator promises no order; sorting makes runs and their failure output
    // repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(CharacterMaker, CommittedCharactersMatchTheirSources) {
    auto sources = Sources();
    // Keeps the loop from passing on an empty or half-filled directory.
    EXPECT_GE(sources.size(), 6u);
    for (const auto& path : sources) {
        SCOPED_TRACE(path.filename().string());
        MadeCharacter made =
            MakeCharacter(nlohmann::json::parse(Engine::Files::ReadAllText(path)), "skeletons");
        const char* hint = "regenerate with tools/skeletonmaker";
        // Parsed values are compared, so whitespace in the committed file does not matter. The
        // ordered type keeps keys as written, so a change in their order does count as a
        // difference.
        EXPECT_EQ(
            nlohmann::ordered_json::parse(Engine::Files::ReadAllText(Skeletons / SkeletonFile(made.name))),
            made.skeleton)
            << hint;
        EXPECT_EQ(nlohmann::ordered_json::parse(Engine::Files::ReadAllText(Skeletons / AtlasFile(made.name))),
                  made.atlas)
            << hint;
        // The page is compared after decoding, so only its pixels have to match, not the
        // compressed bytes of the file.
        Engine::Image page =
            Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(Skeletons / PageFile(made.name)));
        EXPECT_EQ(page.width, made.page.width);
        EXPECT_EQ(page.channels, 4);
        EXPECT_TRUE(page.pixels == made.page.pixels) << hint;
    }
}

class CharacterContentTest : public TestSupport::AppTest {
protected:
    // The skeleton asset types have to be registered before the first Load in a test.
    CharacterContentTest() { Engine::SkeletonJson::RegisterAssetTypes(); }
};

TEST_F(CharacterContentTest, EveryCharacterLoadsWithItsAnimationsAndTapSound) {
    int weighted = 0;
    for (const auto& path : Sources()) {
        // One name does triple duty: the source file's stem, the asset's path under skeletons and
        // the string carried by the tap sound event.
        std::string name = path.stem().string();
        SCOPED_TRACE(name);
        auto asset = Engine::Resources::Load<Engine::SkeletonDataAsset>("skeletons/" + name);
        // Fatal on purpose, since the lines below dereference the asset.
        ASSERT_TRUE(asset);
        auto data = asset->data;
        for (const char* anim : {"idle", "idle_0", "menu", "tap", "stop"})
            EXPECT_NE(data->FindAnimation(anim), nullptr) << anim;
        for (const char* bone : {"body", "head"}) EXPECT_NE(data->FindBone(bone), nullptr) << bone;
        // The kind is checked before the static_cast, which does no check of its own, and empty
        // attachments are skipped.
        for (const auto& [key, att] : data->defaultSkin.attachments())
            if (att->isMesh() && static_cast<const Engine::MeshAttachment&>(*att).IsWeighted()) ++weighted;

        // The tap reaction raises its sound event with the character's sound name.
        Engine::AnimationState state(data);
        Engine::Skeleton skeleton(data);
        std::vector<std::string> sounds;
        state.event.Subscribe(
            [&](Engine::TrackEntry&, const Engine::SkeletonEvent& e) { sounds.push_back(e.stringValue); });
        state.SetAnimation(0, "tap", false);
        // 60 steps of 1/60 s play one second, so the tap animation has to end within that time for
        // IsComplete to hold.
        for (int i = 0; i < 60; ++i) state.Update(1.0f / 60);
        state.Apply(skeleton);
        // Comparing the whole list also catches a sound raised twice or an extra one.
        EXPECT_EQ(sounds, std::vector<std::string>{name});
        EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
    }
    // Counted over all characters together: a single weighted mesh in the set is enough to
    // exercise that kind.
    EXPECT_GE(weighted, 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}
