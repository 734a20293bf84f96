// Each RLE stream form. The first byte picks the form: 0 compares the straightforward RLE64
// decoder with the fast one (the next two bytes give the pixel count), 1 reads RLE64, 2 RLE256,
// 3 to 9 the adaptive form at 1 to 7 bits a value. A stream that reads is written back with the
// form's writer (where one exists for it) and read again: the pixels must survive.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "coloring/fillmap/RLECompression.h"
#include "fuzz/FuzzSupport.h"

namespace RLE = Tavo::Game::Coloring::Core::RLECompression;
using Pigmo::Minigames::Coloring::FillMapError;

namespace {

void CompareDecoders(std::span<const uint8_t> stream, size_t count) {
    std::vector<uint8_t> plain(count, 0xAA);
    std::unique_ptr<uint8_t[]> fast(new uint8_t[count + RLE::DecodeSlack]);
    std::memset(fast.get(), 0xAA, count + RLE::DecodeSlack);
    bool plainOk = true, fastOk = true;
    try {
        RLE::DecodeRLE64(stream, plain.data(), count);
    } catch (const FillMapError&) {
        plainOk = false;
    }
    try {
        RLE::DecodeRLE64Fast(stream, fast.get(), count);
    } catch (const FillMapError&) {
        fastOk = false;
        // A refused stream leaves the output untouched.
        for (size_t i = 0; i < count + RLE::DecodeSlack; ++i)
            if (fast[i] != 0xAA) std::abort();
    }
    if (plainOk != fastOk) std::abort();
    if (plainOk && count > 0 && std::memcmp(plain.data(), fast.get(), count) != 0) std::abort();
}

std::vector<uint8_t> ReadAll(RLE::IRLELineReader& lineReader, std::span<const uint8_t> stream) {
    RLE::BinaryReader reader(stream);
    RLE::RLEDecompressor decompressor(lineReader);
    decompressor.Read(reader);
    return decompressor.Decompress();
}

void RoundTrip(RLE::IRLELineReader& lineReader, RLE::IRLELineWriter* lineWriter,
               std::span<const uint8_t> stream) {
    std::vector<uint8_t> pixels;
    try {
        pixels = ReadAll(lineReader, stream);
    } catch (const FillMapError&) {
        return;
    }
    if (!lineWriter || pixels.empty()) return;
    RLE::RLECompressor compressor(*lineWriter);
    compressor.LoadBytes(pixels);  // every value a reader gives, its writer stores
    std::vector<uint8_t> again = ReadAll(lineReader, compressor.Compress());
    if (again != pixels) std::abort();
}

}  // namespace

PIGMO_FUZZ_TARGET {
    FuzzSupport::Setup();
    if (size < 1) return 0;
    const int form = data[0] % 10;
    std::span<const uint8_t> stream(data + 1, size - 1);
    if (form == 0) {
        if (stream.size() < 2) return 0;
        CompareDecoders(stream.subspan(2), size_t(stream[0] | (stream[1] << 8)));
    } else if (form == 1) {
        RLE::RLELine64Reader reader;
        RLE::RLELine64Writer writer;
        RoundTrip(reader, &writer, stream);
    } else if (form == 2) {
        RLE::RLELine256Reader reader;
        RLE::RLELine256Writer writer;
        RoundTrip(reader, &writer, stream);
    } else {
        const int bpp = form - 2;
        RLE::RLEAdaptiveLineReader reader(bpp);
        if (bpp < 7) {
            RLE::RLEAdaptiveLineWriter writer(bpp);
            RoundTrip(reader, &writer, stream);
        } else {
            RoundTrip(reader, nullptr, stream);
        }
    }
    return 0;
}
