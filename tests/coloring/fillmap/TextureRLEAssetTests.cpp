/*
 * Tests the path from a stored fill map to its textures: decoding, the outline's alpha, the
 * numbering of regions and the spreading of region ids into the ink. Most maps are drawn as text
 * rows and encoded by the fixtures, then read back through the asset. Expected bytes are bottom
 * row first unless a case says top-down. The RegionLabels tests work below the asset and hold the
 * faster labelling and expansion to the plain reference versions on random maps. Log captures
 * check the reported number of regions.
 */
#include <filesystem>
#include <random>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "coloring/fillmap/RegionLabels.h"
#include "coloring/fillmap/TextureRLEAsset.h"
#include "engine/core/Log.h"
#include "tests/coloring/fillmap/FillMapFixtures.h"

using namespace Pigmo::Minigames::Coloring;
using namespace FillMapFixtures;

namespace {

// In the outline the alpha is the ink's opacity; in the fills it is the region id after expansion.
std::vector<uint8_t> Alphas(const std::vector<Engine::Color32>& colors) {
    std::vector<uint8_t> a;
    for (auto& c : colors) a.push_back(c.a);
    return a;
}

// In the fills, green holds the region id before expansion, with 0 for ink.
std::vector<uint8_t> Greens(const std::vector<Engine::Color32>& colors) {
    std::vector<uint8_t> g;
    for (auto& c : colors) g.push_back(c.g);
    return g;
}

}  // namespace

TEST(TextureRLEAsset, OutlineAlphaIsTheInverseOfTheScaledValue) {
    TextMap map = FromRows({".12#"});
    TextureRLEAsset asset = MakeAsset(map);
    // A 2-bit value v scales to 85 * v, and the alpha is 255 minus that: value 1 gives 255 - 85 =
    // 170.
    EXPECT_EQ(Alphas(asset.Convert(asset.Decompress())), (std::vector<uint8_t>{255, 170, 85, 0}));
    Engine::TexturePtr outline = asset.CreateTexture();
    EXPECT_EQ(outline->name(), "OutlineTexture");
    EXPECT_EQ(AlphaBytes(outline), (std::vector<uint8_t>{255, 170, 85, 0}));
    EXPECT_EQ(TextureRLEAsset::Scale(1, 1), 255);
    EXPECT_EQ(TextureRLEAsset::Scale(3, 1), 255);  // capped
    // Zero bits leave no range to scale to, and the result is defined as 0.
    EXPECT_EQ(TextureRLEAsset::Scale(1, 0), 0);
    EXPECT_EQ(TextureRLEAsset::Scale(100, 8), 100);
}

// A menu button's outline: each pixel the rounded mean over its block (smaller blocks at the
// right and top edges), rows top-down; at full size it is the outline itself.
TEST(TextureRLEAsset, SmallOutlineAveragesBlocksOfTheOutline) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;  // top row first
        int maxSide, width, height;
        std::vector<uint8_t> pixels;  // top row first
    };
    // The block side is the smallest whole number that brings the longer edge within maxSide: a
    // 5x3 map with maxSide 2 takes blocks of 3 and becomes 2x1, a 2x3 map takes blocks of 2, and a
    // 2x2 map with maxSide 8 keeps blocks of 1.
    const Case cases[] = {
        // (255+255+0 + 0+170+255 + 255*3) / 9 and (0+255 + 255+85 + 255+0) / 6
        {"a narrow last block", {"..##.", "#1..2", "....#"}, 2, 2, 1, {189, 142}},
        {"the top block is the short one", {"##", "..", ".."}, 2, 1, 2, {0, 255}},
        {"no larger than the map", {".1", "2#"}, 8, 2, 2, {255, 170, 85, 0}},
    };
    for (const Case& c : cases) {
        TextureRLEAsset asset = MakeAsset(FromRows(c.rows));
        Engine::Image small = asset.CreateSmallOutline(c.maxSide);
        EXPECT_EQ(small.channels, 1) << c.what;
        EXPECT_EQ(small.width, c.width) << c.what;
        EXPECT_EQ(small.height, c.height) << c.what;
        EXPECT_EQ(small.pixels, c.pixels) << c.what;
    }
    EXPECT_THROW((void)MakeAsset(FromRows({"."})).CreateSmallOutline(0), FillMapError);
}

