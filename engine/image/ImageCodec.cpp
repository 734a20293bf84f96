/*
 * Converts between PNG or JPEG bytes in memory and Image. A decode checks the signature, reads the
 * header in one phase, tests the size against the limits, and then allocates the pixels and reads
 * the rows in a later phase. An encode checks the image and its setting first and writes
 * everything in a single phase. A phase returns false after a library error, and the public
 * function turns the message left in PngState or JpegError into an ImageError.
 */
#include "engine/image/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

// Both libraries report fatal errors through a callback that must not return. Throwing a C++
// exception through their C frames is undefined, so the callbacks record the message and
// longjmp back to a setjmp in a small "phase" function. Those functions hold no object with a
// destructor, so the jump skips nothing; every allocation we own happens between phases, and
// the exception is thrown only after the jump has landed in ordinary C++ code.

namespace Engine::ImageCodec {

namespace {

constexpr size_t MessageSize = 200;

// dest must have room for MessageSize bytes. Longer text is cut and still terminated, and nothing
// here needs a destructor, so the error callbacks can jump straight afterwards.
void CopyMessage(char* dest, const char* text) {
    std::snprintf(dest, MessageSize, "%s", text ? text : "unknown error");
}

// Dividing avoids the overflow that width * height could have, and the zero test must come first
// to keep the division valid. With the default limit of 67108864, a 10000 x 7000 image fails
// because 67108864 / 7000 is 9586, less than 10000.
void CheckPixelLimit(const char* format, size_t width, size_t height, size_t maxPixels) {
    if (width == 0 || height == 0) throw ImageError(std::string(format) + " decode: image has no pixels");
    if (width > maxPixels / height)
        throw ImageError(std::string(format) + " decode: " + std::to_string(width) + "x" +
                         std::to_string(height) + " exceeds the limit of " + std::to_string(maxPixels) +
                         " pixels");
    // Also guarantees that both sides fit the int casts the decoders make afterwards.
    if (width > MaxSide || height > MaxSide)
        throw ImageError(std::string(format) + " decode: " + std::to_string(width) + "x" +
                         std::to_string(height) + " exceeds the limit of " + std::to_string(MaxSide) +
                         " pixels a side");
}

void CheckEncodable(const char* format, const Image& image) {
    if (image.width <= 0 || image.height <= 0)
        throw ImageError(std::string(format) + " encode: image is empty (" + std::to_string(image.width) +
                         "x" + std::to_string(image.height) + ")");
    if (image.channels != 1 && image.channels != 3 && image.channels != 4)
        throw ImageError(std::string(format) + " encode: channels is " + std::to_string(image.channels) +
                         ", expected 1, 3 or 4");
    // The fields of Image are public, so the buffer may not match the dimensions. The encoders
    // compute row pointers from width and channels and would read past the end of a shorter
    // buffer.
    size_t expected = size_t(image.width) * size_t(image.height) * size_t(image.channels);
    if (image.pixels.size() != expected)
        throw ImageError(std::string(format) + " encode: pixel buffer holds " +
                         std::to_string(image.pixels.size()) + " bytes, expected " +
                         std::to_string(expected));
}

// ---- PNG ----------------------------------------------------------------------------------

struct PngState {
    // Reading uses data, size and pos; writing uses out and outOfMemory. Both directions share
    // message.
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Stays at or below size, which keeps the unsigned subtraction in PngRead from wrapping.
    size_t pos = 0;
    // Borrowed from EncodePng, which owns the vector.
    std::vector<uint8_t>* out = nullptr;
    bool outOfMemory = false;
    char message[MessageSize] = {};
};

// Lands in the setjmp of the phase that is running. Each phase therefore sets its own jump point
// before any other libpng call: one left by an earlier phase would refer to a function that has
// already returned.
void PngError(png_structp png, png_const_charp text) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    CopyMessage(state->message, text);
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep dest, size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    // With size 100 and pos 90, a request for 20 bytes fails because only 10 remain. png_error
    // does not return, so the copy below is not reached.
    if (state->size - state->pos < length) png_error(png, "file is truncated");
    std::memcpy(dest, state->data + state->pos, length);
    state->pos += length;
}

void PngWrite(png_structp png, png_bytep src, size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    try {
        state->out->insert(state->out->end(), src, src + length);
    } catch (...) {
        state->outOfMemory = true;
    }
    // Outside the handler: leaving a catch block by longjmp would leak the exception.
    if (state->outOfMemory) png_error(png, "out of memory");
}

// The output goes to a vector, so there is nothing to flush.
void PngFlush(png_structp) {}

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
};

