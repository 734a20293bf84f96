/*
 * Packs pixels into runs and expands them again by two routes. In the general one, RLECompressor
 * splits pixels into RLELine runs within its line writer's limits and writes them after their
 * count, while RLEDecompressor collects runs through a line reader and then expands them.
 * LoadBytes must come before Write or Compress, which otherwise emit a count of zero. The direct
 * route decodes RLE64 without a run list: CheckedRuns validates the header, then the pixels are
 * written, in the fast form only after the needed runs are counted.
 */
#include "coloring/fillmap/RLECompression.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace Tavo::Game::Coloring::Core::RLECompression {

int32_t BinaryReader::ReadInt32() {
    if (Remaining() < 4) throw FillMapError("unexpected end of stream");
    const uint8_t* p = _data.data() + _pos;
    _pos += 4;
    // Assembling unsigned bytes makes the result independent of the host's byte order and keeps
    // the top shift out of signed arithmetic.
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

void BinaryReader::Skip(size_t n) {
    if (n > Remaining()) throw FillMapError("unexpected end of stream");
    _pos += n;
}

void BinaryWriter::WriteInt32(int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) _bytes.push_back(uint8_t(u >> (8 * i)));
}

namespace {

// Called before the byte is packed, because a value or length that is too large would spill into
// the neighbouring bits. A rejected run writes nothing.
void CheckRun(const IRLELineWriter& writer, RLELine line, int maxLength, const char* form) {
    if (line.Value > writer.MaxValue() || line.Length() > maxLength)
        throw FillMapError(
            fmt::format("{} cannot store a run of value {} and length {} (values 0..{}, lengths 1..{})", form,
                        line.Value, line.Length(), writer.MaxValue(), maxLength));
}

}  // namespace

void RLELine64Writer::Write(RLELine line, BinaryWriter& writer) {
    CheckRun(*this, line, RLE64Const::lineMax, "RLE64");
    // Value 2 with length 10 (Offset 9) becomes 2 * 64 + 9 = 137.
    writer.WriteByte(uint8_t((line.Value << RLE64Const::offset) + line.Offset));
}

RLELine RLELine256Reader::Read(BinaryReader& reader) {
    RLELine line;
    line.Value = reader.ReadByte();
    line.Offset = reader.ReadByte();
    return line;
}

// Needs no CheckRun, as both fields are whole bytes.
void RLELine256Writer::Write(RLELine line, BinaryWriter& writer) {
    writer.WriteByte(line.Value);
    writer.WriteByte(line.Offset);
}

RLEAdaptiveLineReader::RLEAdaptiveLineReader(int bpp) {
    if (bpp < 1 || bpp > RLEAdaptiveConst::maxBpp)
        throw std::invalid_argument(
            fmt::format("RLEAdaptiveLineReader: bpp {} is outside 1..{}", bpp, RLEAdaptiveConst::maxBpp));
    _bppOffset = RLEAdaptiveConst::maxBpp - bpp;
    // Below the flag bit lie bpp value bits, and the rest hold the length: bpp 2 gives a shift of
    // 5 and a mask of 31. At bpp 7 the mask is 0, so a non-zero run is one pixel long.
    _offsetMask = uint8_t(0xFF >> (bpp + 1));
}

RLELine RLEAdaptiveLineReader::Read(BinaryReader& reader) {
    uint8_t b = reader.ReadByte();
    // A clear top bit means value 0, with the whole byte as length - 1. Otherwise the value is
    // stored less one: at bpp 2, 0xA5 gives value 1 + 1 = 2 and offset 5, a run of 6 pixels.
    if ((b & _defaultMask) == 0) return {0, b};
    return {uint8_t(((b & _defaultInverseMask) >> _bppOffset) + 1), uint8_t(b & _offsetMask)};
}

RLEAdaptiveLineWriter::RLEAdaptiveLineWriter(int bpp) : _bpp(bpp) {
    if (bpp < 1 || bpp >= RLEAdaptiveConst::maxBpp)
        throw std::invalid_argument(
            fmt::format("RLEAdaptiveLineWriter: bpp {} is outside 1..{}", bpp, RLEAdaptiveConst::maxBpp - 1));
}

