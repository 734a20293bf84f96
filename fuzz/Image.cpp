// PNG and JPEG decode through the engine codec, picked by signature, and the painting reader on
// top of it. A decoded image must have the size it claims; it is written back as PNG (the engine
// encoder and the painting encoder) and read again unchanged.

#include <cstdlib>

#include "coloring/painter/PictureCodec.h"
#include "engine/image/ImageCodec.h"
#include "engine/render/Texture.h"
#include "fuzz/FuzzSupport.h"

namespace Codec = Engine::ImageCodec;

namespace {

constexpr size_t kMaxPixels = size_t(1) << 22;

Engine::Image ToRgba(const Engine::Image& image) {
    Engine::Image rgba(image.width, image.height, 4);
    const size_t n = size_t(image.width) * size_t(image.height);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) {
            int from = image.channels == 4 ? c : image.channels == 3 ? (c < 3 ? c : -1) : (c < 3 ? 0 : -1);
            rgba.pixels[i * 4 + c] = from < 0 ? 255 : image.pixels[i * image.channels + from];
        }
    return rgba;
}

}  // namespace

PIGMO_FUZZ_TARGET {
    FuzzSupport::Setup();
    std::vector<uint8_t> bytes(data, data + size);
    Engine::Image image;
    try {
        image = Codec::Decode(bytes, kMaxPixels);
    } catch (const Engine::ImageError&) {
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 || size_t(image.width) * size_t(image.height) > kMaxPixels)
        std::abort();
    if (image.channels != 1 && image.channels != 3 && image.channels != 4) std::abort();
    if (image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(image.channels))
        std::abort();

    auto again = Codec::Decode(Codec::EncodePng(image, 1), kMaxPixels);
    if (again.width != image.width || again.height != image.height || again.pixels != image.pixels)
        std::abort();
    (void)Engine::Texture::FromImage(image);

    const bool png = size >= 8 && data[0] == 0x89 && data[1] == 'P';
    if (png) {
        Engine::TexturePtr painting;
        try {
            painting = Pigmo::Minigames::Coloring::PictureCodec::DecodePng(bytes, kMaxPixels, "fuzz");
        } catch (const Engine::ImageError&) {
            std::abort();  // the engine codec read it
        }
        if (painting->width() != image.width || painting->height() != image.height) std::abort();
        auto rgba = ToRgba(image);
        auto reread = Codec::Decode(Pigmo::Minigames::Coloring::PictureCodec::EncodePng(rgba, 2), kMaxPixels);
        if (reread.pixels != rgba.pixels) std::abort();
    }
    return 0;
}