bool PngReadHeader(png_structp png, png_infop info, PngHeader* header) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Stops before the image data, so the caller learns the dimensions before it has to allocate
    // for them.
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    return true;
}

// Must run after PngReadHeader and before PngReadRows. The transforms are requested first, and
// png_read_update_info then applies them to info, so the channel count read at the end describes
// the rows as they will be delivered.
bool PngSetTransforms(png_structp png, png_infop info, PngHeader* header) {
    if (setjmp(png_jmpbuf(png))) return false;
    int colorType = png_get_color_type(png, info);
    // Palettes, low bit depths and tRNS become plain 8-bit channels.
    png_set_expand(png);
    // Image holds one byte a channel, so 16-bit samples are scaled down to 8.
    png_set_scale_16(png);
    // Looks at the file's own color type, not the transformed one. A palette file with tRNS counts
    // as color with alpha and ends with 4 channels; plain gray keeps 1; gray with tRNS is widened
    // to 4.
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    bool isGray = !(colorType & PNG_COLOR_MASK_COLOR);
    // Gray with alpha has no two-channel form in Image; it widens to RGBA.
    if (isGray && hasAlpha) png_set_gray_to_rgb(png);
    // Lets png_read_image make all the passes an interlaced file needs, so rows come out complete.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header->channels = png_get_channels(png, info);
    return true;
}

// rows needs one pointer for each image row, each with room for width * channels bytes after the
// transforms.
bool PngReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its last row is still reported as an
    // error.
    png_read_end(png, nullptr);
    return true;
}

// The level and IHDR have to be set before png_write_info, which writes the header. The caller
// builds rows because a vector created here would have a destructor that the jump could skip.
bool PngWriteAll(png_structp png, png_infop info, const Image* image, png_bytepp rows, int level) {
    if (setjmp(png_jmpbuf(png))) return false;
    int colorType = image->channels == 1   ? PNG_COLOR_TYPE_GRAY
                    : image->channels == 3 ? PNG_COLOR_TYPE_RGB
                                           : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(image->width), png_uint_32(image->height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// Owns libpng's read and info structs for one decode. The PngState is borrowed, serves as both
// error and input pointer, and must outlive the reader.
class PngReader {
public:
    explicit PngReader(PngState* state) {
        _png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, PngError, PngWarning);
        if (!_png) throw ImageError("PNG decode: out of memory");
        _info = png_create_info_struct(_png);
        // The destructor does not run when a constructor throws, so the read struct is released by
        // hand here.
        if (!_info) {
            png_destroy_read_struct(&_png, nullptr, nullptr);
            throw ImageError("PNG decode: out of memory");
        }
        png_set_read_fn(_png, state, PngRead);
    }
    ~PngReader() { png_destroy_read_struct(&_png, &_info, nullptr); }
    // A copy would destroy the same structs a second time.
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    png_structp png() const { return _png; }
    png_infop info() const { return _info; }

private:
    png_structp _png = nullptr;
    png_infop _info = nullptr;
};

// The write-side counterpart of PngReader, with the same ownership rules; the bytes libpng
// produces go through PngWrite to the vector in PngState.
class PngWriter {
public:
    explicit PngWriter(PngState* state) {
        _png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, PngError, PngWarning);
        if (!_png) throw ImageError("PNG encode: out of memory");
        _info = png_create_info_struct(_png);
        if (!_info) {
            png_destroy_write_struct(&_png, nullptr);
            throw ImageError("PNG encode: out of memory");
        }
        png_set_write_fn(_png, state, PngWrite, PngFlush);
    }
    ~PngWriter() { png_destroy_write_struct(&_png, &_info); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    png_structp png() const { return _png; }
    png_infop info() const { return _info; }

private:
    png_structp _png = nullptr;
    png_infop _info = nullptr;
};

// ---- JPEG ---------------------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: the library knows only this part, and JpegErrorExit casts its
    // address back to JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[MessageSize];
};

// err->jump has to have been set by the running phase, because the library does not expect
// error_exit to return.
void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    CopyMessage(err->message, text);
    std::longjmp(err->jump, 1);
}

// A negative level marks a warning; other levels are trace messages and are ignored.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
    // The library pads a truncated stream with gray and carries on; a half-gray picture is
    // corrupt data, so that one warning is fatal here. Other warnings stay quiet.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) cinfo->err->error_exit(cinfo);
    if (level < 0) cinfo->err->num_warnings++;
}

// Keeps the library from printing messages to stderr.
void JpegOutputMessage(j_common_ptr) {}

