// The paint tools' pictures and swatch lists: what the kit makes from content/coloring/tools/src
// must match the committed files; a malformed source names its fault; and the free coloring tool
// set loads from content with its pictures, swatches and sounds.

#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "coloring/fillmap/ColoringAssetTypes.h"
#include "coloring/maker/PaintKit.h"
#include "coloring/tools/PaintToolSet.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "services/audio/AudioAssets.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Minigames::Coloring;

namespace {

// Tools is built from Content at startup, so it must stay declared after it. The base comes from
// PIGMO_SOURCE_DIR, not from the working directory.
const std::filesystem::path Content = std::filesystem::path(PIGMO_SOURCE_DIR) / "content";
const std::filesystem::path Tools = Content / "coloring/tools";

nlohmann::json Source() {
    return nlohmann::json::parse(Engine::Files::ReadAllText(Tools / "src/PaintKit.json"));
}

}  // namespace

TEST(PaintKit, CommittedPicturesAndListsMatchTheirSource) {
    auto kit = PaintKit::Make(Source(), "coloring/tools");
    // Without this floor an empty kit would pass, as the loop below would compare nothing.
    ASSERT_GE(kit.images.size(), 9u);
    for (const auto& made : kit.images) {
        SCOPED_TRACE(made.name);
        // The PNG is decoded first, so only the picture counts: another compression of the same
        // pixels still matches.
        auto committed =
            Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(Tools / (made.name + ".png")));
        EXPECT_EQ(committed.width, made.image.width);
        EXPECT_EQ(committed.channels, made.image.channels);
        EXPECT_TRUE(committed.pixels == made.image.pixels) << "regenerate with tools/paintkit";
    }
    for (const auto& [file, asset] : kit.assets) {
        SCOPED_TRACE(file);
        // Parsing both sides to JSON keeps differences in whitespace from failing the comparison.
        EXPECT_EQ(nlohmann::ordered_json::parse(Engine::Files::ReadAllText(Tools / file)), asset)
            << "regenerate with tools/paintkit";
    }
}

TEST(PaintKit, TheBrushIsAnAlphaStampFromASolidMiddleToClearCorners) {
    auto kit = PaintKit::Make(Source(), "coloring/tools");
    auto brush = std::find_if(kit.images.begin(), kit.images.end(),
                              [](const auto& m) { return m.name == "SoftBrush"; });
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE(brush, kit.images.end());
    const auto& im = brush->image;
    EXPECT_EQ(im.channels, 1);
    // With one channel a byte's index in the row is its x, so no stride is needed here or for the
    // middle pixel.
    EXPECT_EQ(im.row(0)[0], 0);
    EXPECT_EQ(im.row(im.height / 2)[im.width / 2], 255);
}

TEST(PaintKit, MalformedSourcesNameTheirFault) {
    // Each source is valid JSON with one fault, paired with a fragment its message must contain.
    // For example, 300 is over a byte's 255, and a cell of 24 leaves 16 over in a size of 64.
    struct Case {
        const char* source;
        const char* says;
    } cases[] = {
        {R"({})", "textures"},
        {R"({"textures": [{"name": "A", "kind": "blob"}]})", "unknown kind"},
        {R"({"textures": [{"name": "../A", "kind": "solid", "colors": [[1, 2, 3]]}]})", "name"},
        {R"({"textures": [{"name": "A", "kind": "solid", "colors": [[1, 2, 300]]}]})", "byte"},
        {R"({"textures": [{"name": "A", "kind": "checks", "size": 64, "cell": 24, "colors": [[0,0,0], [1,1,1]]}]})",
         "does not divide"},
        {R"({"textures": [{"name": "A", "kind": "dots", "colors": [[0,0,0]]}]})", "needs 2 colors"},
        {R"({"textures": [], "collections": [{"name": "P", "textures": ["Nope"]}]})", "no texture 'Nope'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        try {
            PaintKit::Make(nlohmann::json::parse(c.source), "coloring/tools");
            // Reached only when Make did not throw. The failure is non-fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // Only std::invalid_argument is caught. A JSON parse error is another type, so a typo
            // in a case fails the test and does not count as a rejection.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

class PaintToolSetTest : public TestSupport::AppTest {
protected:
    // The asset types and the content path are in place before the test body calls LoadToolSet.
    PaintToolSetTest() {
        RegisterColoringAssetTypes();
        Tavo::Audio::RegisterAudioAssetTypes();
        Engine::Platform::SetContentPath(Content);
    }
    // The content path is static state that outlives the fixture, so it is reset for whatever test
    // runs next.
    ~PaintToolSetTest() override { Engine::Platform::SetContentPath({}); }
};

TEST_F(PaintToolSetTest, FreeColoringToolsLoadWithTheirPicturesSwatchesAndSounds) {
    auto tools = LoadToolSet(kFreeColoringTools);
    // Fatal, because the loop and the checks after it index tools 0 to 4 directly.
    ASSERT_EQ(tools.size(), 5u);
    const char* names[] = {"Brush", "Glitter", "Pattern", "Fill", "Eraser"};
    for (size_t i = 0; i < tools.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(tools[i].name, names[i]);
        ASSERT_TRUE(tools[i]._brushSprite);
        EXPECT_TRUE(tools[i]._soundAudioConfig) << "every tool sounds";
    }
    EXPECT_EQ(tools[0]._brushSprite->texture()->format(), Engine::TextureFormat::Alpha8);
    EXPECT_EQ(tools[0].colorCollection->Colors().size(), 12u);
    // This compares the pointers: both tools must share one collection, and a second list with
    // equal colors would fail.
    EXPECT_EQ(tools[3].colorCollection, tools[0].colorCollection) << "the fill offers the brush's colors";
    EXPECT_EQ(tools[1].patternCollection->Textures().size(), 3u);
    EXPECT_EQ(tools[2].patternCollection->Textures().size(), 4u);
    for (const auto& t : tools[2].patternCollection->Textures()) EXPECT_TRUE(t);
    EXPECT_TRUE(tools[3]._once && tools[3]._tile);
    EXPECT_TRUE(tools[4]._erase);
    // Compared as bytes because a fraction such as 237/255 has no exact float value.
    EXPECT_EQ(Engine::Color32::FromColor(tools[0].Color()), Engine::Color32(237, 66, 66, 255))
        << "colours read back to their bytes";
    // An error logged while loading fails the test even if every field above looks right.
    for (const auto& line : log.Lines(Engine::LogLevel::Error)) ADD_FAILURE() << line;
}