// These limits are one below what Write accepts: at bpp 2 the compressor ends non-zero runs at 31
// pixels, though Write takes 32.
int RLEAdaptiveLineWriter::GetLineMax(uint8_t value) const {
    if (value == 0) return RLEAdaptiveConst::value0LineMax;
    return (1 << (RLEAdaptiveConst::maxBpp - _bpp)) - 1;
}

void RLEAdaptiveLineWriter::Write(RLELine line, BinaryWriter& writer) {
    if (line.Value == 0) {
        CheckRun(*this, line, 128, "adaptive form");
        writer.WriteByte(line.Offset);
        return;
    }
    CheckRun(*this, line, 1 << (RLEAdaptiveConst::maxBpp - _bpp), "adaptive form");
    writer.WriteByte(uint8_t(0x80 + ((line.Value - 1) << (RLEAdaptiveConst::maxBpp - _bpp)) + line.Offset));
}

void RLEDecompressor::Read(BinaryReader& reader) {
    int32_t n = reader.ReadInt32();
    if (n < 0) throw FillMapError(fmt::format("negative run count {}", n));
    for (int32_t i = 0; i < n; ++i) {
        try {
            _lines.push_back(_reader.Read(reader));
        } catch (const FillMapError&) {
            // Rethrown to say how far reading got. The runs read before the failure stay in
            // _lines.
            throw FillMapError(fmt::format("stream ends after {} of {} runs", i, n));
        }
    }
}

std::vector<uint8_t> RLEDecompressor::Decompress() const {
    // Summing the lengths first lets the output be allocated once.
    size_t total = 0;
    for (const RLELine& line : _lines) total += size_t(line.Length());
    std::vector<uint8_t> out(total);
    size_t pos = 0;
    for (const RLELine& line : _lines) {
        std::memset(out.data() + pos, line.Value, size_t(line.Length()));
        pos += size_t(line.Length());
    }
    return out;
}

void RLECompressor::LoadBytes(std::span<const uint8_t> bytes) {
    // Cleared before any check can throw, so a failed load keeps no runs of an earlier image. Runs
    // found before a bad pixel do remain.
    _lines.clear();
    if (bytes.empty()) throw FillMapError("cannot compress an empty pixel array");
    auto checkValue = [&](uint8_t v) {
        if (v > _writer.MaxValue())
            throw FillMapError(
                fmt::format("pixel value {} is above the form's maximum {}", v, _writer.MaxValue()));
    };
    uint8_t current = bytes[0];
    checkValue(current);
    int lineMax = _writer.GetLineMax(current);
    int count = 0;
    for (uint8_t b : bytes) {
        // A run ends when the value changes or the form's limit is reached: in RLE64, 70 equal
        // pixels become runs of 64 and 6. Checking values only here is enough, since a run has a
        // single value.
        if (count == lineMax || b != current) {
            _lines.push_back({current, uint8_t(count - 1)});
            checkValue(b);
            count = 1;
            lineMax = _writer.GetLineMax(b);
        } else {
            ++count;
        }
        current = b;
    }
    // No later pixel closes the last run, so it is added here.
    if (count > 0) _lines.push_back({current, uint8_t(count - 1)});
}

void RLECompressor::Write(BinaryWriter& writer) {
    writer.WriteInt32(int32_t(_lines.size()));
    for (const RLELine& line : _lines) _writer.Write(line, writer);
}

std::vector<uint8_t> RLECompressor::Compress() {
    BinaryWriter writer;
    Write(writer);
    return writer.Take();
}