TEST(TextureRLEAsset, RegionsAreFourConnectedAndNumberedFromTheBottomRow) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<uint8_t> idsTopDown;
        int count;
    };
    // Ids count down from 255 in the order regions are first met, scanning the bottom row first.
    // In the last case the bottom row gives 255 and 254, the middle row's right pixel joins 254
    // from above, and the top left pixel starts 253.
    const Case cases[] = {
        {"corner-touching areas are two", {"#.", ".#"}, {254, 0, 0, 255}, 2},
        {"edge pixels join", {"#1#", "#2#"}, {255, 255, 255, 255, 255, 255}, 1},
        {"ink separates", {"#.#"}, {255, 0, 254}, 2},
        {"bottom row first, then left to right",
         {"#..", "..#", "#.#"},
         {253, 0, 0, 0, 0, 254, 255, 0, 254},
         3},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, because the whole list of Info lines is compared below.
        Engine::LogCapture log;
        TextMap map = FromRows(c.rows);
        TextureRLEAsset asset = MakeAsset(map);
        std::vector<Engine::Color32> fills = asset.ConvertFills(asset.Decompress());
        std::vector<uint8_t> topDown;
        // Storage is bottom-up while the expected ids are written as the rows look.
        for (int y = map.height - 1; y >= 0; --y)
            for (int x = 0; x < map.width; ++x) topDown.push_back(fills[size_t(y) * map.width + x].g);
        EXPECT_EQ(topDown, c.idsTopDown) << c.what;
        EXPECT_EQ(
            log.Lines(Engine::LogLevel::Info),
            (std::vector<std::string>{fmt::format("Fill texture number of colors(shapes): {}", c.count)}))
            << c.what;
        for (auto& px : fills) EXPECT_TRUE(px.r == 0 && px.b == 0) << c.what;
    }
}

TEST(TextureRLEAsset, TwoHundredFiftyFiveRegionsUseEveryIdAndMoreWrap) {
    // 255 is the last count with distinct nonzero ids; 257 goes two past it.
    for (int regions : {255, 257}) {
        Engine::LogCapture log;
        std::vector<std::string> rows{std::string()};
        // Paper and ink alternate in a single row, so region i is the one pixel at x = 2 * i.
        for (int i = 0; i < regions; ++i) rows[0] += "#.";
        TextMap map = FromRows(rows);
        TextureRLEAsset asset = MakeAsset(map, "Many");
        std::vector<uint8_t> g = Greens(asset.ConvertFills(asset.Decompress()));
        // The cast gives the wrap: region 254 has id 1, region 255 has 0 and region 256 starts
        // again at 255.
        for (int i = 0; i < regions; ++i) EXPECT_EQ(g[size_t(2 * i)], uint8_t(255 - i));
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), regions > 255 ? 1u : 0u);
        EXPECT_TRUE(log.Contains(fmt::format("Fill texture number of colors(shapes): {}", regions)));
    }
}

TEST(TextureRLEAsset, ExpansionTriesNearerDistancesFirstThenLeftRightBelowAbove) {
    // Each case: a 9x9 map of ink with labelled pixels placed around the centre (4, 4).
    struct Placed {
        // Rows are stored bottom-up, so a negative dy is below the centre.
        int dx, dy;
        uint8_t id;
    };
    struct Case {
        std::vector<Placed> placed;
        uint8_t expected;
    };
    const Case cases[] = {
        {{{-3, 0, 250}, {0, 2, 251}}, 251},                        // distance 2 before 3
        {{{-2, 0, 10}, {2, 0, 11}, {0, -2, 12}, {0, 2, 13}}, 10},  // left wins
        {{{2, 0, 11}, {0, -2, 12}, {0, 2, 13}}, 11},               // then right
        {{{0, -2, 12}, {0, 2, 13}}, 12},                           // then below (y - d)
        {{{0, 2, 13}}, 13},                                        // then above
        {{{1, 1, 14}}, 0},                                         // diagonals never count
    };
    for (const Case& c : cases) {
        TextureRLEAsset asset("Grid");
        // Only the size matters here; the expansion works on the colors it is given and needs no
        // stream.
        asset.Initialize(9, 9, 2, {});
        std::vector<Engine::Color32> colors(81);
        for (const Placed& p : c.placed) colors[size_t(4 + p.dy) * 9 + 4 + p.dx].g = p.id;
        asset.ExpandFillAreas(colors);
        EXPECT_EQ(colors[4 * 9 + 4].a, c.expected);
        // A labelled pixel keeps its own id, however near another label is.
        for (const Placed& p : c.placed) EXPECT_EQ(colors[size_t(4 + p.dy) * 9 + 4 + p.dx].a, p.id);
    }
}

TEST(TextureRLEAsset, InkBandWiderThanThirtyKeepsAlphaZeroInItsMiddle) {
    // The paper lies at x = 0 and x = 34. Reaching 15 pixels from each side covers 1..15 and
    // 19..33, which leaves 16..18 unclaimed. The second row is the same, so looking up or down
    // finds only ink.
    std::string row = "#" + std::string(33, '.') + "#";
    TextMap map = FromRows({row, row});
    TextureRLEAsset asset = MakeAsset(map);
    std::vector<uint8_t> a = Alphas(asset.ConvertFills(asset.Decompress()));
    EXPECT_EQ(a[15], 255);  // 15 from the left paper
    EXPECT_EQ(a[16], 0);
    EXPECT_EQ(a[17], 0);
    EXPECT_EQ(a[18], 0);
    EXPECT_EQ(a[19], 254);  // 15 from the right paper
}

TEST(TextureRLEAsset, NoPaperGivesNoRegions) {
    Engine::LogCapture log;
    TextMap map = FromRows({"....", "...."});
    // Without a labelled pixel the expansion has nothing to spread, so the whole map stays 0, and
    // the count is still logged.
    Engine::TexturePtr colorMap = MakeAsset(map).CreateTextureFills();
    EXPECT_EQ(colorMap->name(), "ColorMapTexture");
    EXPECT_EQ(AlphaBytes(colorMap), std::vector<uint8_t>(8, 0));
    EXPECT_TRUE(log.Contains("Fill texture number of colors(shapes): 0"));
}

