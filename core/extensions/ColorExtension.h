#pragma once
// Color conversions and variations. Byte conversions truncate (0.999 gives 254) and map NaN to 0;
// packed colors keep red in the low byte. Random variations draw from the engine's generator.

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Tavo::Core {

class ColorExtension {
public:
    static constexpr Engine::Color WithAlpha(Engine::Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
    static constexpr Engine::Color Blend(Engine::Color c, float factor) {
        return {c.r, c.g, c.b, c.a * factor};
    }
    static uint8_t ToByte(float f);
    static uint32_t ToUInt32(Engine::Color c);
    static Engine::Color ToColor(uint32_t value);
    // "#RRGGBB" in upper case; alpha is left out.
    static std::string ToRGBHex(Engine::Color c);
    // Moves hue, saturation and value each by up to its amount, drawn in that order and clamped
    // (hue does not wrap). The result is opaque.
    static Engine::Color RandVariate(Engine::Color c, Engine::Vector3 amount);
};

}  // namespace Tavo::Core
