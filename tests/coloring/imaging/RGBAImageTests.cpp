/*
 * Tests the floating-point image: resizing, blurring, padding, cropping, down-sampling and
 * conversion to PNG and textures. Pixels are addressed as (x, y) with y = 0 at the bottom, and the
 * tests pin that down wherever another row order meets it. Operations that may read beyond the
 * picture take a default color, and several tests choose a conspicuous one to show where it does
 * or does not come through. Comparisons are exact where pixels are only moved, and use a tolerance
 * or 8-bit values where arithmetic or encoding rounds them.
 */
#include <gtest/gtest.h>

#include "coloring/imaging/RGBAImage.h"
#include "engine/image/ImageCodec.h"

using namespace Tavo::Fx::Sprites;

namespace {

// Red depends on x alone and green on y alone, while blue and alpha mix both, so swapped axes or
// channels show up in a comparison.
RGBAImagePtr Gradient(int w, int h) {
    auto image = RGBAImage::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            (*image)(x, y) =
                Color(0.1f * x, 0.05f * y, float((x * 7 + y * 3) % 11) / 11, 1 - 0.02f * (x + y));
    return image;
}

void ExpectNear(Color a, Color b, float eps = 1e-6f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.a, b.a, eps);
}

}  // namespace

TEST(RGBAImage, ResizeToOwnSizeKeepsPixelsAndHalfSizeAveragesBlocks) {
    auto image = Gradient(7, 5);
    // A default far outside the pixels' range would show if it leaked into any of them.
    auto same = image->Resize(7, 5, Color(9, 9, 9, 9));
    EXPECT_EQ(same->GetPixels(), image->GetPixels());

    auto even = Gradient(6, 4);
    auto half = even->Resize(3, 2, Color());
    // Each target pixel covers exactly a 2x2 block of the source, so it must be the plain mean of
    // the four.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            Color sum = (*even)(2 * i, 2 * j) + (*even)(2 * i + 1, 2 * j) + (*even)(2 * i, 2 * j + 1) +
                        (*even)(2 * i + 1, 2 * j + 1);
            ExpectNear((*half)(i, j), sum * 0.25f);
        }
}

TEST(RGBAImage, ResizeWeighsPartialRowsByTheirShare) {
    auto image = RGBAImage::Create(1, 5);
    for (int y = 0; y < 5; ++y) (*image)(0, y) = Color(float(y), 0, 0, 1);
    // Row 5 lies outside and weighs 0, so even a wild default color does not show.
    auto out = image->Resize(1, 2, Color(100, 100, 100, 100));
    EXPECT_FLOAT_EQ((*out)(0, 0).r, (0 + 1 + 0.5f * 2) / 2.5f);
    EXPECT_FLOAT_EQ((*out)(0, 1).r, (0.5f * 2 + 3 + 4) / 2.5f);
    EXPECT_FLOAT_EQ((*out)(0, 1).a, 1);
}

TEST(RGBAImage, SimpleBlurSpreadsOnePixelToItsFourNeighbours) {
    auto image = RGBAImage::Create(3, 3);
    (*image)(1, 1) = Color(1, 1, 1, 1);
    auto blurred = image->SimpleBlur(Color(0, 0, 0, 0));
    // The pixel itself weighs 2 and its four neighbours 1 each, over a total of 6. Diagonal
    // neighbours do not count, so the corners stay empty.
    EXPECT_FLOAT_EQ((*blurred)(1, 1).r, 2.0f / 6.0f);
    for (auto [x, y] : {std::pair{0, 1}, {2, 1}, {1, 0}, {1, 2}})
        EXPECT_FLOAT_EQ((*blurred)(x, y).a, 1.0f / 6.0f);
    for (auto [x, y] : {std::pair{0, 0}, {2, 2}}) EXPECT_EQ((*blurred)(x, y), Color(0, 0, 0, 0));
}

