// The level-load fast paths against the straightforward forms they replace: the block-store
// decoder against the clamped memset loop, and the textures written straight from the values
// against the Color32 conversions, on the demo pictures, the benchmark stress map and random maps.

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "coloring/fillmap/RLECompression.h"
#include "coloring/fillmap/RegionLabels.h"
#include "coloring/fillmap/TextureRLEAsset.h"
#include "coloring/maker/FillMapMaker.h"
#include "coloring/maker/LineArt.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "tests/coloring/fillmap/FillMapFixtures.h"

using namespace Pigmo::Minigames::Coloring;
namespace RLE = Tavo::Game::Coloring::Core::RLECompression;

namespace {

const std::filesystem::path Source = PIGMO_SOURCE_DIR;

// Loads whatever fill maps are in the content folder, in no fixed order, and adds the stress
// drawing rendered at 1024. A new picture in that folder is tested without any change here.
std::vector<TextureRLEAsset> Pictures() {
    std::vector<TextureRLEAsset> out;
    for (const auto& e : std::filesystem::directory_iterator(Source / "content/coloring/fillmaps"))
        out.push_back(TextureRLEAsset::Load(e.path()));
    auto stress = nlohmann::json::parse(Engine::Files::ReadAllText(Source / "bench/data/StressLineArt.json"));
    out.push_back(MakeFillMap(RenderLineArt(stress, 1024), "Stress"));
    return out;
}

// Keeps only the alpha of each color, because the textures under test are compared by their alpha
// bytes.
std::vector<uint8_t> Alphas(const std::vector<Engine::Color32>& colors) {
    std::vector<uint8_t> a(colors.size());
    for (size_t i = 0; i < colors.size(); ++i) a[i] = colors[i].a;
    return a;
}

// Fast decode of `count` pixels, the slack filled with a marker first.
std::vector<uint8_t> Fast(std::span<const uint8_t> stream, size_t count) {
    // The fast decoder may write beyond the requested pixels, so its buffer must be DecodeSlack
    // bytes longer than the picture. The extra bytes are cut off before comparing, as their
    // content does not matter.
    std::vector<uint8_t> out(count + RLE::DecodeSlack, 0xAB);
    RLE::DecodeRLE64Fast(stream, out.data(), count);
    out.resize(count);
    return out;
}

}  // namespace

TEST(FillMapFastPaths, TexturesAndDecodingMatchTheStraightforwardForms) {
    Engine::LogCapture quiet;
    for (const TextureRLEAsset& asset : Pictures()) {
        SCOPED_TRACE(asset.name());
        std::vector<uint8_t> values = asset.Decompress();
        ASSERT_EQ(Fast(asset.Data(), values.size()), values);
        auto [outline, colorMap] = asset.CreateColoringTextures();
        EXPECT_EQ(FillMapFixtures::AlphaBytes(outline), Alphas(asset.Convert(values)));
        EXPECT_EQ(FillMapFixtures::AlphaBytes(colorMap), Alphas(asset.ConvertFills(values)));
        // The single-texture calls must give the same bytes as the pair made in one go.
        EXPECT_EQ(FillMapFixtures::AlphaBytes(asset.CreateTexture()), FillMapFixtures::AlphaBytes(outline));
        EXPECT_EQ(FillMapFixtures::AlphaBytes(asset.CreateTextureFills()),
                  FillMapFixtures::AlphaBytes(colorMap));
        // The level's expansion against the plain per-pixel search.
        std::vector<uint8_t> g(values.size()), plain(values.size());
        // Labels the regions first, with 0 left for ink, then lets the reference search give the
        // ink pixels a region. The result must equal the fill texture, which was built by another
        // route.
        LabelRegionsRuns(values.data(), asset.Width(), asset.Height(), g.data());
        ExpandRegionsReference(g.data(), asset.Width(), asset.Height(), plain.data());
        EXPECT_EQ(FillMapFixtures::AlphaBytes(colorMap), plain);
    }
}