// jpeg_std_error fills in every handler, so the replacements must follow it. The caller attaches
// mgr to cinfo before the first phase, since even creating the object can report an error.
void InitJpegError(JpegError* err) {
    jpeg_std_error(&err->mgr);
    err->mgr.error_exit = JpegErrorExit;
    err->mgr.emit_message = JpegEmitMessage;
    err->mgr.output_message = JpegOutputMessage;
    err->message[0] = '\0';
}

struct JpegHeader {
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    int channels = 0;
    // Carried out as a flag so that DecodeJpeg can throw once the phase has returned.
    bool unsupported = false;
};

bool JpegReadHeader(jpeg_decompress_struct* cinfo, JpegError* err, const uint8_t* data, size_t size,
                    JpegHeader* header) {
    if (setjmp(err->jump)) return false;
    jpeg_create_decompress(cinfo);
    // Keeps a pointer to data and makes no copy, so the bytes must stay alive until the last row
    // is read.
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    header->width = cinfo->image_width;
    header->height = cinfo->image_height;
    // The output color space is chosen between jpeg_read_header, which sets a default, and
    // jpeg_start_decompress, which uses it. Grayscale stays at 1 channel; everything else except
    // CMYK and YCCK is delivered as 3-channel RGB.
    if (cinfo->jpeg_color_space == JCS_GRAYSCALE) {
        cinfo->out_color_space = JCS_GRAYSCALE;
        header->channels = 1;
    } else if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
        header->unsupported = true;
    } else {
        cinfo->out_color_space = JCS_RGB;
        header->channels = 3;
    }
    return true;
}