namespace {
// The run records of a stream whose header is sound.
std::span<const uint8_t> CheckedRuns(std::span<const uint8_t> stream) {
    BinaryReader reader(stream);
    int32_t n;
    try {
        n = reader.ReadInt32();
    } catch (const FillMapError&) {
        throw FillMapError(fmt::format("stream of {} bytes has no run count", stream.size()));
    }
    if (n < 0) throw FillMapError(fmt::format("negative run count {}", n));
    // An RLE64 run takes one byte, so the bytes left equal the runs available. Bytes beyond the n
    // runs are left out of the returned span.
    if (size_t(n) > reader.Remaining())
        throw FillMapError(fmt::format("stream ends after {} of {} runs", reader.Remaining(), n));
    return {reader.Current(), size_t(n)};
}

// Every pixel value an RLE64 run can hold, as a block of a run's longest length.
struct RunBlocks {
    alignas(64) uint8_t block[4][RLE64Const::lineMax];
    RunBlocks() {
        for (int v = 0; v < 4; ++v) std::memset(block[v], v, sizeof block[v]);
    }
};
const RunBlocks kRunBlocks;

// A run is stored as one whole 64-byte block, running on past its end; the next run overwrites
// that, and the last run's overrun stays within the slack. Where the processor has AVX2 the
// block goes out in two 32-byte stores instead of four 16-byte ones.
void StoreRunsPlain(const uint8_t* runs, size_t count, uint8_t* out) {
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = runs[i];
        std::memcpy(out + pos, kRunBlocks.block[b >> RLE64Const::offset], RLE64Const::lineMax);
        // Moves on by the run's real length, not the block's: after a run of 3 the next block
        // starts at 3 and overwrites the surplus.
        pos += size_t(b & RLE64Const::offsetMask) + 1;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The attribute enables AVX2 for this function alone, so it may be called only after the processor
// check in StoreRuns.
__attribute__((target("avx2"))) void StoreRunsAvx2(const uint8_t* runs, size_t count, uint8_t* out) {
    const __m256i fill[4] = {_mm256_set1_epi8(0), _mm256_set1_epi8(1), _mm256_set1_epi8(2),
                             _mm256_set1_epi8(3)};
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = runs[i];
        __m256i v = fill[b >> RLE64Const::offset];
        size_t len = size_t(b & RLE64Const::offsetMask) + 1;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + pos), v);
        // Runs of up to 32 pixels are complete after the first store.
        if (len > 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + pos + 32), v);
        pos += len;
    }
}

void StoreRuns(const uint8_t* runs, size_t count, uint8_t* out) {
    // Being static, the processor query runs once, on the first call.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        StoreRunsAvx2(runs, count, out);
    else
        StoreRunsPlain(runs, count, out);
}
#else
void StoreRuns(const uint8_t* runs, size_t count, uint8_t* out) { StoreRunsPlain(runs, count, out); }
#endif
}  // namespace

void DecodeRLE64(std::span<const uint8_t> stream, uint8_t* out, size_t count) {
    std::span<const uint8_t> checked = CheckedRuns(stream);
    const uint8_t* runs = checked.data();
    const int32_t n = int32_t(checked.size());
    size_t pos = 0;
    for (int32_t i = 0; i < n && pos < count; ++i) {
        RLELine line = RLELine64Reader::Decode(runs[i]);
        // Cutting the last run to the pixels left keeps writes within count, so this form needs no
        // slack.
        size_t len = std::min(size_t(line.Length()), count - pos);
        std::memset(out + pos, line.Value, len);
        pos += len;
    }
    // Known only after writing, so a short stream leaves its decoded pixels in `out`.
    if (pos < count) throw FillMapError(fmt::format("decoded {} pixels, expected {}", pos, count));
}

void DecodeRLE64Fast(std::span<const uint8_t> stream, uint8_t* out, size_t count) {
    std::span<const uint8_t> checked = CheckedRuns(stream);
    const uint8_t* runs = checked.data();
    const size_t n = checked.size();
    // How many runs reach `count`, found before any write: in blocks of 32 runs (whose lengths
    // the compiler sums with vector adds), then run by run within the last block.
    size_t pos = 0, used = 0;
    constexpr size_t kBlock = 32;
    while (used + kBlock <= n) {
        // Starts at 32 because each of the 32 runs stores its length less one.
        size_t sum = kBlock;
        for (size_t j = 0; j < kBlock; ++j) sum += runs[used + j] & RLE64Const::offsetMask;
        // The block that reaches count is not consumed, so the loop below can stop at the exact
        // run. Counting it whole would let later runs be stored beyond the slack.
        if (pos + sum >= count) break;
        pos += sum;
        used += kBlock;
    }
    while (used < n && pos < count) pos += size_t(runs[used++] & RLE64Const::offsetMask) + 1;
    if (pos < count) throw FillMapError(fmt::format("decoded {} pixels, expected {}", pos, count));

    // The last used run starts before count, so its 64-byte block ends within count + DecodeSlack.
    // With count 100 and runs of 64, two runs are used and writing ends at 128, below 164.
    StoreRuns(runs, used, out);
}

}  // namespace Tavo::Game::Coloring::Core::RLECompression