TEST(RGBAImage, GetPixels32ClampsAndRoundsHalfToEven) {
    auto image = RGBAImage::Create(1, 1);
    (*image)(0, 0) = Color(0.5f, -0.2f, 1.3f, 1.5f / 255.0f);
    // 0.5 * 255 = 127.5 goes to the even 128 and 1.5 goes to 2; values outside 0..1 are clamped
    // first.
    EXPECT_EQ(image->GetPixels32()[0], Engine::Color32(128, 0, 255, 2));
}

TEST(RGBAImage, PaddingCropsToTheOpaquePart) {
    auto image = RGBAImage::Create(10, 10);
    (*image)(3, 4) = Color(1, 0, 0, 1);
    // One opaque pixel plus a padding of 2 on each side makes 5x5, with that pixel in the middle.
    auto [padded, bounds] = image->SetTransparentPaddings(2, 0.9f, Color(1, 1, 1, 0), true);
    ASSERT_EQ(padded->width(), 5);
    ASSERT_EQ(padded->height(), 5);
    EXPECT_EQ((*padded)(2, 2), Color(1, 0, 0, 1));
    EXPECT_EQ((*padded)(0, 0), Color(0, 0, 0, 0));  // inside the source: its own pixel
    // The position is the opaque pixel. The size is the last index minus the first, so one pixel
    // gives 0 and the full ten columns below give 9.
    EXPECT_EQ(bounds, (BoundsInt{3, 4, 0, 0, 0, 0}));

    auto [whole, wholeBounds] = image->SetTransparentPaddings(1, 0.9f, Color(1, 1, 1, 0), false);
    EXPECT_EQ(whole->width(), 12);
    EXPECT_EQ((*whole)(0, 0), Color(1, 1, 1, 0));  // the border takes the default color
    EXPECT_EQ(wholeBounds, (BoundsInt{0, 0, 0, 9, 9, 0}));
}

TEST(RGBAImage, PaddingAnImageWithNothingOpaqueIsRefused) {
    auto image = RGBAImage::Create(10, 10);
    (*image)(5, 5) = Color(1, 1, 1, 0.5f);
    // However large the padding: the crop would otherwise be cut from inside the picture.
    for (int padding : {0, 4, 40})
        EXPECT_THROW(image->SetTransparentPaddings(padding, 0.9f, Color(), true), TransparentImageException);
    // The threshold is inclusive: an alpha of exactly 0.5 counts as opaque.
    EXPECT_NO_THROW(image->SetTransparentPaddings(0, 0.5f, Color(), true));
}

TEST(RGBAImage, DownSamplersReturnTheReceiverBelowLevelTwo) {
    auto image = Gradient(5, 4);
    for (int level : {0, 1}) {
        // The pointers are compared, so the result is the same object and not a copy; a change to
        // one shows in the other.
        EXPECT_EQ(image->DownSample(level, Color()).get(), image.get());
        EXPECT_EQ(image->DownSampleNearestNeighbour(level).get(), image.get());
    }
    auto nearest = image->DownSampleNearestNeighbour(2);
    ASSERT_EQ(nearest->width(), 2);
    ASSERT_EQ(nearest->height(), 2);
    // The samples stretch from edge to edge: the last target column and row take the last source
    // column 4 and row 3.
    EXPECT_EQ((*nearest)(1, 1), (*image)(4, 3));
    EXPECT_EQ((*nearest)(0, 1), (*image)(0, 3));
    auto thin = Gradient(5, 2)->DownSampleNearestNeighbour(2);  // one row: source row 0
    EXPECT_EQ(thin->height(), 1);
    // Area averages over the new size: 5 columns into 2 spreads each over 2.5 columns.
    auto area = image->DownSample(2, Color());
    EXPECT_EQ(area->width(), 2);
    // CalcAreaColor takes its ranges as fractions of the picture, so this is the lower left
    // quarter.
    ExpectNear((*area)(0, 0), image->CalcAreaColor({0, 0.5f}, {0, 0.5f}, Color()));
    auto even = Gradient(4, 4);
    ExpectNear((*even->DownSample(2, Color()))(1, 0),
               ((*even)(2, 0) + (*even)(3, 0) + (*even)(2, 1) + (*even)(3, 1)) * 0.25f, 1e-5f);
}

