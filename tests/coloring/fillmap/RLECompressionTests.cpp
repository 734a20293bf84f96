/*
 * Checks the run-length coding of pixel values in its 64, 256 and adaptive forms, both as exact
 * bytes and as round trips. A form is a writer and reader pair; the two helpers put a compressor
 * or decompressor around one of them, so each test works on plain byte vectors. Streams start with
 * a four-byte little-endian run count, followed by the runs in the layout of the form. The rest
 * covers truncated streams and values or lengths that a form cannot hold.
 */
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "coloring/fillmap/RLECompression.h"

using namespace Tavo::Game::Coloring::Core::RLECompression;
using Bytes = std::vector<uint8_t>;

namespace {

Bytes Compress(IRLELineWriter& writer, const Bytes& pixels) {
    RLECompressor compressor(writer);
    compressor.LoadBytes(pixels);
    return compressor.Compress();
}

// The runs have to be read from the stream before they can be expanded.
Bytes Decompress(IRLELineReader& reader, const Bytes& stream) {
    RLEDecompressor decompressor(reader);
    BinaryReader in(stream);
    decompressor.Read(in);
    return decompressor.Decompress();
}

}  // namespace

TEST(RLELine64, ExactBytesOfRuns) {
    struct Case {
        Bytes pixels;
        Bytes stream;
    };
    // A run is value << 6 | (length - 1), so 64 pixels of 3 give 0xFF. The 65th needs a second run
    // of length one, 0xC0.
    const Case cases[] = {
        {Bytes(64, 3), {1, 0, 0, 0, 0xFF}},
        {Bytes(65, 3), {2, 0, 0, 0, 0xFF, 0xC0}},
        {Bytes(1, 0), {1, 0, 0, 0, 0x00}},
        {{0, 0, 1, 2, 2, 2}, {3, 0, 0, 0, 0x01, 0x40, 0x82}},
    };
    for (const Case& c : cases) {
        RLELine64Writer writer;
        EXPECT_EQ(Compress(writer, c.pixels), c.stream);
        RLELine64Reader reader;
        EXPECT_EQ(Decompress(reader, c.stream), c.pixels);
    }
}

TEST(RLEDecompressor, ZeroRunsDecodeToAnEmptyArray) {
    RLELine64Reader reader;
    // With a count of zero the trailing 0xFF is never taken as a run.
    EXPECT_TRUE(Decompress(reader, {0, 0, 0, 0, 0xFF}).empty());
}

TEST(RLEDecompressor, StreamEndingEarlyIsAnError) {
    RLELine64Reader r64;
    EXPECT_THROW(Decompress(r64, {3, 0, 0, 0, 0xFF, 0xFF}), FillMapError);
    // Here the count itself is cut off after two of its four bytes.
    EXPECT_THROW(Decompress(r64, {3, 0}), FillMapError);
    RLELine256Reader r256;
    // A run of this form takes two bytes, value then length, and the length is missing.
    EXPECT_THROW(Decompress(r256, {1, 0, 0, 0, 3}), FillMapError);
    EXPECT_THROW(Decompress(r64, {0xFF, 0xFF, 0xFF, 0xFF}), FillMapError);  // negative count
}

TEST(RLELine, SixteenBitViewHasValueLowAndOffsetHigh) {
    RLELine line{3, 63};
    EXPECT_EQ(line.Bits(), 0x3F03);
    EXPECT_EQ(RLELine::FromBits(0x3F03), line);
}

TEST(RLECompressor, LongestRunsNeverUseTheReservedBytes) {
    {
        RLELine256Writer writer;
        Bytes stream = Compress(writer, Bytes(600, 7));
        // 600 splits into 255 + 255 + 90, stored as lengths minus one, so a length byte of 255
        // does not occur.
        EXPECT_EQ(stream, (Bytes{3, 0, 0, 0, 7, 254, 7, 254, 7, 89}));
    }
    {
        RLEAdaptiveLineWriter writer(2);
        Bytes stream = Compress(writer, Bytes(300, 0));
        // Value 0 is stored as the bare length minus one: 127 + 127 + 46 pixels.
        EXPECT_EQ(stream, (Bytes{3, 0, 0, 0, 126, 126, 45}));
        // Value 4 with b = 2 runs at most 31: 0x80 + (3 << 5) + 30.
        EXPECT_EQ(Compress(writer, Bytes(31, 4)), (Bytes{1, 0, 0, 0, 0xFE}));
    }
    {
        RLEAdaptiveLineWriter writer(4);
        EXPECT_EQ(writer.GetLineMax(0), 127);
        EXPECT_EQ(writer.GetLineMax(16), 7);
        // Value 16 with b = 4 leaves three bits for the length: 0x80 + (15 << 3) + 6 is a full run
        // of 7, and the eighth pixel becomes 0xF8.
        EXPECT_EQ(Compress(writer, Bytes(8, 16)), (Bytes{2, 0, 0, 0, 0xFE, 0xF8}));
    }
}

TEST(RLECompressor, EveryFormRoundTripsRandomPixels) {
    std::mt19937 rng(7);
    struct Form {
        std::unique_ptr<IRLELineWriter> writer;
        std::unique_ptr<IRLELineReader> reader;
        // The largest value the form can store: 2^b for the adaptive ones.
        int maxValue;
    };
    Form forms[4];
    forms[0] = {std::make_unique<RLELine64Writer>(), std::make_unique<RLELine64Reader>(), 3};
    forms[1] = {std::make_unique<RLELine256Writer>(), std::make_unique<RLELine256Reader>(), 255};
    forms[2] = {std::make_unique<RLEAdaptiveLineWriter>(2), std::make_unique<RLEAdaptiveLineReader>(2), 4};
    forms[3] = {std::make_unique<RLEAdaptiveLineWriter>(4), std::make_unique<RLEAdaptiveLineReader>(4), 16};
    for (Form& form : forms) {
        Bytes pixels;
        while (pixels.size() < 5000) {
            int value = std::uniform_int_distribution<int>(0, form.maxValue)(rng);
            // Lengths up to 300 pass the longest run of every form, so splitting is exercised too.
            // Neighbouring draws of one value simply merge.
            int len = std::uniform_int_distribution<int>(1, 300)(rng);
            pixels.insert(pixels.end(), size_t(len), uint8_t(value));
        }
        EXPECT_EQ(Decompress(*form.reader, Compress(*form.writer, pixels)), pixels);
    }
}

TEST(RLECompressor, RefusesWhatTheFormCannotStore) {
    RLELine64Writer w64;
    EXPECT_THROW(Compress(w64, {0, 4}), FillMapError);
    EXPECT_THROW(Compress(w64, {}), FillMapError);
    BinaryWriter out;
    // An offset of 64 does not fit in six bits, nor 32 in the five that b = 2 leaves below.
    EXPECT_THROW(w64.Write({1, 64}, out), FillMapError);
    RLEAdaptiveLineWriter w2(2);
    EXPECT_THROW(Compress(w2, {5}), FillMapError);
    EXPECT_THROW(w2.Write({1, 32}, out), FillMapError);
    // A refused run must not leave a partial byte in the output.
    EXPECT_TRUE(out.Bytes().empty());
    EXPECT_THROW(RLEAdaptiveLineWriter(7), std::invalid_argument);
    EXPECT_THROW(RLEAdaptiveLineReader(0), std::invalid_argument);
}
