#pragma once
// Run-length codec of fill maps. Three stream forms share one layout: a little-endian signed
// 32-bit run count N followed by N run records. Fill-map assets use RLE64 (one byte a run: value
// in bits 7-6, length - 1 in bits 5-0); RLE256 and the adaptive form serve the offline maker.
// Readers throw FillMapError when the stream ends early; writers throw on a run their form cannot
// hold instead of silently overflowing the byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "coloring/fillmap/FillMapError.h"

namespace Tavo::Game::Coloring::Core::RLECompression {

using Pigmo::Minigames::Coloring::FillMapError;

// Little-endian reader over bytes it does not own.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> data) : _data(data) {}
    uint8_t ReadByte() {
        if (_pos >= _data.size()) throw FillMapError("unexpected end of stream");
        return _data[_pos++];
    }
    int32_t ReadInt32();
    size_t Remaining() const { return _data.size() - _pos; }
    size_t Position() const { return _pos; }
    const uint8_t* Current() const { return _data.data() + _pos; }
    void Skip(size_t n);
    void Close() { _pos = _data.size(); }

private:
    std::span<const uint8_t> _data;
    size_t _pos = 0;
};

class BinaryWriter {
public:
    void WriteByte(uint8_t b) { _bytes.push_back(b); }
    void WriteInt32(int32_t v);
    const std::vector<uint8_t>& Bytes() const { return _bytes; }
    std::vector<uint8_t> Take() { return std::move(_bytes); }

private:
    std::vector<uint8_t> _bytes;
};

// One run: the 16-bit view has Value in the low byte and Offset (length - 1) in the high byte.
struct RLELine {
    uint8_t Value = 0;
    uint8_t Offset = 0;
    uint16_t Bits() const { return uint16_t(Value | (Offset << 8)); }
    static RLELine FromBits(uint16_t bits) { return {uint8_t(bits & 0xFF), uint8_t(bits >> 8)}; }
    int Length() const { return Offset + 1; }
    bool operator==(const RLELine&) const = default;
};

enum class RLEFormat : int32_t { None = 0, RLE256 = 1, RLE64 = 2, RLEAdaptive2Bpp = 3, RLEAdaptive4Bpp = 4 };

struct RLE64Const {
    static constexpr int lineMax = 64;
    static constexpr int offsetMask = 63;
    static constexpr int offset = 6;
};
struct RLE256Const {
    static constexpr int lineMax = 255;
};
struct RLEAdaptiveConst {
    static constexpr int value0LineMax = 127;
    static constexpr int maxBpp = 7;
    static constexpr int value0Bpp = 1;
};

class IRLELineReader {
public:
    virtual ~IRLELineReader() = default;
    virtual RLELine Read(BinaryReader& reader) = 0;
};

class IRLELineWriter {
public:
    virtual ~IRLELineWriter() = default;
    virtual int GetLineMax(uint8_t value) const = 0;
    virtual void Write(RLELine line, BinaryWriter& writer) = 0;
    // The largest pixel value the form stores.
    virtual int MaxValue() const = 0;
};

class RLEAdaptiveLine {
public:
    virtual ~RLEAdaptiveLine() = default;
    virtual void Write(BinaryWriter& writer) = 0;
};

class RLELine64Reader final : public IRLELineReader {
public:
    static RLELine Decode(uint8_t b) {
        return {uint8_t(b >> RLE64Const::offset), uint8_t(b & RLE64Const::offsetMask)};
    }
    RLELine Read(BinaryReader& reader) override { return Decode(reader.ReadByte()); }
};

class RLELine64Writer final : public IRLELineWriter {
public:
    int GetLineMax(uint8_t) const override { return RLE64Const::lineMax; }
    void Write(RLELine line, BinaryWriter& writer) override;
    int MaxValue() const override { return 3; }
};

class RLELine256Reader final : public IRLELineReader {
public:
    RLELine Read(BinaryReader& reader) override;
};

class RLELine256Writer final : public IRLELineWriter {
public:
    int GetLineMax(uint8_t) const override { return RLE256Const::lineMax; }
    void Write(RLELine line, BinaryWriter& writer) override;
    int MaxValue() const override { return 255; }
};

// Value 0 (ink) gets the long runs; other values share the remaining bits of the byte.
class RLEAdaptiveLineReader final : public IRLELineReader {
public:
    // bpp 1..7.
    explicit RLEAdaptiveLineReader(int bpp);
    RLELine Read(BinaryReader& reader) override;

private:
    static constexpr uint8_t _defaultMask = 0x80;
    static constexpr uint8_t _defaultInverseMask = uint8_t(~0x80);
    int _bppOffset;
    uint8_t _offsetMask;
};

class RLEAdaptiveLineWriter final : public IRLELineWriter {
public:
    // bpp 1..6: at 7 bits no run of a non-zero value fits.
    explicit RLEAdaptiveLineWriter(int bpp);
    int GetLineMax(uint8_t value) const override;
    void Write(RLELine line, BinaryWriter& writer) override;
    int MaxValue() const override { return 1 << _bpp; }

private:
    int _bpp;
};

class RLEDecompressor {
public:
    explicit RLEDecompressor(IRLELineReader& reader) : _reader(reader) {}
    // Reads N and then N runs, appending them.
    void Read(BinaryReader& reader);
    std::vector<uint8_t> Decompress() const;
    const std::vector<RLELine>& Lines() const { return _lines; }

private:
    IRLELineReader& _reader;
    std::vector<RLELine> _lines;
};

class RLECompressor {
public:
    explicit RLECompressor(IRLELineWriter& writer) : _writer(writer) {}
    void LoadBytes(std::span<const uint8_t> bytes);
    void Write(BinaryWriter& writer);
    void Compress(BinaryWriter& writer) { Write(writer); }
    std::vector<uint8_t> Compress();
    const std::vector<RLELine>& Lines() const { return _lines; }

private:
    IRLELineWriter& _writer;
    std::vector<RLELine> _lines;
};

// Decodes an RLE64 stream straight into `out` (count pixels). Runs past the end are ignored;
// throws FillMapError when the stream ends early or decodes fewer than count pixels. This is the
// straightforward loop, one clamped memset a run; the fast form below gives identical pixels.
void DecodeRLE64(std::span<const uint8_t> stream, uint8_t* out, size_t count);

// Bytes past `count` that DecodeRLE64Fast may write.
inline constexpr size_t DecodeSlack = 64;
// As DecodeRLE64, but every run is stored as one whole 64-byte block, so `out` must have room for
// count + DecodeSlack bytes (what lies past `count` afterwards is garbage). The stream is checked
// in full before anything is written: a bad stream leaves `out` untouched.
void DecodeRLE64Fast(std::span<const uint8_t> stream, uint8_t* out, size_t count);

}  // namespace Tavo::Game::Coloring::Core::RLECompression
