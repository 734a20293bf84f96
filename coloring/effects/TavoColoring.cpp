/*
 * Holds the indexed picture and builds what is needed to draw it or to find an area under a point.
 * Data comes in through Read or SetImage. The methods that touch pixels first ask PixelsMatchSize,
 * which is what makes their copies and lookups fit the buffer. New textures pass through Record
 * and new sprites through MakeSprite, whose lists keep them alive until they are released.
 */
#include "coloring/effects/TavoColoring.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "coloring/fillmap/Base64.h"
#include "engine/core/Log.h"

namespace Tavo::Fx::Sprites::Coloring {

// A failed decode leaves the pixels empty, so loading goes on and the size check later refuses the
// picture. An empty string leaves the pixels as they were.
void TavoColoring::Read(Engine::FieldReader& r) {
    std::string pixels;
    r("_bpp", _bpp)("_width", _width)("_height", _height)("_areas", _areas)("_pixels", pixels);
    if (!pixels.empty()) {
        try {
            _pixels = Pigmo::Minigames::Coloring::Base64Decode(pixels);
        } catch (const std::exception& e) {
            Engine::Log::Error("[TavoColoring] " + r.context().address() +
                               ": _pixels is not base64: " + e.what());
            _pixels.clear();
        }
    }
}

void TavoColoring::RegisterAssetType() { Engine::ConfigRegistry::Register<TavoColoring>("TavoColoring"); }

bool TavoColoring::PixelsMatchSize() const {
    // The signs are tested before the casts, since a negative size would turn into a huge unsigned
    // number.
    bool ok = _width > 0 && _height > 0 && _pixels.size() == size_t(_width) * size_t(_height);
    if (!ok && !_reportedMismatch) {
        _reportedMismatch = true;
        Engine::Log::Error("[TavoColoring] " + name() + ": " + std::to_string(_pixels.size()) +
                           " pixel bytes for a " + std::to_string(_width) + " x " + std::to_string(_height) +
                           " picture; it is not shown");
    }
    return ok;
}

// Input is by column, storage by row: in a picture 3 wide, pixels[2][1] lands in byte 1 * 3 + 2 =
// 5.
void TavoColoring::SetImage(int width, int height, const std::vector<std::vector<int>>& pixels,
                            const std::vector<Engine::Color>& colors) {
    if (colors.size() >= size_t(kPaletteSize))
        throw std::invalid_argument("TavoColoring.SetImage: " + std::to_string(colors.size()) +
                                    " colors; an indexed picture holds at most 255");
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width))
        throw std::invalid_argument("TavoColoring.SetImage: pixels do not cover " + std::to_string(width) +
                                    " x " + std::to_string(height));
    // Filled apart from the asset, because a short column can still throw halfway through the
    // copy.
    std::vector<uint8_t> bytes(size_t(width) * size_t(height));
    for (int x = 0; x < width; ++x) {
        if (pixels[size_t(x)].size() < size_t(height))
            throw std::invalid_argument("TavoColoring.SetImage: column " + std::to_string(x) + " is short");
        for (int y = 0; y < height; ++y)
            bytes[size_t(y) * size_t(width) + size_t(x)] = uint8_t(pixels[size_t(x)][size_t(y)] & 0xFF);
    }
    _width = width;
    _height = height;
    _bpp = 8;
    _pixels = std::move(bytes);
    _areas.clear();
    for (size_t i = 0; i < colors.size(); ++i) _areas.emplace_back(int(i), colors[i]);
    // A new picture may log its own mismatch once.
    _reportedMismatch = false;
}

// Colors are listed by position in _areas, not by id. Pixels index the same positions, and taps
// reveal by id, so area i must carry id i.
std::vector<Engine::Color32> TavoColoring::AreaColors() const {
    std::vector<Engine::Color32> out;
    out.reserve(_areas.size());
    for (auto& a : _areas)
        out.push_back(
            {ColorByte(a._color.r), ColorByte(a._color.g), ColorByte(a._color.b), ColorByte(a._color.a)});
    return out;
}

// Null passes through unrecorded.
Engine::TexturePtr TavoColoring::Record(Engine::TexturePtr texture) {
    if (texture) _createdTextures.push_back(texture);
    return texture;
}