// Needs the cinfo that JpegReadHeader prepared, and a buffer of stride * height bytes.
bool JpegReadRows(jpeg_decompress_struct* cinfo, JpegError* err, uint8_t* pixels, size_t stride) {
    if (setjmp(err->jump)) return false;
    jpeg_start_decompress(cinfo);
    while (cinfo->output_scanline < cinfo->output_height) {
        // output_scanline advances as rows are read, so the pointer is worked out afresh each
        // time. For a 640-pixel RGB image the stride is 1920 and row 3 starts at byte 5760.
        JSAMPROW row = pixels + size_t(cinfo->output_scanline) * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool JpegWriteAll(jpeg_compress_struct* cinfo, JpegError* err, const Image* image, int quality,
                  unsigned char** buffer, unsigned long* length) {
    if (setjmp(err->jump)) return false;
    jpeg_create_compress(cinfo);
    // With *buffer null the library allocates the output itself with malloc and grows it as
    // needed; the caller must free it.
    jpeg_mem_dest(cinfo, buffer, length);
    cinfo->image_width = JDIMENSION(image->width);
    cinfo->image_height = JDIMENSION(image->height);
    cinfo->input_components = image->channels;
    // RGBA input is read as RGB with the fourth byte skipped.
    cinfo->in_color_space = image->channels == 1   ? JCS_GRAYSCALE
                            : image->channels == 3 ? JCS_RGB
                                                   : JCS_EXT_RGBA;
    // Derives its settings from in_color_space, so that must be set already. It also sets a
    // default quality, which is why jpeg_set_quality comes after it.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    size_t stride = size_t(image->width) * size_t(image->channels);
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg's row type is non-const but it only reads input rows.
        JSAMPROW row = const_cast<uint8_t*>(image->pixels.data()) + size_t(cinfo->next_scanline) * stride;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

// png_sig_cmp returns 0 on a match. The size test comes first so that short or empty input is not
// read.
bool HasPngSignature(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

bool HasJpegSignature(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

}  // namespace

// Throws ImageError on any failure it detects. On success the image has 1, 3 or 4 channels with
// its top row first.
Image DecodePng(const uint8_t* data, size_t size, size_t maxPixels) {
    if (!data || !HasPngSignature(data, size)) throw ImageError("PNG decode: not a PNG file");
    // Declared before the reader, which points to it and is therefore destroyed first.
    PngState state;
    state.data = data;
    state.size = size;
    PngReader reader(&state);

    PngHeader header;
    if (!PngReadHeader(reader.png(), reader.info(), &header))
        throw ImageError(std::string("PNG decode: ") + state.message);
    // The dimensions are only what the file claims, so they are tested before any memory is
    // reserved for pixels. A tiny file claiming 16384 x 16384 RGBA would otherwise ask for 1 GiB.
    CheckPixelLimit("PNG", header.width, header.height, maxPixels);
    if (!PngSetTransforms(reader.png(), reader.info(), &header))
        throw ImageError(std::string("PNG decode: ") + state.message);
    if (header.channels != 1 && header.channels != 3 && header.channels != 4)
        throw ImageError("PNG decode: unexpected channel count " + std::to_string(header.channels));

    // header.channels is 0 until PngSetTransforms fills it, so the buffer cannot be sized earlier.
    Image image(int(header.width), int(header.height), header.channels);
    std::vector<png_bytep> rows(header.height);
    // These point into image.pixels, which must not be resized until the rows have been read.
    for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = image.row(int(y));
    if (!PngReadRows(reader.png(), rows.data()))
        throw ImageError(std::string("PNG decode: ") + state.message);
    return image;
}

Image DecodeJpeg(const uint8_t* data, size_t size, size_t maxPixels) {
    if (!data || !HasJpegSignature(data, size)) throw ImageError("JPEG decode: not a JPEG file");
    // Zeroed so that the cleanup finds a null memory manager if creation fails early.
    jpeg_decompress_struct cinfo{};
    JpegError err;
    InitJpegError(&err);
    cinfo.err = &err.mgr;
    struct Cleanup {
        jpeg_decompress_struct* cinfo;
        ~Cleanup() { jpeg_destroy_decompress(cinfo); }
    };

    JpegHeader header;
    bool ok = JpegReadHeader(&cinfo, &err, data, size, &header);
    // Placed right after the first phase, ahead of every throw below, so the decompressor is
    // released on each path out.
    Cleanup cleanup{&cinfo};  // jpeg_destroy is safe on a partly created object
    if (!ok) throw ImageError(std::string("JPEG decode: ") + err.message);
    if (header.unsupported) throw ImageError("JPEG decode: CMYK images are not supported");
    CheckPixelLimit("JPEG", header.width, header.height, maxPixels);

    Image image(int(header.width), int(header.height), header.channels);
    if (!JpegReadRows(&cinfo, &err, image.pixels.data(), size_t(image.width) * size_t(image.channels)))
        throw ImageError(std::string("JPEG decode: ") + err.message);
    return image;
}

// Input matching neither signature, an empty vector included, reaches the throw at the end.
Image Decode(const std::vector<uint8_t>& bytes, size_t maxPixels) {
    if (HasPngSignature(bytes.data(), bytes.size())) return DecodePng(bytes.data(), bytes.size(), maxPixels);
    if (HasJpegSignature(bytes.data(), bytes.size()))
        return DecodeJpeg(bytes.data(), bytes.size(), maxPixels);
    throw ImageError("image decode: not a PNG or JPEG file (" + std::to_string(bytes.size()) + " bytes)");
}

std::vector<uint8_t> EncodePng(const Image& image, int zlibLevel) {
    CheckEncodable("PNG", image);
    if (zlibLevel < 0 || zlibLevel > 9)
        throw ImageError("PNG encode: zlib level is " + std::to_string(zlibLevel) + ", expected 0..9");
    std::vector<uint8_t> out;
    PngState state;
    state.out = &out;
    PngWriter writer(&state);
    std::vector<png_bytep> rows(size_t(image.height));
    // The cast only satisfies libpng's non-const row type; the rows serve as input.
    for (int y = 0; y < image.height; ++y) rows[size_t(y)] = const_cast<uint8_t*>(image.row(y));
    if (!PngWriteAll(writer.png(), writer.info(), &image, rows.data(), zlibLevel))
        throw ImageError(std::string("PNG encode: ") + state.message);
    return out;
}

// Colors are stored lossily, and the output buffer belongs to the C library until it is copied
// into the returned vector.
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
    CheckEncodable("JPEG", image);
    if (quality < 1 || quality > 100)
        throw ImageError("JPEG encode: quality is " + std::to_string(quality) + ", expected 1..100");
    jpeg_compress_struct cinfo{};
    JpegError err;
    InitJpegError(&err);
    cinfo.err = &err.mgr;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    bool ok = JpegWriteAll(&cinfo, &err, &image, quality, &buffer, &length);
    // Nothing between the phase and this call can throw, so no guard is needed. Destroying the
    // compressor does not free the output buffer; FreeBuffer does that.
    jpeg_destroy_compress(&cinfo);
    // Needed on success too, since building the returned vector can throw. Freeing a null pointer
    // is harmless if the phase failed before allocating.
    struct FreeBuffer {
        unsigned char* p;
        ~FreeBuffer() { std::free(p); }
    } freeBuffer{buffer};
    if (!ok) throw ImageError(std::string("JPEG encode: ") + err.message);
    return std::vector<uint8_t>(buffer, buffer + length);
}

}  // namespace Engine::ImageCodec
