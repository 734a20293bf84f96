#pragma once
// Palette textures for indexed pictures. Palette: 256 x 1 texels, texel i = color i; the texel
// bytes are alpha, red, green, blue (the raw data is the texture's contents), point filtering.
// FillAmountPalette adds a second row with one point per color (alpha 255, x, y, z as bytes).
// A palette holds at most 256 colors; more are ignored with an error. Floats become bytes by
// clamping to [0, 1], scaling by 255 and rounding half to even.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace Tavo::Fx::Sprites::Coloring {

constexpr int kPaletteSize = 256;

uint8_t ColorByte(float channel);

class Palette {
public:
    explicit Palette(std::vector<Engine::Color32> colors);

    const Engine::TexturePtr& texture() const { return _texture; }
    const std::vector<Engine::Color32>& colors() const { return _colors; }
    const std::vector<uint8_t>& rawData() const { return _rawData; }

    void Apply();
    void SetAlpha(int i, uint8_t alpha);
    // Every color but color 0 becomes transparent, keeping its red, green and blue.
    void Clear();
    bool IsFull() const;

protected:
    Palette(std::vector<Engine::Color32> colors, int rows);
    void WriteColors();
    void Upload();

    std::vector<Engine::Color32> _colors;
    std::vector<uint8_t> _rawData;
    Engine::TexturePtr _texture;
};

class FillAmountPalette : public Palette {
public:
    explicit FillAmountPalette(std::vector<Engine::Color32> colors);

    void Apply();
    void SetPosition(int i, Engine::Vector3 p);
    const std::vector<Engine::Vector3>& points() const { return _points; }

private:
    std::vector<Engine::Vector3> _points;
};

// The raw bytes of a one-row palette of `colors` (texels past the last color stay zero).
std::vector<uint8_t> PaletteBytes(const std::vector<Engine::Color32>& colors);

}  // namespace Tavo::Fx::Sprites::Coloring
