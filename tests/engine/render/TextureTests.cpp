/*
 * Checks texture pixels against known values: row order, wrapping, filtering, refused input and
 * copies out of the active render target. The first tests write a few texels and read them back
 * through the public calls. The last two compare two samplers instead: pseudo-random walks go
 * through PixelOps::SampleRow and, step by step, through PixelOps::Sample, which is the reference,
 * and the bytes must be equal. A walk is in fixed point with 65536 to a texel, and its random
 * source has a fixed seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include "engine/image/ImageCodec.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

TEST(Texture, RowsAreBottomUpAndImagesFlip) {
    // Only the bytes that are not zero are written below, so the expected colours also need a new
    // Image to start zeroed.
    Image img(2, 2, 4);
    // Top row red, bottom row blue, as a file holds it.
    for (int x = 0; x < 2; ++x) {
        uint8_t* top = img.row(0) + x * 4;
        uint8_t* bottom = img.row(1) + x * 4;
        top[0] = 255, top[3] = 255;
        bottom[2] = 255, bottom[3] = 255;
    }
    auto t = Texture::FromImage(img);
    EXPECT_EQ(t->GetPixel32(0, 0), Color32(0, 0, 255, 255));
    EXPECT_EQ(t->GetPixel32(0, 1), Color32(255, 0, 0, 255));
    auto back = t->ToImage();
    // Going back to an image flips the rows a second time, so the bytes come back as they went in.
    // PNG is lossless, which lets the comparison after it be exact too.
    EXPECT_EQ(back.pixels, img.pixels);
    auto viaPng = Texture::LoadImage(ImageCodec::EncodePng(img));
    EXPECT_EQ(viaPng->GetPixels32(), t->GetPixels32());
}

TEST(Texture, WrapModesAndAlpha8Reads) {
    auto t = Texture::Create(2, 1);
    t->SetPixel32(0, 0, {10, 0, 0, 255});
    t->SetPixel32(1, 0, {20, 0, 0, 255});
    t->set_wrapMode(TextureWrapMode::Clamp);
    // On a 2 x 1 texture Clamp takes x = -3 to column 0 and (5, 7) to (1, 0), each axis by itself.
    EXPECT_EQ(t->GetPixel32(-3, 0).r, 10);
    EXPECT_EQ(t->GetPixel32(5, 7).r, 20);
    t->set_wrapMode(TextureWrapMode::Repeat);
    // Repeat must give column 0 or 1 for a negative x too: -1 wraps to 1, where a plain % would
    // leave -1, and 4 wraps to 0.
    EXPECT_EQ(t->GetPixel32(-1, 0).r, 20);
    EXPECT_EQ(t->GetPixel32(4, 0).r, 10);

    auto a = Texture::Create(1, 1, TextureFormat::Alpha8);
    // Alpha8 keeps one byte a texel: the colour is dropped and reads back as white, and alpha 0.5
    // is 127.5 of 255, rounded up to 128.
    a->SetPixel(0, 0, Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(a->GetPixel32(0, 0), Color32(255, 255, 255, 128));
    EXPECT_EQ(a->byteSize(), 1u);
}

TEST(Texture, BilinearReadsTexelCentres) {
    auto t = Texture::Create(2, 1);
    t->SetPixel32(0, 0, {0, 0, 0, 255});
    t->SetPixel32(1, 0, {255, 255, 255, 255});
    // Texel i has its centre at (i + 0.5) / 2, so u lies at u * 2 - 0.5 between the texels: 0.25
    // gives 0, 0.75 gives 1, and 0.5 gives 0.5, an even mix. u = 0 gives -0.5, which must not
    // blend in the far column.
    EXPECT_FLOAT_EQ(t->GetPixelBilinear(0.25f, 0.5f).r, 0.0f);  // centre of texel 0
    EXPECT_FLOAT_EQ(t->GetPixelBilinear(0.75f, 0.5f).r, 1.0f);  // centre of texel 1
    EXPECT_FLOAT_EQ(t->GetPixelBilinear(0.5f, 0.5f).r, 0.5f);
    EXPECT_FLOAT_EQ(t->GetPixelBilinear(0.0f, 0.5f).r, 0.0f);  // clamped at the edge
}

TEST(Texture, BadSizesAndDataAreRefused) {
    EXPECT_THROW(Texture::Create(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture::Create(4, 100000), std::invalid_argument);
    auto t = Texture::Create(2, 2);
    std::vector<uint8_t> few(3);
    // Sizes must match the texture: 3 bytes or 3 colours are too few for 4 texels, and CopyFrom
    // neither crops nor scales a 3 x 2 source.
    EXPECT_THROW(t->LoadRawTextureData(few.data(), few.size()), std::invalid_argument);
    EXPECT_THROW(t->SetPixels32(std::vector<Color32>(3)), std::invalid_argument);
    auto other = Texture::Create(3, 2);
    EXPECT_THROW(t->CopyFrom(*other), std::invalid_argument);
    EXPECT_THROW(Texture::LoadImage({1, 2, 3, 4}), ImageError);
}

TEST(RenderTexture, ReadPixelsFromTheActiveTargetClipsAtTheEdges) {
    auto rt = RenderTexture::Create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) rt->SetPixel32(x, y, {uint8_t(x * 10), uint8_t(y * 10), 0, 255});
    auto dst = Texture::Create(3, 3);
    // ReadPixels takes its source from the active target, so without one it throws.
    EXPECT_THROW(dst->ReadPixels({0, 0, 2, 2}, 0, 0), std::logic_error);

    RenderTexture::PushActive(rt);
    // From (2, 1) the source has only columns 2..3 and rows 1..3 left. Those 2 x 3 pixels land in
    // columns 1..2 and rows 0..2 of the destination: source (2, 1) at (1, 0), source (3, 3) at (2,
    // 2). Column 0 keeps what it had.
    dst->ReadPixels({2, 1, 4, 4}, 1, 0);  // runs off the source's right and top edges
    RenderTexture::PopActive();
    // Pushes and pops must pair up: no target is active again here, and one pop more throws.
    EXPECT_EQ(RenderTexture::active(), nullptr);
    EXPECT_EQ(dst->GetPixel32(1, 0), Color32(20, 10, 0, 255));
    EXPECT_EQ(dst->GetPixel32(2, 2), Color32(30, 30, 0, 255));
    EXPECT_EQ(dst->GetPixel32(0, 0), Color32(0, 0, 0, 0));  // not written
    EXPECT_THROW(RenderTexture::PopActive(), std::logic_error);
}

// The row sampler the sprite kernels use gives Sample's bytes for every filter, wrap and format,
// whatever the walk: scaled, turned, negative and far outside the texture.
TEST(Texture, RowSamplingMatchesSampleTexelForTexel) {
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::Alpha8})
        for (FilterMode filter : {FilterMode::Bilinear, FilterMode::Point})
            for (TextureWrapMode wrap : {TextureWrapMode::Clamp, TextureWrapMode::Repeat}) {
                auto t = Texture::Create(7, 5, format);
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 7; ++x) {
                        uint32_t v = next();
                        t->SetPixel32(x, y,
                                      {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
                    }
                t->set_filterMode(filter);
                t->set_wrapMode(wrap);
                for (int walk = 0; walk < 30; ++walk) {
                    // The remainders are widened to int64_t before the subtraction, as in uint32_t
                    // a negative result would wrap to a huge value. Starts lie within about 15
                    // texels of the origin on both axes, and steps are under half a texel.
                    PixelOps::TexelWalk w{int64_t(next() % 2000000) - 1000000,
                                          int64_t(next() % 2000000) - 1000000,
                                          int64_t(next() % 60000) - 30000, int64_t(next() % 60000) - 30000};
                    // Level rows, as unturned sprites walk: inside the texture, then across its edges.
                    if (walk >= 20)
                        w = {32768 + 3 * 65536 + int64_t(next() % 65536),
                             32768 + int64_t(next() % (4 * 65536)), int64_t(next() % 10000) - 5000, 0};
                    // Walks 20 to 24 start between 3.5 and 4.5 texels and drift at most 32 * 5000
                    // / 65536, about 2.4, so they stay within the 7 columns. From 25 on x starts
                    // between about -1.5 and 7.6, with steps up to 0.23 texel; y and the zero dy
                    // are kept from above.
                    if (walk >= 25)
                        w.x = int64_t(next() % 600000) - 100000, w.dx = int64_t(next() % 30000) - 15000;
                    // The copy has to be taken before the call, because SampleRow moves w along.
                    PixelOps::TexelWalk ref = w;
                    // Four bytes a pixel for both formats: Alpha8 texels come out expanded to full
                    // colours, as Sample returns them.
                    uint8_t row[33 * 4];
                    PixelOps::SampleRow(*t, w, 33, row);
                    for (int i = 0; i < 33; ++i, ref.Step()) {
                        Color32 c = PixelOps::Sample(*t, ref.x, ref.y);
                        ASSERT_EQ((Color32{row[i * 4], row[i * 4 + 1], row[i * 4 + 2], row[i * 4 + 3]}), c)
                            << int(format) << " " << int(filter) << " " << int(wrap) << " walk " << walk
                            << " at " << i;
                    }
                    // SampleRow leaves w 33 steps on, just past the last pixel it wrote.
                    EXPECT_EQ(w.x, ref.x);
                }
            }
}

// Level rows across a wider texture, as scaled sprites walk it: four pixels at a time inside,
// one at a time where a pixel's two columns reach past an edge, shrinking, enlarging and mirrored.
TEST(Texture, LevelRowsOfAWideTextureMatchSampleTexelForTexel) {
    uint32_t seed = 777;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (TextureWrapMode wrap : {TextureWrapMode::Clamp, TextureWrapMode::Repeat}) {
        auto t = Texture::Create(64, 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 64; ++x) {
                uint32_t v = next();
                t->SetPixel32(x, y, {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
            }
        t->set_filterMode(FilterMode::Bilinear);
        t->set_wrapMode(wrap);
        for (int walk = 0; walk < 200; ++walk) {
            // x starts between 10 texels left of the texture and 10 right of it, y stays between
            // the centres of the first and last rows, and the step runs from -2.5 to 2.5 texels, a
            // negative one mirroring.
            PixelOps::TexelWalk w{int64_t(next() % (84 * 65536)) - 10 * 65536,
                                  int64_t(next() % (8 * 65536)) + 32768,
                                  int64_t(next() % (5 * 65536)) - 5 * 65536 / 2, 0};
            // Every fourth walk gets a step of 1.5 texels a pixel, since 1 / 1.5 is two thirds.
            if (walk % 4 == 0) w.dx = 65536 * 3 / 2;  // the menu's buttons: drawn at two thirds
            PixelOps::TexelWalk ref = w;
            // Counts from 1 to 47 include ones that do not divide by four: 47 is 11 groups of four
            // and 3 pixels over.
            const int count = 1 + int(next() % 47);
            uint8_t row[47 * 4];
            PixelOps::SampleRow(*t, w, count, row);
            for (int i = 0; i < count; ++i, ref.Step()) {
                Color32 c = PixelOps::Sample(*t, ref.x, ref.y);
                ASSERT_EQ((Color32{row[i * 4], row[i * 4 + 1], row[i * 4 + 2], row[i * 4 + 3]}), c)
                    << int(wrap) << " walk " << walk << " at " << i;
            }
            EXPECT_EQ(w.x, ref.x);
        }
    }
}
