/*
 * Converts colors to and from packed bytes and hex text, and varies them at random. Both outgoing
 * conversions share ToByte, so they clamp and truncate alike.
 */
#include "core/extensions/ColorExtension.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

namespace Tavo::Core {

uint8_t ColorExtension::ToByte(float f) {
    // NaN has no valid conversion to an integer, so it is caught first.
    if (std::isnan(f)) return 0;
    // Truncates rather than rounds: 0.5 becomes 127.
    return uint8_t(Engine::Mathf::Clamp01(f) * 255.0f);
}

uint32_t ColorExtension::ToUInt32(Engine::Color c) {
    // Red sits in the lowest byte, so opaque red is 0xFF0000FF.
    return uint32_t(ToByte(c.r)) | uint32_t(ToByte(c.g)) << 8 | uint32_t(ToByte(c.b)) << 16 |
           uint32_t(ToByte(c.a)) << 24;
}

Engine::Color ColorExtension::ToColor(uint32_t v) {
    return {float(v & 0xFF) / 255.0f, float(v >> 8 & 0xFF) / 255.0f, float(v >> 16 & 0xFF) / 255.0f,
            float(v >> 24 & 0xFF) / 255.0f};
}

std::string ColorExtension::ToRGBHex(Engine::Color c) {
    return fmt::format("#{:02X}{:02X}{:02X}", ToByte(c.r), ToByte(c.g), ToByte(c.b));
}

Engine::Color ColorExtension::RandVariate(Engine::Color c, Engine::Vector3 amount) {
    using Engine::Mathf::Clamp01;
    float h, s, v;
    Engine::Color::RGBToHSV(c, h, s, v);
    // The random factor spans -1 to 1. Hue is clamped, not wrapped: 0.95 shifted by 0.1 stops at
    // 1.
    h = Clamp01(h + amount.x * (1.0f - 2.0f * Engine::Random::value()));
    s = Clamp01(s + amount.y * (1.0f - 2.0f * Engine::Random::value()));
    v = Clamp01(v + amount.z * (1.0f - 2.0f * Engine::Random::value()));
    return Engine::Color::HSVToRGB(h, s, v, true);
}

}  // namespace Tavo::Core
