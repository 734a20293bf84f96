/*
 * Draws the demo's sprites at run time from distance functions, so no image files are needed for
 * them. A Distance gives pixels from the outline, negative inside, and Shape samples it once per
 * pixel to get coverage, rim and shading.
 */
#include "components/demo/DemoPictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Texture.h"

namespace Pigmo::Minigames::Components::DemoPictures {

Engine::SpritePtr Shape(int w, int h, const Distance& shape, Engine::Color32 fill, float pixelsPerUnit,
                        float rim) {
    auto t = Engine::Texture::Create(w, h);
    auto shade = [](uint8_t c, float f) { return uint8_t(std::clamp(c * f, 0.0f, 255.0f)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = shape(x + 0.5f, y + 0.5f);
            // Smooths the edge over one pixel: half a pixel inside is opaque, the outline itself
            // is 0.5, half a pixel outside is clear.
            float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            float f = d > -rim ? 0.72f : 1.0f;
            // A soft light from the upper left.
            float light = 1.0f + 0.12f * (float(y) / float(h) - float(x) / float(w));
            t->SetPixel32(x, y,
                          {shade(fill.r, f * light), shade(fill.g, f * light), shade(fill.b, f * light),
                           uint8_t(a * fill.a)});
        }
    t->Apply();
    return Engine::Sprite::Create(t, pixelsPerUnit);
}

Distance Disc(int w, int h) {
    // The inset keeps the soft edge inside the texture.
    float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.5f - 1;
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Distance RoundRect(int w, int h, float radius) {
    float hx = w * 0.5f - 1, hy = h * 0.5f - 1;
    return [=](float x, float y) {
        // Measured from the inner box of corner centres. For 100 x 100 with radius 20, the point
        // (99, 50) gives qx = 49 - 29 = 20, and 20 - 20 = 0: on the outline.
        float qx = std::abs(x - w * 0.5f) - (hx - radius), qy = std::abs(y - h * 0.5f) - (hy - radius);
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Distance Star(int w, int h, int points, float innerRatio) {
    float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.5f - 2;
    return [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        float angle = std::atan2(dy, dx) + float(std::numbers::pi) / 2;
        float sector = 2 * float(std::numbers::pi) / float(points);
        float a = std::fmod(std::abs(angle) + sector * 100, sector) / sector;  // 0..1 within a point
        // At a = 0 the edge is at r, a tip; at a = 0.5 it falls to r * innerRatio, a notch.
        float edge = r * (innerRatio + (1 - innerRatio) * std::abs(1 - 2 * a));
        // A radial gap overstates the distance to a slanted edge, so it is scaled down.
        return (std::hypot(dx, dy) - edge) * 0.8f;
    };
}

Distance Ring(int w, int h, float thickness) {
    Distance disc = Disc(w, h);
    // Folds the disc's distance around the middle of the band: with thickness 12, -6 gives -6,
    // while 0 and -12 both give 0.
    return [=](float x, float y) { return std::abs(disc(x, y) + thickness * 0.5f) - thickness * 0.5f; };
}

}  // namespace Pigmo::Minigames::Components::DemoPictures