TEST(FillMapFastPaths, RandomStreamsDecodeAlikeIncludingRunsPastTheEnd) {
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        int runs = std::uniform_int_distribution<int>(1, 400)(rng);
        // The first four bytes hold the run count and are filled in once the runs are written.
        // After them comes one byte a run, with the length minus one in its low six bits: 0x45 has
        // 5 there, so it stands for six pixels, and the longest run is 64.
        std::vector<uint8_t> stream(4);
        size_t total = 0;
        for (int i = 0; i < runs; ++i) {
            uint8_t b = uint8_t(std::uniform_int_distribution<int>(0, 255)(rng));
            stream.push_back(b);
            total += (b & 63) + 1;
        }
        std::memcpy(stream.data(), &runs, 4);
        // Every pixel, or a picture that ends inside a run, leaving runs unread.
        size_t count = round % 2 ? total : std::uniform_int_distribution<size_t>(1, total)(rng);
        std::vector<uint8_t> expected(count);
        RLE::DecodeRLE64(stream, expected.data(), count);
        ASSERT_EQ(Fast(stream, count), expected) << "round " << round;
    }
}

TEST(FillMapFastPaths, BadStreamsAreRefusedBeforeAnyWrite) {
    std::vector<uint8_t> good = FillMapFixtures::EncodeRLE64(std::vector<uint8_t>(500, 3));
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        size_t count;
        const char* message;
    };
    // Drops the last run while the header still counts it, so the header promises more than the
    // stream holds.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> negative = good;
    // Sets the sign bit of the run count, whose highest byte comes last in the little-endian
    // header.
    negative[3] = 0x80;
    const Case cases[] = {
        {"no header", {1, 2}, 10, "no run count"},
        {"negative count", negative, 500, "negative run count"},
        {"ends early", truncated, 500, "stream ends after"},
        {"too few pixels", good, 501, "decoded 500 pixels, expected 501"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> out(c.count + RLE::DecodeSlack, 0xAB);
        try {
            RLE::DecodeRLE64Fast(c.stream, out.data(), c.count);
            ADD_FAILURE() << "no error";
        } catch (const FillMapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The whole buffer, slack included, must still hold the marker: the stream has to be
        // checked completely before the first pixel is written, or a caller could be left with
        // half a picture.
        EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xAB));
    }
}

TEST(FillMapFastPaths, TheRunExpansionMatchesThePlainSearchOnRandomLabels) {
    std::mt19937 rng(9);
    struct Size {
        int w, h;
    };
    // The sizes include a single pixel, a single column and a single row, where some neighbors do
    // not exist.
    for (Size s : {Size{1, 1}, Size{1, 50}, Size{50, 1}, Size{17, 31}, Size{64, 40}, Size{130, 90}}) {
        // Percentage of ink pixels. At 97 few labels are left to spread and a tiny map may have
        // none, in which case both forms must still agree.
        for (int ink : {5, 40, 80, 97}) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " ink " << ink);
            std::vector<uint8_t> g(size_t(s.w) * s.h), a1(g.size()), a2(g.size());
            for (auto& v : g)
                v = std::uniform_int_distribution<int>(0, 99)(rng) < ink
                        ? 0
                        : uint8_t(std::uniform_int_distribution<int>(1, 255)(rng));
            ExpandRegionsReference(g.data(), s.w, s.h, a1.data());
            ExpandRegions(g.data(), s.w, s.h, a2.data());
            ASSERT_EQ(a1, a2);
        }
    }
}

TEST(FillMapFastPaths, TheOutlineMatchesTheTableAtEveryDepth) {
    std::mt19937 rng(2);
    std::vector<uint8_t> values(37 * 11);
    for (auto& v : values) v = uint8_t(std::uniform_int_distribution<int>(0, 3)(rng));
    // The values stay between 0 and 3 at each depth. At depth 1 the values 2 and 3 do not fit in
    // one bit, and the texture must still treat them just as the conversion does.
    for (int bpp = 1; bpp <= 8; ++bpp) {
        SCOPED_TRACE(bpp);
        TextureRLEAsset asset("Depth");
        asset.Initialize(37, 11, bpp, FillMapFixtures::EncodeRLE64(values));
        EXPECT_EQ(FillMapFixtures::AlphaBytes(asset.CreateTexture()), Alphas(asset.Convert(values)));
    }
}
