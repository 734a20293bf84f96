/*
 * Turns RGBA images into PNG bytes and back, and saves them from a worker. The encoder splits the
 * rows into bands, filters and deflates each into its own buffer, then joins the buffers in order
 * between a hand-written zlib header and a combined checksum. That works because the bands are raw
 * deflate pieces ending on byte boundaries. The decoder returns a four-channel texture whatever
 * the file's channel count.
 */
#include "coloring/painter/PictureCodec.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include <zlib.h>

#include "core/asyncs/TaskExtension.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/tasks/Task.h"

namespace Pigmo::Minigames::Coloring::PictureCodec {

namespace {

// Most significant byte first, as PNG and the zlib trailer require.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The length counts the data alone, while the CRC covers the type and the data, so it starts at
// the type's first byte. The type must have four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    Put32(out, uint32_t(size));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
    Put32(out, uint32_t(crc));
}

// Each worker writes to its own Band, so no lock is needed. Errors travel as text because an
// exception leaving a thread would end the program. An Adler-32 of 1 is the value for no input.
struct Band {
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    size_t filteredSize = 0;
    std::string error;
};

// Rows [y0, y1) filtered with "up" and deflated as raw blocks; the last band finishes the stream.
void DeflateBand(const Engine::Image& im, int y0, int y1, bool last, Band& band) {
    const size_t rowBytes = size_t(im.width) * 4;
    std::vector<uint8_t> line(rowBytes + 1);
    z_stream z{};
    // The negative window size selects raw deflate without header or checksum, which lets the
    // bands be joined end to end.
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        band.error = "deflate cannot start";
        return;
    }
    // Sized up front for the whole band, with 64 spare bytes for the flush marker, so the loop
    // never has to swap output buffers.
    band.deflated.resize(deflateBound(&z, uLong((rowBytes + 1) * size_t(y1 - y0))) + 64);
    z.next_out = band.deflated.data();
    z.avail_out = uInt(band.deflated.size());
    for (int y = y0; y < y1; ++y) {
        const uint8_t* cur = im.row(y);
        line[0] = 2;  // up
        if (y == 0)
            std::copy(cur, cur + rowBytes, line.begin() + 1);
        else {
            // For a band's first row this reads the last row of the band before. Bands divide the
            // compression, not the filtering, and the image is only read, so threads may share it.
            const uint8_t* prev = im.row(y - 1);
            // Wraps modulo 256: 10 - 250 is stored as 16, and the decoder gets 250 + 16 = 266,
            // which is 10 again.
            for (size_t i = 0; i < rowBytes; ++i) line[i + 1] = uint8_t(cur[i] - prev[i]);
        }
        // The checksum covers the filtered bytes, filter byte included, since those are what
        // inflating gives back.
        band.adler = adler32(band.adler, line.data(), uInt(line.size()));
        band.filteredSize += line.size();
        z.next_in = line.data();
        z.avail_in = uInt(line.size());
        // A sync flush ends the band on a byte boundary without marking the stream's end, so the
        // next band can follow; Z_FINISH belongs to the last band alone.
        int flush = y + 1 == y1 ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH;
        int rc = deflate(&z, flush);
        if (rc == Z_STREAM_ERROR || z.avail_in != 0) {
            band.error = "deflate failed";
            break;
        }
    }
    band.deflated.resize(band.deflated.size() - z.avail_out);
    deflateEnd(&z);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Engine::Image& im, int bands) {
    if (im.channels != 4 || im.empty() || im.pixels.size() != size_t(im.width) * size_t(im.height) * 4)
        throw Engine::ImageError("PictureCodec.EncodePng: expected a non-empty RGBA image, got " +
                                 std::to_string(im.width) + "x" + std::to_string(im.height) + "x" +
                                 std::to_string(im.channels));
    // Gives a band at least 16 rows: an image 100 rows high gets at most 6 bands, and one under 32
    // rows gets a single band.
    bands = std::clamp(bands, 1, std::max(1, im.height / 16));
    std::vector<Band> parts(static_cast<size_t>(bands));
    {
        // The closing brace joins these threads, so the parts are complete before they are read
        // below.
        std::vector<std::jthread> workers;
        for (int b = 1; b < bands; ++b)
            workers.emplace_back([&, b] {
                // Neighbouring bands share the same rounded boundary, so no row is lost or
                // repeated: 100 rows in 3 bands split at 33 and 66.
                DeflateBand(im, im.height * b / bands, im.height * (b + 1) / bands, b + 1 == bands,
                            parts[size_t(b)]);
            });
        DeflateBand(im, 0, im.height / bands, bands == 1, parts[0]);
    }
    // The zlib header (deflate with a 32 KB window), written by hand because the bands carry none.
    std::vector<uint8_t> idat{0x78, 0x01};
    uLong adler = 1;
    for (auto& p : parts) {
        if (!p.error.empty()) throw Engine::ImageError("PictureCodec.EncodePng: " + p.error);
        idat.insert(idat.end(), p.deflated.begin(), p.deflated.end());
        // Combining needs the length of the appended part and must follow row order; it gives the
        // checksum of the whole without reading the rows again.
        adler = adler32_combine(adler, p.adler, z_off_t(p.filteredSize));
    }
    Put32(idat, uint32_t(adler));

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, uint32_t(im.width));
    Put32(ihdr, uint32_t(im.height));
    // 8 bits a channel, colour type 6 (RGBA), standard compression and filtering, no interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(out, "IHDR", ihdr.data(), ihdr.size());
    constexpr size_t kChunk = size_t(1) << 20;
    // PNG lets one zlib stream run over several IDAT chunks, so the cuts may fall anywhere.
    for (size_t at = 0; at < idat.size(); at += kChunk)
        Chunk(out, "IDAT", idat.data() + at, std::min(kChunk, idat.size() - at));
    Chunk(out, "IEND", nullptr, 0);
    return out;
}

Engine::TexturePtr DecodePng(const std::vector<uint8_t>& bytes, size_t maxPixels, std::string name) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin()))
        throw Engine::ImageError("not a PNG file");
    Engine::Image image = Engine::ImageCodec::DecodePng(bytes.data(), bytes.size(), maxPixels);
    if (image.channels != 4) {
        // Gray or RGB pictures come in opaque, as the file shows them.
        Engine::Image rgba(image.width, image.height, 4);
        for (size_t i = 0, n = size_t(image.width) * size_t(image.height); i < n; ++i) {
            const uint8_t* s = image.pixels.data() + i * size_t(image.channels);
            uint8_t* d = rgba.pixels.data() + i * 4;
            if (image.channels >= 3)
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
            else
                d[0] = d[1] = d[2] = s[0];
            // Two channels are gray and alpha, so that alpha is kept; the other converted kinds
            // get 255.
            d[3] = image.channels == 2 ? s[1] : 255;
        }
        image = std::move(rgba);
    }
    return Engine::Texture::FromImage(image, std::move(name));
}

Tavo::Core::Asyncs::Promise<> WriteAsync(std::string path, Engine::Image rgba) {
    // The task owns both the path and the image, so the caller need not keep either alive.
    auto task = Engine::TaskRun([path = std::move(path), image = std::move(rgba)] {
        unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        // hardware_concurrency may return 0, hence the floor of 1 above. The cap of 8 limits the
        // threads per save.
        auto bytes = EncodePng(image, int(std::min(8u, cores)));
        Engine::Files::WriteAllBytes(path, bytes);
    });
    return Tavo::Core::Asyncs::TaskExtension::ToPromise(std::move(task));
}

}  // namespace Pigmo::Minigames::Coloring::PictureCodec
