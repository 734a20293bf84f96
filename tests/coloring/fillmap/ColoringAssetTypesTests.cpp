/*
 * Writes asset files into a temporary content folder and loads them through the asset system by
 * address, the way the game does. Each test checks either the finished object, such as textures,
 * colors or settings, or the failed status together with the log line that says which asset broke.
 * The asset types have to be registered and the content path set before the first load, which the
 * fixture does.
 */
#include <gtest/gtest.h>

#include "coloring/fillmap/ColoringAssetTypes.h"
#include "coloring/sdf/TavoSdfCreationConfig.h"
#include "coloring/tools/ToolOptions.h"
#include "engine/assets/AssetSystem.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "tests/coloring/fillmap/FillMapFixtures.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Minigames::Coloring;
using namespace FillMapFixtures;

namespace {

class ColoringAssetsTest : public TestSupport::AppTest {
protected:
    ColoringAssetsTest() {
        RegisterColoringAssetTypes();
        Engine::Platform::SetContentPath(content.path());
    }
    // The content path is cleared here, before the temporary folder member is destroyed, so later
    // tests are not left with a path to a folder that is gone.
    ~ColoringAssetsTest() override { Engine::Platform::SetContentPath({}); }

    void Write(const std::string& path, const std::string& text) {
        Engine::Files::WriteAllText(content.path() / path, text);
    }
    // Expects the load to finish within one frame, whether it worked or not. A failed load still
    // returns its handle, so callers must look at the status or test the result before using it.
    template <class T>
    Engine::AssetHandle<T> Load(const std::string& address) {
        auto handle = app.assets().LoadAssetAsync<T>(Engine::AssetRef(address));
        Frames(1);
        EXPECT_TRUE(handle.IsDone()) << address;
        return handle;
    }

    TestSupport::TempDir content;
};

}  // namespace

TEST_F(ColoringAssetsTest, FillMapLoadedByAddressGivesAlphaTexturesBottomRowFirst) {
    // Bottom row: ink, then one paper pixel on the right (the first region, 255). Top row: paper
    // on the left (254).
    MakeAsset(FromRows({"##..", "...#"}), "ignored").Save(content.path() / "coloring/fillmaps/Kite.json");
    // The address leaves out the .json extension, and the asset takes its name from the last part.
    auto handle = Load<TextureRLEAsset>("coloring/fillmaps/Kite");
    auto asset = handle.Result();
    ASSERT_TRUE(asset) << handle.error();
    EXPECT_EQ(asset->name(), "Kite");  // the address, not what the tool called it

    auto [outline, colorMap] = asset->CreateColoringTextures();
    for (const auto& t : {outline, colorMap}) {
        EXPECT_EQ(t->format(), Engine::TextureFormat::Alpha8);
        EXPECT_EQ(t->filterMode(), Engine::FilterMode::Point);
        EXPECT_EQ(t->width(), 4);
        EXPECT_EQ(t->height(), 2);
    }
    EXPECT_EQ(outline->GetPixel32(3, 0).a, 0);    // paper is clear
    EXPECT_EQ(outline->GetPixel32(0, 0).a, 255);  // ink is opaque
    EXPECT_EQ(outline->GetPixel32(0, 1).a, 0);
    EXPECT_EQ(colorMap->GetPixel32(3, 0).a, 255);
    EXPECT_EQ(colorMap->GetPixel32(0, 1).a, 254);
    EXPECT_EQ(colorMap->GetPixel32(0, 0).a, 254);  // ink takes the region above it
    EXPECT_EQ(colorMap->GetPixel32(2, 0).a, 255);  // and here the one to its right
    EXPECT_TRUE(log.Contains("Fill texture number of colors(shapes): 2"));
}