TEST(RGBAImage, CropReadsOutsideAsTheDefaultAndSquareAlphaBends) {
    auto image = Gradient(4, 4);
    // The crop starts at (2, 3) and is 3x2, so its column 2 is source x = 4 and its row 1 is
    // source y = 4, both just outside the 4x4 picture.
    auto crop = image->Crop(2, 3, 3, 2, Color(0, 0, 1, 0));
    EXPECT_EQ((*crop)(0, 0), (*image)(2, 3));
    EXPECT_EQ((*crop)(2, 0), Color(0, 0, 1, 0));
    EXPECT_EQ((*crop)(0, 1), Color(0, 0, 1, 0));
    auto alpha = RGBAImage::Create(1, 1);
    (*alpha)(0, 0) = Color(0.3f, 0.3f, 0.3f, 0.5f);
    // The filter changes the image in place and leaves red, green and blue alone.
    alpha->SquareAlphaFilter();
    EXPECT_EQ((*alpha)(0, 0), Color(0.3f, 0.3f, 0.3f, 0.75f));
    // Direct access outside the picture throws, unlike Crop, which fills in the default.
    EXPECT_THROW((*alpha)(1, 0), std::out_of_range);
}

TEST(RGBAImage, PngRoundTripKeepsBottomRowAtYZero) {
    auto image = RGBAImage::Create(2, 2);
    (*image)(0, 0) = Color(1, 0, 0, 1);
    (*image)(1, 1) = Color(0, 0, 1, 0.5f);
    Engine::Image decoded = Engine::ImageCodec::Decode(image->EncodeToPNG());
    ASSERT_EQ(decoded.channels, 4);
    EXPECT_EQ(decoded.row(1)[0], 255);  // the file's last row is y = 0
    auto back = RGBAImage::FromEncoded(image->EncodeToPNG());
    // Compared as 8-bit colors because encoding rounds: an alpha of 0.5 is stored as 128 and comes
    // back as 128 / 255.
    EXPECT_EQ(back->GetPixels32(), image->GetPixels32());
    EXPECT_FALSE(image->EncodeToJPG(90).empty());
}

TEST(RGBAImage, TextureRoundTripKeepsPixelsAtTheirCoordinates) {
    auto image = RGBAImage::Create(3, 2);
    (*image)(0, 0) = Color(1, 0, 0, 1);
    (*image)(2, 1) = Color(0, 0.5f, 1, 0.25f);
    Engine::TexturePtr texture = image->ToTexture();
    EXPECT_EQ(texture->format(), Engine::TextureFormat::RGBA32);
    EXPECT_EQ(texture->filterMode(), Engine::FilterMode::Point);
    EXPECT_EQ(texture->GetPixel32(0, 0),
              Engine::Color32(255, 0, 0, 255));  // y = 0 is the texture's bottom row
    // 0.5 becomes 128, and 0.25 * 255 = 63.75 rounds to 64.
    EXPECT_EQ(texture->GetPixel32(2, 1), Engine::Color32(0, 128, 255, 64));
    EXPECT_EQ(RGBAImage(*texture).GetPixels32(), image->GetPixels32());
    EXPECT_THROW(RGBAImage::Create(0, 4)->ToTexture(), std::invalid_argument);

    auto alphaOnly = Engine::Texture::Create(1, 1, Engine::TextureFormat::Alpha8);
    alphaOnly->data()[0] = 51;
    // An Alpha8 texture has no color, so it reads as white with the stored alpha: 51 / 255 = 0.2.
    EXPECT_EQ(RGBAImage(*alphaOnly)(0, 0), Color(1, 1, 1, 0.2f));
}
