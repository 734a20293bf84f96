// The demo pictures: each line-art source under content/coloring/lineart renders, goes through
// the fill-map maker and must match the committed asset under content/coloring/fillmaps, decode
// back to the same values, and label identically with the run labelling and the queue fill.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "coloring/fillmap/RegionLabels.h"
#include "coloring/maker/FillMapMaker.h"
#include "coloring/maker/LineArt.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

using namespace Pigmo::Minigames::Coloring;

namespace {

const std::filesystem::path Content = std::filesystem::path(PIGMO_SOURCE_DIR) / "content/coloring";

std::vector<std::string> PictureNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Content / "lineart"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(DemoPictures, AtLeastSixPicturesWithCommittedFillMaps) {
    std::vector<std::string> names = PictureNames();
    EXPECT_GE(names.size(), 6u);
    for (const std::string& name : names) EXPECT_TRUE(std::filesystem::exists(Content / "fillmaps" / (name + ".json"))) << name;
}

TEST(DemoPictures, MakerOutputRoundTripsAndMatchesTheCommittedAsset) {
    for (const std::string& name : PictureNames()) {
        SCOPED_TRACE(name);
        auto source = nlohmann::json::parse(Engine::Files::ReadAllText(Content / "lineart" / (name + ".json")));
        Engine::Image art = RenderLineArt(source, 2048);
        std::vector<uint8_t> values = LineArtToFillValues(art);
        TextureRLEAsset made = MakeFillMap(art, name);
        EXPECT_EQ(made.Decompress(), values);
        TextureRLEAsset committed = TextureRLEAsset::Load(Content / "fillmaps" / (name + ".json"));
        EXPECT_EQ(committed.name(), name);
        EXPECT_EQ(committed.Width(), 2048);
        EXPECT_EQ(committed.Height(), 2048);
        EXPECT_EQ(committed.BPP(), 2);
        EXPECT_EQ(committed.Data(), made.Data()) << "regenerate with tools lineart and fillmapmaker";
    }
}

TEST(DemoPictures, RunLabellingEqualsTheQueueFill) {
    for (const std::string& name : PictureNames()) {
        SCOPED_TRACE(name);
        TextureRLEAsset asset = TextureRLEAsset::Load(Content / "fillmaps" / (name + ".json"));
        std::vector<uint8_t> values = asset.Decompress();
        const int w = asset.Width(), h = asset.Height();
        std::vector<uint8_t> r(values.size()), g1(values.size()), g2(values.size()), a1(values.size()), a2(values.size());
        for (size_t i = 0; i < values.size(); ++i) r[i] = TextureRLEAsset::Scale(values[i], asset.BPP());
        int count = LabelRegionsQueueFill(r.data(), w, h, g1.data());
        EXPECT_EQ(LabelRegionsRuns(r.data(), w, h, g2.data()), count);
        EXPECT_TRUE(g1 == g2);
        EXPECT_GE(count, 6);
        EXPECT_LE(count, 255);
        ExpandRegions(g1.data(), w, h, a1.data());
        ExpandRegionsSweeps(g1.data(), w, h, a2.data());
        EXPECT_TRUE(a1 == a2);
    }
}

TEST(FillMapMaker, DarkIsInkTransparentIsPaperAndRowsFlip) {
    Engine::Image art(3, 2, 4);
    const uint8_t top[] = {0, 0, 0, 255, 128, 128, 128, 255, 0, 0, 0, 0};
    const uint8_t bottom[] = {255, 255, 255, 255, 200, 200, 200, 255, 60, 60, 60, 255};
    std::copy(std::begin(top), std::end(top), art.row(0));
    std::copy(std::begin(bottom), std::end(bottom), art.row(1));
    EXPECT_EQ(LineArtToFillValues(art), (std::vector<uint8_t>{3, 2, 1, 0, 2, 3}));
    EXPECT_THROW(LineArtToFillValues(Engine::Image()), std::invalid_argument);
    EXPECT_THROW(RenderLineArt(nlohmann::json::parse(R"({"shapes": [{"star": [1]}]})"), 64), std::invalid_argument);
    EXPECT_THROW(RenderLineArt(nlohmann::json::parse(R"({"shapes": [{"circle": [1, 2]}]})"), 64), std::invalid_argument);
}
