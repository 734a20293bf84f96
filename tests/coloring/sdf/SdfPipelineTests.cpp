/*
 * Builds small images in memory and checks the distance field pipeline from its parts up to a
 * whole configured run. The generator tests feed it alpha steps and read back a ramp where 0.5 is
 * the outline, higher is inside and lower is outside. The preprocessor tests run each step alone
 * on a few pixels, pinning how it treats color and alpha separately. The last test builds the
 * steps from JSON and runs them together with the generator.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "coloring/sdf/SdfImage.h"
#include "coloring/sdf/TavoSdfCreationConfig.h"
#include "coloring/sdf/TavoSdfPreProcessors.h"

using namespace Tavo::Fx::Sprites;
using namespace Tavo::Fx::Sprites::SdfPipeline;

namespace {

// Columns [0, transparentColumns) have alpha 0, the rest alpha 1.
RGBAImagePtr Step(int width, int height, int transparentColumns) {
    // Passing 0 for transparentColumns gives a wholly opaque image and passing the width a wholly
    // clear one. The color is the same on both sides, so only alpha carries the edge.
    auto image = RGBAImage::Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            (*image)(x, y) = Color(0.2f, 0.4f, 0.6f, x < transparentColumns ? 0.0f : 1.0f);
    return image;
}

}  // namespace

// The expected alpha is 0.5 plus the signed distance over 64, the two spreads of 32 added. Column
// 25 is 25 - 10 + 0.5 = 15.5 inside, and 0.5 + 15.5 / 64 = 0.7421875. These fractions are exact in
// binary, so plain equality holds.
TEST(TavoSdfGenerator, StepEdgeGivesTheRampOfTheDistances) {
    auto result = TavoSdfGenerator::Generate(*Step(30, 5, 10), 32, 32, 32);
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ((*result)(10, y).a, 0.5078125f) << y;  // first opaque column: 0.5 inside
        EXPECT_EQ((*result)(25, y).a, 0.7421875f) << y;  // sixteenth opaque column: 15.5 inside
        EXPECT_EQ((*result)(9, y).a, 0.4921875f) << y;   // last transparent column: 0.5 outside
    }
    EXPECT_EQ((*result)(3, 2).r, 0.2f);  // color is kept
}

// With no edge anywhere there is no distance to measure, so the result must be full 1 or 0, not a
// value on the ramp.
TEST(TavoSdfGenerator, SolidSourcesStaySolid) {
    auto opaque = TavoSdfGenerator::Generate(*Step(6, 6, 0), 32, 32, 32);
    auto clear = TavoSdfGenerator::Generate(*Step(6, 6, 6), 32, 32, 32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ((*opaque)(x, y).a, 1.0f);
            EXPECT_EQ((*clear)(x, y).a, 0.0f);
        }
}

TEST(TavoSdfGenerator, HalfCoveredEdgeAlongAnAxisSitsOnTheOutline) {
    // Along an axis the delta is 0.5 - alpha, whatever the gradient's sign: 0.5 - 0.25 = 0.25.
    EXPECT_EQ(SdfImage::ApproximateEdgeDelta(1, 0, 0.5f), 0.0f);
    EXPECT_EQ(SdfImage::ApproximateEdgeDelta(0, -1, 0.25f), 0.25f);
    auto image = Step(5, 3, 2);
    for (int y = 0; y < 3; ++y) (*image)(2, y).a = 0.5f;
    auto result = TavoSdfGenerator::Generate(*image, 32, 32, 32);
    EXPECT_EQ((*result)(2, 1).a, 0.5f);
}

TEST(SdfImage, DiagonalEdgeDeltaFollowsTheCoverageFormula) {
    // With g about 0.7071 the root is sqrt(2 * 0.5 * 0.25) = 0.5, so the two deltas are about
    // 0.2071 and -0.2071.
    const float g = 1.0f / 1.4142135f;
    // a1 = 0.5 on a 45 degree edge: below it the corner formula, above it the mirrored one.
    EXPECT_NEAR(SdfImage::ApproximateEdgeDelta(1, 1, 0.25f), g - std::sqrt(2 * g * g * 0.25f), 1e-6f);
    EXPECT_NEAR(SdfImage::ApproximateEdgeDelta(1, 1, 0.75f), -g + std::sqrt(2 * g * g * 0.25f), 1e-6f);
    // a1 = 0.25 for g = (2, 1) normalised: the middle range is linear.
    float g1 = 2 / std::sqrt(5.0f);
    EXPECT_NEAR(SdfImage::ApproximateEdgeDelta(2, 1, 0.5f), 0.0f, 1e-6f);
    // The delta is (0.5 - 0.4) * g1, about 0.0894; the negative x must not change it.
    EXPECT_NEAR(SdfImage::ApproximateEdgeDelta(-2, 1, 0.4f), 0.1f * g1, 1e-6f);
}

// A single column has no left or right neighbours, so the distances can only spread vertically.
TEST(TavoSdfGenerator, OnePixelWideImageStaysInsideTheGrid) {
    // Rows 0-2 transparent, rows 3-5 opaque: the vertical version of the step.
    auto image = RGBAImage::Create(1, 6);
    for (int y = 0; y < 6; ++y) (*image)(0, y) = Color(1, 1, 1, y < 3 ? 0.0f : 1.0f);
    auto result = TavoSdfGenerator::Generate(*image, 32, 32, 32);
    EXPECT_EQ((*result)(0, 3).a, 0.5078125f);
    EXPECT_EQ((*result)(0, 2).a, 0.4921875f);
    auto single = RGBAImage::Create(1, 1);
    (*single)(0, 0) = Color(1, 1, 1, 1);
    EXPECT_EQ((*TavoSdfGenerator::Generate(*single, 32, 32, 32))(0, 0).a, 1.0f);
}

TEST(TavoSdfPreProcessors, CutoffPixelsDifferBetweenSolidAlphaAndFillColor) {
    auto image = RGBAImage::Create(2, 1);
    (*image)(0, 0) = Color(0.1f, 0.2f, 0.3f, 0.9f);
    (*image)(1, 0) = Color(0.1f, 0.2f, 0.3f, 0.5f);
    // Both steps drop the 0.5 pixel, but at 0.9 the solid step raises alpha to 1 while the fill
    // writes its color with alpha 0.
    TavoSdfSolidAlpha solid;
    TavoFillColor fill;
    fill._color = Color(0, 1, 0, 1);
    auto s = solid.Process(*image);
    auto f = fill.Process(*image);
    EXPECT_EQ((*s)(0, 0), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ((*f)(0, 0), Color(0, 1, 0, 0));
    EXPECT_EQ((*s)(1, 0).a, 0.0f);
    EXPECT_EQ((*f)(1, 0).a, 0.0f);
    TavoAntiAliasingTransparentColor copy;
    EXPECT_EQ(copy.Process(*image)->GetPixels(), image->GetPixels());
}

TEST(TavoSdfPreProcessors, ColorBleedingReachesEveryTransparentPixel) {
    // Alpha runs from 0 to about 0.3, so only the red pixel is a source. Column 3 does not touch
    // it, so red has to travel through pixels already filled.
    auto image = RGBAImage::Create(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) (*image)(x, y) = Color(0, 0, 1, 0.1f * x);
    (*image)(1, 1) = Color(1, 0, 0, 1);
    TavoFillTransparentColor bleed;
    auto out = bleed.Process(*image);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ((*out)(x, y).r, 1.0f);
            EXPECT_EQ((*out)(x, y).b, 0.0f);
            EXPECT_EQ((*out)(x, y).a, (*image)(x, y).a);
        }
    // Two sources average where a pixel touches both.
    auto two = RGBAImage::Create(3, 1);
    (*two)(0, 0) = Color(1, 0, 0, 1);
    (*two)(2, 0) = Color(0, 0, 1, 1);
    // The mean of red and blue is 0.5 in each channel, while the pixel keeps its own alpha of 0.
    EXPECT_EQ((*bleed.Process(*two))(1, 0), Color(0.5f, 0, 0.5f, 0));
}

TEST(TavoSdfPreProcessors, DominantColorPrefersTheLaterColorOnATie) {
    auto image = RGBAImage::Create(4, 1);
    (*image)(0, 0) = Color(1, 0, 0, 1);
    (*image)(1, 0) = Color(0, 1, 0, 1);
    (*image)(2, 0) = Color(1, 0, 0, 1);
    (*image)(3, 0) = Color(0, 1, 0, 1);
    TavoFillDominantColor dominant;
    EXPECT_EQ(dominant.GetDominantColor(*image), Color(0, 1, 0, 1));
    (*image)(3, 0) = Color(0, 1, 0, 0.5f);  // below the cutoff: not counted
    EXPECT_EQ(dominant.GetDominantColor(*image), Color(1, 0, 0, 1));
    auto out = dominant.Process(*image);
    EXPECT_EQ((*out)(3, 0), Color(1, 0, 0, 0));
    // An image with no pixel above the cutoff has no color to choose, which is an error, not a
    // default color.
    EXPECT_THROW(dominant.GetDominantColor(*RGBAImage::Create(2, 2)), std::runtime_error);
}

TEST(FillPixelsImage, NeighboursComeLeftRightBelowAbove) {
    FillPixelsImage grid(*RGBAImage::Create(3, 3), 0.9f);
    // The leftover nullptr shows that GetNeighbors clears the list before filling it.
    std::vector<FillPixel*> list{nullptr};
    grid.GetNeighbors(1, 1, list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], &grid(0, 1));
    EXPECT_EQ(list[1], &grid(2, 1));
    EXPECT_EQ(list[2], &grid(1, 0));
    EXPECT_EQ(list[3], &grid(1, 2));
    grid.GetNeighbors(0, 0, list);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(grid(0, 0).isTransparent);
}

TEST(TavoSdfCreationConfig, ReadsItsStepsAndRunsThemInOrder) {
    auto json = nlohmann::json::parse(R"({"_preProcessors": [{"type": "TavoSdfExpand", "_expandSize": 3},
        {"type": "TavoFillColor", "_color": [0, 0, 0, 1]}], "_insideDistance": 4})");
    TavoSdfCreationConfig config = TavoSdfCreationConfig::FromJson(json);
    ASSERT_EQ(config._preProcessors.size(), 2u);
    EXPECT_EQ(config._outsideDistance, 32);
    EXPECT_EQ(config.postFix(), "Sdf.png");
    auto image = RGBAImage::Create(8, 8);
    (*image)(4, 4) = Color(1, 1, 1, 1);
    auto result = config.Run(*image);
    EXPECT_EQ(result->width(), 7);  // one pixel kept, padded by 3
    EXPECT_EQ((*result)(3, 3).r, 0.0f);
    EXPECT_GT((*result)(3, 3).a, 0.5f);
    EXPECT_THROW(
        TavoSdfCreationConfig::FromJson(nlohmann::json::parse(R"({"_preProcessors": [{"type": "Nope"}]})")),
        std::invalid_argument);
    // A fully transparent image leaves no pixel to crop to, so the step throws.
    TavoSdfExpand expand;
    EXPECT_THROW(expand.Process(*RGBAImage::Create(4, 4)), TransparentImageException);
}