TEST_F(ColoringAssetsTest, BrokenFillMapFailsItsLoadWithTheAssetNamed) {
    Write("coloring/fillmaps/Torn.json",
          R"({"type": "TextureRLEAsset", "_width": 4, "_height": 2, "_bpp": 2, "_data": "%%"})");
    auto handle = Load<TextureRLEAsset>("coloring/fillmaps/Torn");
    EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Failed);
    // The line gives the address, the asset's name and the field, enough to find the broken file
    // from the log alone.
    EXPECT_TRUE(log.Contains("[Assets] coloring/fillmaps/Torn: [FillMap] Torn: field _data"));
}

TEST_F(ColoringAssetsTest, CollectionsReadColorsAndTextureReferences) {
    Engine::Image dots(2, 1, 4);
    // A red opaque pixel, then a blue one with alpha 128. The half alpha shows that transparency
    // survives the trip through PNG.
    dots.pixels.assign({255, 0, 0, 255, 0, 0, 255, 128});
    Engine::Files::WriteAllBytes(content.path() / "coloring/patterns/Dots.png",
                                 Engine::ImageCodec::EncodePng(dots));
    Write(
        "coloring/Crayons.json",
        R"({"type": "ColorCollection", "_colors": [{"r": 1, "g": 0, "b": 0, "a": 1}, {"r": 0, "g": 0.5, "b": 1, "a": 1}]})");
    Write(
        "coloring/Patterns.json",
        R"({"type": "TextureCollection", "_textures": [{"ref": "coloring/patterns/Dots"}, {"ref": "coloring/patterns/Gone"}]})");

    ToolOptions tool;
    tool.colorCollection = Load<ColorCollection>("coloring/Crayons").Result();
    tool.patternCollection = Load<TextureCollection>("coloring/Patterns").Result();
    ASSERT_TRUE(tool.colorCollection && tool.patternCollection);
    tool._colorIndex = 1;
    EXPECT_EQ(tool.Color(), Engine::Color(0, 0.5f, 1, 1));
    // The missing texture does not fail the collection. Its slot stays, empty, so the indices of
    // the other patterns do not shift.
    ASSERT_EQ(tool.patternCollection->Textures().size(), 2u);
    ASSERT_TRUE(tool.Pattern());
    EXPECT_EQ(tool.Pattern()->GetPixel32(1, 0), Engine::Color32(0, 0, 255, 128));
    tool._patternIndex = 1;  // the reference that failed: no pattern
    EXPECT_EQ(tool.Pattern(), nullptr);
    EXPECT_TRUE(log.Contains("coloring/patterns/Gone"));
}

TEST_F(ColoringAssetsTest, SdfSettingsLoadByAddressAndBadStepsFailTheLoad) {
    using Tavo::Fx::Sprites::SdfPipeline::TavoSdfCreationConfig;
    Write("sdf/Settings.json",
          R"({"type": "TavoSdfCreationConfig", "_insideDistance": 8, "_postFix": "Field.png",
                                   "_preProcessors": [{"type": "TavoSdfSolidAlpha", "_alphaCutoff": 0.25}]})");
    Write("sdf/Wrong.json", R"({"type": "TavoSdfCreationConfig", "_preProcessors": [{"type": "Nope"}]})");
    auto config = Load<TavoSdfCreationConfig>("sdf/Settings").Result();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->_insideDistance, 8);
    // The file does not mention this field, so it keeps its default of 32.
    EXPECT_EQ(config->_outsideDistance, 32);
    EXPECT_EQ(config->postFix(), "Field.png");
    EXPECT_EQ(config->_preProcessors.size(), 1u);

    // One unknown step fails the whole config; it is not skipped, since the remaining steps would
    // quietly produce a different result.
    EXPECT_EQ(Load<TavoSdfCreationConfig>("sdf/Wrong").Status(), Engine::AsyncOperationStatus::Failed);
    EXPECT_TRUE(
        log.Contains("[Assets] sdf/Wrong: TavoSdfCreationConfig: unknown pre-processor type \"Nope\""));
}
