/*
 * Encodes generated images to PNG and JPEG, decodes them again, and feeds damaged and unusual
 * files from the test data folder to the decoder. PNG must come back byte for byte and JPEG within
 * an error bound, while refused input must end in an ImageError. Pattern supplies source pixels
 * that differ by column, row and channel, so a mix-up of any of these shows as a difference.
 * Decode finds the format from the bytes; DecodePng and DecodeJpeg each take one format and can be
 * given a pixel limit.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"

using namespace Engine;

namespace {

const std::filesystem::path BadDir = std::filesystem::path(PIGMO_TEST_DATA_DIR) / "engine" / "data" / "bad";

// Gradients, plus a hard-edged checker in the third channel unless `smooth` (chroma subsampling
// blurs such edges far beyond any tolerance that would still catch a wiring fault).
Image Pattern(int w, int h, int channels, bool smooth = false) {
    Image image(w, h, channels);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = image.row(y);
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + size_t(x) * size_t(channels);
            // Dividing by w - 1 and h - 1 makes the last column and row reach 255, and so needs
            // both sizes to be at least 2. The checker has cells of 8 by 8 pixels that alternate
            // between 0 and 200.
            uint8_t v[4] = {uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)),
                            smooth ? uint8_t(x + y) : uint8_t(((x / 8 + y / 8) & 1) * 200),
                            uint8_t(255 - x * 3)};
            // The four values are computed for every image; one with fewer channels takes the
            // first ones.
            for (int c = 0; c < channels; ++c) p[c] = v[c];
        }
    }
    return image;
}

TEST(ImageCodec, PngRoundTripIsBitExactForEveryChannelCountAndLevel) {
    for (int channels : {1, 3, 4}) {
        // At three channels a row has 37 * 3 = 111 bytes, not a multiple of four, so row padding
        // left in by mistake would shift the pixels.
        Image source = Pattern(37, 21, channels);  // odd sizes catch stride mistakes
        for (int level : {0, 6, 9}) {
            SCOPED_TRACE("channels " + std::to_string(channels) + " level " + std::to_string(level));
            auto bytes = ImageCodec::EncodePng(source, level);
            Image back = ImageCodec::Decode(bytes);
            EXPECT_EQ(back.width, source.width);
            EXPECT_EQ(back.height, source.height);
            EXPECT_EQ(back.channels, channels);
            EXPECT_EQ(back.pixels, source.pixels);
        }
    }
    // The level is honoured: no compression is larger than the best.
    Image big = Pattern(64, 64, 4);
    EXPECT_GT(ImageCodec::EncodePng(big, 0).size(), ImageCodec::EncodePng(big, 9).size());
}

TEST(ImageCodec, JpegRoundTripStaysWithinTolerance) {
    for (int channels : {1, 3, 4}) {
        SCOPED_TRACE("channels " + std::to_string(channels));
        Image source = Pattern(48, 32, channels, true);
        Image back = ImageCodec::Decode(ImageCodec::EncodeJpeg(source, 95));
        // Sizes and channels are asserted, not just expected, because the loop below indexes both
        // images by them.
        ASSERT_EQ(back.width, 48);
        ASSERT_EQ(back.height, 32);
        int outChannels = channels == 1 ? 1 : 3;  // alpha is dropped
        ASSERT_EQ(back.channels, outChannels);
        double sum = 0;
        int worst = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                for (int c = 0; c < outChannels; ++c) {
                    // Each image is indexed with its own channel count. For a four-channel source
                    // x * 4 steps over the alpha that the decoded image lacks.
                    int d = std::abs(int(back.row(y)[x * outChannels + c]) -
                                     int(source.row(y)[x * channels + c]));
                    sum += d;
                    worst = std::max(worst, d);
                }
        // The mean catches an error spread over the whole image, the worst case a fault in a few
        // pixels that the mean would hide.
        EXPECT_LT(sum / (48.0 * 32 * outChannels), 3.0);
        EXPECT_LT(worst, 24);
    }
    // Lower quality gives a smaller file.
    Image source = Pattern(64, 64, 3);
    EXPECT_LT(ImageCodec::EncodeJpeg(source, 20).size(), ImageCodec::EncodeJpeg(source, 95).size());
}

TEST(ImageCodec, BrokenFilesAreRefusedWithImageError) {
    struct Case {
        const char* file;
        const char* fragment;  // part of the expected message
    };
    // Each file must fail for its own reason, so the message is checked as well as the exception
    // type. A file refused for some other fault would fail the test.
    const Case cases[] = {
        {"truncated.png", "PNG decode"},
        {"bad-crc.png", "PNG decode"},
        {"huge-dimensions.png", "exceeds the limit"},                  // refused before allocating 40 GB
        {"too-tall.jpg", "exceeds the limit of 16384 pixels a side"},  // few pixels, but no texture holds it
        {"not-an-image.png", "not a PNG or JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto bytes = Files::ReadAllBytes(BadDir / c.file);
        try {
            ImageCodec::Decode(bytes);
            // Records the failure and lets the loop go on to the remaining files.
            ADD_FAILURE() << "decoded";
        } catch (const ImageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(ImageCodec, TruncatedJpegAndLimitsAreRefused) {
    auto jpeg = ImageCodec::EncodeJpeg(Pattern(64, 64, 3), 90);
    // Half a file starts out as a valid JPEG, yet it must throw rather than return a partly filled
    // image.
    std::vector<uint8_t> half(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2));
    EXPECT_THROW(ImageCodec::Decode(half), ImageError);
    // Four bytes cover the start marker but no image dimensions.
    std::vector<uint8_t> headerOnly(jpeg.begin(), jpeg.begin() + 4);
    EXPECT_THROW(ImageCodec::Decode(headerOnly), ImageError);
    // The limit counts pixels, not bytes.
    EXPECT_THROW(ImageCodec::DecodeJpeg(jpeg.data(), jpeg.size(), 64 * 64 - 1), ImageError);
    // The limit is inclusive: 4096 pixels pass at 4096 and fail at 4095. A limit in bytes would
    // have refused this image, which needs 12,288.
    EXPECT_NO_THROW(ImageCodec::DecodeJpeg(jpeg.data(), jpeg.size(), 64 * 64));
    auto png = ImageCodec::EncodePng(Pattern(64, 64, 3));
    EXPECT_THROW(ImageCodec::DecodePng(png.data(), png.size(), 64 * 64 - 1), ImageError);
    // A decoder given the other format says so rather than guessing.
    EXPECT_THROW(ImageCodec::DecodePng(jpeg.data(), jpeg.size()), ImageError);
    EXPECT_THROW(ImageCodec::DecodeJpeg(png.data(), png.size()), ImageError);
}

// Covers an empty image, a PNG level above 9, a JPEG quality of 0, an unsupported channel count
// and a buffer that does not match its size.
TEST(ImageCodec, EncodersCheckTheirArguments) {
    Image good = Pattern(4, 4, 3);
    EXPECT_THROW(ImageCodec::EncodePng(Image(), 6), ImageError);
    EXPECT_THROW(ImageCodec::EncodePng(good, 10), ImageError);
    EXPECT_THROW(ImageCodec::EncodeJpeg(good, 0), ImageError);
    Image twoChannels(4, 4, 2);
    EXPECT_THROW(ImageCodec::EncodePng(twoChannels), ImageError);
    Image shortBuffer = good;
    // 4 * 4 * 3 needs 48 bytes and 47 are left. An encoder that trusted the dimensions would read
    // past the end.
    shortBuffer.pixels.pop_back();
    EXPECT_THROW(ImageCodec::EncodeJpeg(shortBuffer), ImageError);
}

TEST(ImageCodec, PaletteAndWideFormatsBecomeEightBitChannels) {
    const std::filesystem::path dataDir = BadDir.parent_path();
    struct Case {
        const char* file;
        int channels;
        std::vector<uint8_t> pixels;
    };
    // Both files come out as RGBA, so each list holds two pixels of four bytes. Gray is repeated
    // in the three colour channels. The last pixel keeps its white at alpha 0, which shows that
    // colours are not multiplied by alpha.
    const Case cases[] = {
        {"palette-trns.png", 4, {255, 0, 0, 255, 0, 255, 0, 128}},
        {"gray-alpha-16.png", 4, {128, 128, 128, 255, 255, 255, 255, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Image image = ImageCodec::Decode(Files::ReadAllBytes(dataDir / c.file));
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(image.channels, c.channels);
        EXPECT_EQ(image.pixels, c.pixels);
    }
}

}  // namespace
