/*
 * Keeps a palette in three steps: the color list, the raw bytes packed from it, and the texture
 * those bytes are copied to. Changes go to the list first, then Apply repacks and uploads
 * everything. The two-row palette shares the same byte buffer and fills its second half from its
 * points.
 */
#include "coloring/effects/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace Tavo::Fx::Sprites::Coloring {

// Example: 0.5 scales to 127.5, which rounds to the even 128.
uint8_t ColorByte(float channel) {
    if (!(channel > 0)) return 0;  // NaN too
    if (channel >= 1) return 255;
    return uint8_t(std::nearbyint(channel * 255.0f));
}

namespace {
// Runs before the colors are stored, so WriteColors can't pass the 1024 bytes of the first row.
std::vector<Engine::Color32> Capped(std::vector<Engine::Color32> colors) {
    if (colors.size() > size_t(kPaletteSize)) {
        Engine::Log::Error("[Palette] " + std::to_string(colors.size()) +
                           " colors; only the first 256 are kept");
        colors.resize(size_t(kPaletteSize));
    }
    return colors;
}
void PutTexel(uint8_t* p, Engine::Color32 c) {
    p[0] = c.a;
    p[1] = c.r;
    p[2] = c.g;
    p[3] = c.b;
}
}  // namespace

std::vector<uint8_t> PaletteBytes(const std::vector<Engine::Color32>& colors) {
    std::vector<uint8_t> bytes(size_t(kPaletteSize) * 4, 0);
    size_t n = std::min(colors.size(), size_t(kPaletteSize));
    for (size_t i = 0; i < n; ++i) PutTexel(&bytes[i * 4], colors[i]);
    return bytes;
}

Palette::Palette(std::vector<Engine::Color32> colors) : Palette(std::move(colors), 1) {}

Palette::Palette(std::vector<Engine::Color32> colors, int rows)
    : _colors(Capped(std::move(colors))), _rawData(size_t(kPaletteSize) * 4 * size_t(rows), 0) {
    _texture = Engine::Texture::Create(kPaletteSize, rows, Engine::TextureFormat::RGBA32, "Palette");
    _texture->set_filterMode(Engine::FilterMode::Point);
    // With two rows the upload waits for the derived constructor, whose points don't exist yet
    // here.
    if (rows == 1) Apply();
}

void Palette::WriteColors() {
    for (size_t i = 0; i < _colors.size(); ++i) PutTexel(&_rawData[i * 4], _colors[i]);
}

void Palette::Upload() {
    std::memcpy(_texture->data(), _rawData.data(), _rawData.size());
    _texture->Apply();
}

void Palette::Apply() {
    WriteColors();
    Upload();
}

// An index outside the list is ignored. Apply isn't virtual, so on a two-row palette this repacks
// only the first row and uploads the second as it was last packed.
void Palette::SetAlpha(int i, uint8_t alpha) {
    if (i < 0 || size_t(i) >= _colors.size()) return;
    _colors[size_t(i)].a = alpha;
    Apply();
}

void Palette::Clear() {
    for (size_t i = 1; i < _colors.size(); ++i) _colors[i].a = 0;
    Apply();
}

// Color 0 isn't checked, so a palette with one color or none counts as full.
bool Palette::IsFull() const {
    for (size_t i = 1; i < _colors.size(); ++i)
        if (_colors[i].a != 255) return false;
    return true;
}

FillAmountPalette::FillAmountPalette(std::vector<Engine::Color32> colors) : Palette(std::move(colors), 2) {
    _points.assign(_colors.size(), Engine::Vector3{});
    Apply();
}

void FillAmountPalette::Apply() {
    WriteColors();
    uint8_t* second = _rawData.data() + size_t(kPaletteSize) * 4;
    for (size_t k = 0; k < _points.size(); ++k)
        PutTexel(second + k * 4,
                 {ColorByte(_points[k].x), ColorByte(_points[k].y), ColorByte(_points[k].z), 255});
    Upload();
}

void FillAmountPalette::SetPosition(int i, Engine::Vector3 p) {
    if (i < 0 || size_t(i) >= _points.size()) return;
    _points[size_t(i)] = p;
    Apply();
}

}  // namespace Tavo::Fx::Sprites::Coloring