TEST(TextureRLEAsset, ColoringTexturesComeFromOneDecoding) {
    TextMap map = FromRows({"#.#", "#.#"});
    // The list holds region indices counted from 0, where index t stands for id 255 - t.
    auto [outline, colorMap, alpha] = MakeAsset(map).CreateColoringTexturesWithAlpha({0});
    EXPECT_EQ(outline->name(), "OutlineTexture");
    EXPECT_EQ(colorMap->name(), "ColorMapTexture");
    EXPECT_EQ(alpha->name(), "AlphaTexture");
    // The ink column is one pixel from both areas, and the left one wins the tie, so it reads 255.
    EXPECT_EQ(AlphaBytes(colorMap), (std::vector<uint8_t>{255, 255, 254, 255, 255, 254}));
    // t = 0 clears id 255, the first region.
    EXPECT_EQ(AlphaBytes(alpha), (std::vector<uint8_t>{0, 0, 255, 0, 0, 255}));
    // The pair must agree byte for byte with the first two textures of the triple above.
    auto [outline2, colorMap2] = MakeAsset(map).CreateColoringTextures();
    EXPECT_EQ(AlphaBytes(outline2), AlphaBytes(outline));
    EXPECT_EQ(AlphaBytes(colorMap2), AlphaBytes(colorMap));
    EXPECT_EQ(outline->width(), 3);
    EXPECT_EQ(outline->height(), 2);
}

TEST(RegionLabels, RunLabellingMatchesTheQueueFillOnRandomMaps) {
    std::mt19937 rng(12);
    struct Size {
        int w, h;
    };
    // Widths on both sides of the 16-byte scan blocks.
    for (Size s : {Size{1, 1}, Size{1, 40}, Size{40, 1}, Size{15, 9}, Size{16, 9}, Size{17, 9}, Size{33, 20},
                   Size{37, 23}, Size{64, 64}, Size{200, 150}}) {
        // The density is the percentage of paper. Low values give many tiny regions, high ones a
        // few large regions with holes.
        for (int density : {10, 45, 55, 90}) {
            const size_t n = size_t(s.w) * s.h;
            std::vector<uint8_t> r(n), g1(n), g2(n), a1(n), a2(n);
            for (auto& v : r) v = std::uniform_int_distribution<int>(0, 99)(rng) < density ? 255 : 0;
            // The larger maps hold far more than 255 regions, so both versions must also number
            // and wrap in the same order.
            int c1 = LabelRegionsQueueFill(r.data(), s.w, s.h, g1.data());
            int c2 = LabelRegionsRuns(r.data(), s.w, s.h, g2.data());
            ASSERT_EQ(c1, c2) << s.w << "x" << s.h << " density " << density;
            ASSERT_EQ(g1, g2) << s.w << "x" << s.h << " density " << density;
            // Both expansions start from the same labels, so a difference here comes from the
            // expansion alone.
            ExpandRegions(g1.data(), s.w, s.h, a1.data());
            ExpandRegionsSweeps(g1.data(), s.w, s.h, a2.data());
            ASSERT_EQ(a1, a2) << s.w << "x" << s.h << " density " << density;
        }
    }
}

TEST(RegionLabels, SparseLabelsExpandLikeTheReference) {
    // Few labelled pixels far apart exercise the 15-pixel limit in every direction.
    std::mt19937 rng(3);
    const int w = 120, h = 90;
    std::vector<uint8_t> g(size_t(w) * h), a1(g.size()), a2(g.size());
    // Two draws may hit the same pixel, in which case the later id stays.
    for (int i = 0; i < 60; ++i)
        g[std::uniform_int_distribution<size_t>(0, g.size() - 1)(rng)] = uint8_t(1 + i);
    ExpandRegions(g.data(), w, h, a1.data());
    ExpandRegionsSweeps(g.data(), w, h, a2.data());
    EXPECT_EQ(a1, a2);
}

TEST(TextureRLEAsset, JsonRoundTripKeepsFieldsAndName) {
    // The map uses all four values, so each 2-bit code passes through the file.
    TextMap map = FromRows({"#..#", "#12#"});
    TextureRLEAsset asset = MakeAsset(map, "Fish");
    auto dir = std::filesystem::temp_directory_path() / "pigmo_fillmap_json";
    std::filesystem::create_directories(dir);
    asset.Save(dir / "Fish.json");
    TextureRLEAsset loaded = TextureRLEAsset::Load(dir / "Fish.json");
    // The loaded asset must stand on its own, as the checks below run with the file already gone.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(loaded.name(), "Fish");
    EXPECT_EQ(loaded.Width(), 4);
    EXPECT_EQ(loaded.Height(), 2);
    EXPECT_EQ(loaded.BPP(), 2);
    EXPECT_EQ(loaded.Data(), asset.Data());
    EXPECT_EQ(loaded.Decompress(), map.values);
}
