// Every file in data/bad/ is a broken fill map; each must fail with FillMapError naming the asset
// and the fault, before any image is made (ASan checks that nothing is read out of bounds).

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "coloring/fillmap/TextureRLEAsset.h"

using namespace Pigmo::Minigames::Coloring;

// The folder and the table are checked against each other, so neither can gain an entry without
// the other.
TEST(TextureRLEAsset, BadFilesFailWithANamedError) {
    const std::map<std::string, std::string> expected = {
        {"stream_ends_early", "stream ends after 2 of 3 runs"},
        {"short_count", "decoded 8 pixels, expected 16"},
        {"width_zero", "size 0x4 is outside"},
        {"height_negative", "size 4x-4 is outside"},
        {"bpp_zero", "bpp 0 is outside 1..8"},
        {"bpp_nine", "bpp 9 is outside 1..8"},
        {"size_product_overflows", "size 65536x65536 is outside"},
        {"size_over_limit", "size 8192x8193 is outside"},
        {"count_negative", "negative run count -1"},
        {"no_count", "has no run count"},
        {"data_not_base64", "field _data: base64"},
        {"bpp_missing", "field _bpp is missing"},
        {"not_json", "is not valid JSON"},
    };
    const std::filesystem::path dir = std::filesystem::path(PIGMO_TEST_DATA_DIR) / "coloring/data/bad";
    size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::string stem = entry.path().stem().string();
        auto it = expected.find(stem);
        // A file without an entry ends the test here, which also keeps it->second below from
        // reading past the map.
        ASSERT_NE(it, expected.end()) << "no expectation for " << stem;
        ++seen;
        try {
            // Load and the decoding share one try block, so a fault may surface in either. Another
            // exception type is not caught and fails the test.
            TextureRLEAsset asset = TextureRLEAsset::Load(entry.path());
            auto textures = asset.CreateColoringTextures();
            ADD_FAILURE() << stem << " decoded to a " << textures.first->width() << "x"
                          << textures.first->height() << " image";
        } catch (const FillMapError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("[FillMap] " + stem + ": "), std::string::npos) << message;
            EXPECT_NE(message.find(it->second), std::string::npos) << message;
        }
    }
    // Each stem seen has an entry and occurs once, so equal counts mean that no entry lacks its
    // file.
    EXPECT_EQ(seen, expected.size());
}

TEST(TextureRLEAsset, ValueArraysShorterThanThePictureAreRefused) {
    TextureRLEAsset asset("Short");
    asset.Initialize(4, 4, 2, {});
    // One value short of the 16 that a 4x4 picture needs. The stream can stay empty because these
    // calls take their pixels as arguments.
    std::vector<uint8_t> values(15, 3);
    EXPECT_THROW(asset.Convert(values), FillMapError);
    EXPECT_THROW(asset.ConvertFills(values), FillMapError);
    std::vector<Engine::Color32> colors(15);
    EXPECT_THROW(asset.ExpandFillAreas(colors), FillMapError);
    // Extra values past width * height are ignored.
    EXPECT_EQ(asset.Convert(std::vector<uint8_t>(20, 3)).size(), 16u);
}

TEST(TextureRLEAsset, RunsPastThePictureAreIgnored) {
    TextureRLEAsset asset("Long");
    // After the four-byte count, each byte holds the value in its top two bits and the length
    // minus one in the low six: 0xC1 is two 3s, 0x01 two 0s. These fill the 2x2 picture, so the 64
    // pixels of 0xFF are dropped.
    asset.Initialize(2, 2, 2, {3, 0, 0, 0, 0xC1, 0x01, 0xFF});  // 2 + 2 + 64 pixels
    EXPECT_EQ(asset.Decompress(), (std::vector<uint8_t>{3, 3, 0, 0}));
}