std::shared_ptr<Palette> TavoColoring::CreatePalette() {
    auto palette = std::make_shared<Palette>(AreaColors());
    Record(palette->texture());
    return palette;
}

// Unlike CreatePalette, this gives a plain texture with no Palette object behind it to change
// alpha later.
Engine::TexturePtr TavoColoring::CreatePaletteTexture() {
    auto t = Engine::Texture::Create(kPaletteSize, 1, Engine::TextureFormat::RGBA32, name() + "_Palette");
    t->set_filterMode(Engine::FilterMode::Point);
    auto bytes = PaletteBytes(AreaColors());
    std::memcpy(t->data(), bytes.data(), bytes.size());
    t->Apply();
    return Record(t);
}

Engine::TexturePtr TavoColoring::CreateIndexedTexture() {
    if (!PixelsMatchSize()) return nullptr;
    auto t = Engine::Texture::Create(_width, _height, Engine::TextureFormat::Alpha8, name() + "_Indexed");
    t->set_filterMode(Engine::FilterMode::Point);
    std::memcpy(t->data(), _pixels.data(), _pixels.size());
    t->Apply();
    return Record(t);
}

Engine::TexturePtr TavoColoring::CreateFullColorTexture() {
    if (!PixelsMatchSize()) return nullptr;
    auto colors = AreaColors();
    auto t = Engine::Texture::Create(_width, _height, Engine::TextureFormat::RGBA32, name() + "_FullColor");
    t->set_filterMode(Engine::FilterMode::Point);
    uint8_t* px = t->data();
    for (size_t i = 0; i < _pixels.size(); ++i) {
        // An index with no area becomes transparent; index 0 takes the color of area 0.
        Engine::Color32 c = _pixels[i] < colors.size() ? colors[_pixels[i]] : Engine::Color32{0, 0, 0, 0};
        // Byte order here is red, green, blue, alpha, while palette texels put alpha first.
        px[i * 4 + 0] = c.r;
        px[i * 4 + 1] = c.g;
        px[i * 4 + 2] = c.b;
        px[i * 4 + 3] = c.a;
    }
    t->Apply();
    return Record(t);
}

// The 100 pixels per unit must match the factor in GetArea, or taps would land on the wrong
// pixels.
Engine::SpritePtr TavoColoring::MakeSprite(Engine::TexturePtr texture) {
    if (!texture) return nullptr;
    auto sprite = Engine::Sprite::Create(std::move(texture), 100);
    _createdSprites.push_back(sprite);
    return sprite;
}

Engine::SpritePtr TavoColoring::CreateCreateIndexedSprite() { return MakeSprite(CreateIndexedTexture()); }
Engine::SpritePtr TavoColoring::CreateFullColorSprite() { return MakeSprite(CreateFullColorTexture()); }

// Example for 512 x 512: the point (-2.5, 0) gives column 6 and row 256, so byte 256 * 512 + 6 =
// 131078. An x of 2.6 gives column 516, which is outside.
const TavoColoringArea* TavoColoring::GetArea(Engine::Vector3 p) const {
    if (!PixelsMatchSize()) return nullptr;
    // Floored, so a point left of or below the picture finds nothing (never a mirrored pixel).
    float fx = std::floor(p.x * 100 + float(_width) * 0.5f);
    float fy = std::floor(p.y * 100 + float(_height) * 0.5f);
    // Written as a negated test so that NaN is refused too, before the casts to an index.
    if (!(fx >= 0 && fx < float(_width) && fy >= 0 && fy < float(_height))) return nullptr;
    uint8_t index = _pixels[size_t(fy) * size_t(_width) + size_t(fx)];
    if (index == 0 || index >= _areas.size()) return nullptr;
    return &_areas[index];
}

// Releasing a sprite doesn't release its texture; a holder of both must release both. Something
// not in the list is ignored.
void TavoColoring::Release(const Engine::TexturePtr& texture) { std::erase(_createdTextures, texture); }

void TavoColoring::Release(const Engine::SpritePtr& sprite) { std::erase(_createdSprites, sprite); }

void TavoColoring::DestroyCreatedAssets() {
    _createdTextures.clear();
    _createdSprites.clear();
}

}  // namespace Tavo::Fx::Sprites::Coloring
