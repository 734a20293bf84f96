#pragma once
// PNG (libpng) and JPEG (libjpeg-turbo) encoding and decoding of Image. Library errors become
// ImageError exceptions at this boundary; nothing here calls exit(). Decoders refuse images whose
// pixel count exceeds `maxPixels`, or whose side exceeds MaxSide, before allocating.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image/Image.h"

namespace Engine::ImageCodec {

inline constexpr size_t DefaultMaxPixels = size_t(8192) * 8192;
// The longest side a decoder accepts: the largest texture the engine makes, so a decoded file
// always fits one (a 40 x 23336 picture is within the pixel limit but no texture holds it).
inline constexpr size_t MaxSide = 16384;

// Keeps the file's channel count where it is 1, 3 or 4 (palette and 16-bit files are converted).
Image DecodePng(const uint8_t* data, size_t size, size_t maxPixels = DefaultMaxPixels);
Image DecodeJpeg(const uint8_t* data, size_t size, size_t maxPixels = DefaultMaxPixels);
// Picks the decoder by the file's signature.
Image Decode(const std::vector<uint8_t>& bytes, size_t maxPixels = DefaultMaxPixels);

// zlibLevel 0..9.
std::vector<uint8_t> EncodePng(const Image& image, int zlibLevel = 6);
// quality 1..100; an alpha channel is dropped.
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality = 90);

}  // namespace Engine::ImageCodec
