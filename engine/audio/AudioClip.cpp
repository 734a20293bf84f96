/*
 * Produces clips of interleaved 16-bit samples from WAV bytes, a WAV file or a generated sine
 * wave. LoadWav reads the file and hands its bytes to FromWav; FromWav and Tone both end in the
 * constructor, which checks channel count and sample rate. Bad input is reported by throwing
 * AudioClipError.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/math/Mathf.h"

namespace Engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _frequency(frequency) {
    if (channels < 1 || channels > 8)
        throw AudioClipError("AudioClip '" + _name + "': " + std::to_string(channels) +
                             " channels, expected 1 to 8");
    if (frequency < 1000 || frequency > 384000)
        throw AudioClipError("AudioClip '" + _name + "': sample rate " + std::to_string(frequency) +
                             ", expected 1000 to 384000");
    // Drops a trailing partial frame, so 7 stereo samples become 6. The channel check above must
    // come first, as zero channels would divide by zero.
    _samples.resize(_samples.size() - _samples.size() % size_t(channels));
}

namespace {
// Assembles little-endian bytes by hand, so neither the host's byte order nor the pointer's
// alignment matters.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
}  // namespace

// Walks the chunks first and decodes after the loop, so the format chunk may come before or after
// the data. Unknown chunks are skipped, and a repeated chunk replaces the earlier one.
std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> b, std::string name) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<AudioClip> {
        throw AudioClipError("AudioClip '" + name + "': " + what);
    };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        uint32_t size = U32(chunk + 4);
        size_t body = pos + 8;
        // Compares by subtraction because adding a huge size could overflow; the loop condition
        // keeps body within the buffer.
        if (size > b.size() - body) {
            if (std::memcmp(chunk, "data", 4) != 0) return fail("chunk runs past the end of the file");
            size = uint32_t(b.size() - body);  // a short data chunk: keep what is there
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return fail("format chunk is too short");
            format = U16(b.data() + body);
            channels = U16(b.data() + body + 2);
            rate = U32(b.data() + body + 4);
            bits = U16(b.data() + body + 14);
            // The extensible form keeps the real format code at offset 24, hence the 26-byte
            // minimum.
            if (format == 0xFFFE && size >= 26) format = U16(b.data() + body + 24);  // extensible
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = size;
        }
        // Chunks are padded to even length: a 5-byte body advances 8 + 5 + 1 = 14 bytes.
        pos = body + size + (size & 1);
    }
    if (!format) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    // Past this check bits is 8, 16, 24 or 32, so width is 1 to 4 and the division below is sound.
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) &&
        !(format == 3 && bits == 32))
        return fail("format " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits, expected PCM 8/16/24/32 or float 32");
    if (channels < 1 || channels > 8) return fail(std::to_string(channels) + " channels, expected 1 to 8");
    const size_t width = size_t(bits / 8);
    // Leftover bytes are ignored: 7 bytes of 16-bit data give 3 samples.
    const size_t count = dataSize / width;
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * width;
        int16_t v = 0;
        if (format == 3) {
            float f;
            std::memcpy(&f, s, 4);
            // NaN and infinity become silence, and clamping keeps the scaled result within -32767
            // to 32767.
            f = std::isfinite(f) ? Mathf::Clamp(f, -1.0f, 1.0f) : 0.0f;
            v = int16_t(std::lrint(f * 32767.0f));
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives
            // 32512.
            v = int16_t((int(s[0]) - 128) << 8);
        } else {
            // For 24-bit input this reads bytes 1 and 2; the lower bits are cut off, not rounded.
            v = int16_t(U16(s + width - 2));  // the top 16 bits
        }
        out[i] = v;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(out), channels, int(rate));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AudioClipError("AudioClip '" + path.string() + "': cannot open the file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The clip is named after the file without its extension, so click.wav becomes "click".
    return FromWav(bytes, path.stem().string());
}

// Generates a mono clip. The sample count is truncated, and a zero, negative or non-finite
// duration gives an empty clip. Clamping the amplitude to 0..1 keeps peaks within 16 bits.
std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hz, float seconds, float amplitude,
                                           int rate) {
    size_t n = std::isfinite(seconds) && seconds > 0 ? size_t(seconds * float(rate)) : 0;
    std::vector<int16_t> s(n);
    const double a = Mathf::Clamp01(amplitude) * 32767.0;
    for (size_t i = 0; i < n; ++i)
        s[i] = int16_t(std::lrint(a * std::sin(2.0 * 3.14159265358979 * hz * double(i) / rate)));
    return std::make_shared<AudioClip>(std::move(name), std::move(s), 1, rate);
}

}  // namespace Engine
