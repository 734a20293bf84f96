#pragma once
// The painting's files: PNG of 8-bit RGBA. The encoder is tuned for paintings (large flat areas):
// the "up" filter on every row (no per-row filter search) and deflate at level 6, with the image
// cut into bands deflated side by side on threads of their own and joined into one stream. Decoding goes
// through the engine codec with a pixel limit, so a damaged or hostile file cannot make a huge allocation.
// WriteAsync encodes and writes atomically on a worker and completes on the main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "core/asyncs/Promise.h"
#include "engine/image/Image.h"
#include "engine/render/Texture.h"

namespace Pigmo::Minigames::Coloring::PictureCodec {

// `bands` > 1 deflates that many row bands in parallel (on the calling thread when 1).
std::vector<uint8_t> EncodePng(const Engine::Image& rgba, int bands = 1);
// Throws Engine::ImageError for anything that is not a PNG within `maxPixels`.
Engine::TexturePtr DecodePng(const std::vector<uint8_t>& bytes, size_t maxPixels, std::string name = {});

// Encodes and writes `rgba` to `path` (atomic replace) on a worker; fails with the error.
[[nodiscard]] Tavo::Core::Asyncs::Promise<> WriteAsync(std::string path, Engine::Image rgba);

}  // namespace Pigmo::Minigames::Coloring::PictureCodec
