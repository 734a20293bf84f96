/*
 * Paints a landscape picture from a JSON description. The name, size and colours are checked
 * first, with std::invalid_argument thrown for bad ones; then shapes are collected as layers from
 * back to front, and finally each pixel starts as sky and is blended with the layers that cover
 * it. Positions are in frame units: the height is 1, the width is the aspect ratio, and y points
 * up. Placements draw on one seeded generator in a fixed order, so inserting a draw changes what
 * is placed after it.
 */
#include "rewards/maker/BackgroundMaker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Pigmo::Rewards::Maker {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument(what); }

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// Turns six hexadecimal digits into channels from 0 to 1 with full alpha: "FF8000" gives about (1,
// 0.502, 0, 1).
Rgba ParseColor(const Json& v, const std::string& what) {
    if (!v.is_string() || v.get<std::string>().size() != 6) Bad(what + " is a color RRGGBB");
    std::string s = v.get<std::string>();
    auto hex = [&](size_t i) {
        int value = 0;
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + i + 2, value, 16);
        // Parsing may stop early without an error, as "1G" does after the 1, so the end position
        // is checked too.
        if (ec != std::errc() || end != s.data() + i + 2) Bad(what + " is not hexadecimal");
        return float(value) / 255.0f;
    };
    return {hex(0), hex(2), hex(4), 1};
}

Rgba Color(const Json& src, const char* key, const std::string& name) {
    // A missing key is passed on as a JSON null, which fails the string test, so this colour is
    // required. Colors below instead returns an empty list for a missing key.
    return ParseColor(src.contains(key) ? src[key] : Json(), name + ": \"" + key + "\"");
}

std::vector<Rgba> Colors(const Json& src, const char* key, const std::string& name) {
    std::vector<Rgba> out;
    if (!src.contains(key)) return out;
    if (!src[key].is_array()) Bad(name + ": \"" + key + "\" is a list of colors");
    for (size_t i = 0; i < src[key].size(); ++i)
        out.push_back(ParseColor(src[key][i], name + ": \"" + key + "\"[" + std::to_string(i) + "]"));
    return out;
}

// A small deterministic generator, so a source always makes the same picture.
struct Lcg {
    uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so they are dropped. The remaining 24
        // bits fit a float exactly, which keeps the result below 1.
        return float(s >> 8) / float(1u << 24);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// A layer: a signed distance in frame units (negative inside) over its bounding box, a colour.
struct Layer {
    // Left, bottom, right, top. Pixels outside skip the distance call, so a box that is too tight
    // cuts its shape off.
    float x0, y0, x1, y1;
    std::function<float(float, float)> sdf;
    Rgba color;
};

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Zero on the outline but only an estimate elsewhere: with radii 0.24 and 0.06, a point 0.12
    // beyond the long end gives (1.5 - 1) x 0.06 = 0.03.
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
}
float Box(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // The half sizes include the corner radius. With hw 0.5, hh 0.2 and r 0.1, a point 0.6 right
    // of the centre has qx 0.2 and qy -0.1, so its distance is 0.2 - 0.1 = 0.1.
    float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

Rgba Darker(Rgba c, float k) { return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a}; }

}  // namespace

Engine::Image MakeBackground(const Json& src, int width, int height) {
    if (!src.is_object()) Bad("a background source is an object");
    if (!src.contains("name") || !src["name"].is_string()) Bad("a background source needs a \"name\"");
    const std::string name = src["name"];
    if (width <= 0 || height <= 0) Bad(name + ": picture size must be positive");
    auto number = [&](const char* key, float fallback) {
        if (!src.contains(key)) return fallback;
        if (!src[key].is_number()) Bad(name + ": \"" + key + "\" is a number");
        return src[key].get<float>();
    };
    if (!src.contains("sky") || !src["sky"].is_array() || src["sky"].size() != 2)
        Bad(name + ": \"sky\" is two colors, top and bottom");
    std::vector<Rgba> sky = Colors(src, "sky", name);
    Rgba sun = Color(src, "sun", name), ground = Color(src, "ground", name),
         grass = Color(src, "grass", name);
    std::vector<Rgba> hills = Colors(src, "hills", name), flowers = Colors(src, "flowers", name);
    const float aspect = float(width) / float(height);
    // The upper limit also keeps 1 - horizon at 0.1 or more, since the sky gradient divides by it.
    const float horizon = std::clamp(number("horizon", 0.3f), 0.05f, 0.9f);
    Lcg rng{uint32_t(number("seed", 1))};

    std::vector<Layer> layers;
    auto add = [&](float x0, float y0, float x1, float y1, Rgba c, std::function<float(float, float)> f) {
        // Later layers paint over earlier ones. The shape functions run only in the pixel loop, so
        // they must capture their values by copy; the loop variables are gone by then.
        layers.push_back({x0, y0, x1, y1, std::move(f), c});
    };
    // The sun with its halo, in the upper right; clouds drift across the sky.
    float sx = aspect - 0.2f, sy = 0.82f;
    add(sx - 0.2f, sy - 0.2f, sx + 0.2f, sy + 0.2f, Rgba{1, 1, 1, 0.35f},
        [=](float x, float y) { return Circle(x, y, sx, sy, 0.15f); });
    add(sx - 0.12f, sy - 0.12f, sx + 0.12f, sy + 0.12f, sun,
        [=](float x, float y) { return Circle(x, y, sx, sy, 0.1f); });
    int clouds = int(number("clouds", 2));
    for (int i = 0; i < clouds; ++i) {
        // Declarators are evaluated left to right, which fixes the order of the draws; as
        // arguments of one call their order would be unspecified.
        float cx = rng.Range(0.15f, aspect - 0.35f), cy = rng.Range(0.62f, 0.86f),
              s = rng.Range(0.05f, 0.08f);
        add(cx - 3 * s, cy - 1.5f * s, cx + 3 * s, cy + 2.5f * s, Rgba{1, 1, 1, 0.92f},
            [=](float x, float y) {
                // The minimum of several distances is the union of the shapes, so overlapping
                // puffs blend once, as one translucent cloud.
                return std::min({Circle(x, y, cx - 1.4f * s, cy, s),
                                 Circle(x, y, cx, cy + 0.6f * s, 1.4f * s),
                                 Circle(x, y, cx + 1.5f * s, cy, 1.05f * s),
                                 Box(x, y, cx, cy - 0.45f * s, 1.5f * s, 0.55f * s, 0.5f * s)});
            });
    }
    // Far hills, each a wide ellipse standing on the horizon.
    for (size_t i = 0; i < hills.size(); ++i) {
        float cx = rng.Range(0, aspect), rx = rng.Range(0.35f, 0.6f), ry = rng.Range(0.12f, 0.22f);
        add(cx - rx, horizon - ry, cx + rx, horizon + ry, hills[i],
            [=](float x, float y) { return Ellipse(x, y, cx, horizon - 0.02f, rx, ry); });
    }
    // Trees behind the grass line.
    int trees = int(number("trees", 0));
    for (int i = 0; i < trees; ++i) {
        // The width is split into equal strips with one tree in the middle part of each. With 3
        // trees and aspect 1.5, the second stands between 0.65 and 0.85.
        float tx = (float(i) + rng.Range(0.3f, 0.7f)) * aspect / float(std::max(trees, 1)),
              h = rng.Range(0.14f, 0.2f);
        Rgba trunk{0.55f, 0.36f, 0.22f, 1}, crown = Darker(grass, 0.18f);
        add(tx - 0.03f, horizon - 0.02f, tx + 0.03f, horizon + h, trunk,
            [=](float x, float y) { return Box(x, y, tx, horizon + h * 0.45f, 0.018f, h * 0.5f, 0.008f); });
        add(tx - 0.13f, horizon + h * 0.5f, tx + 0.13f, horizon + h * 1.1f + 0.09f, crown,
            [=](float x, float y) {
                return std::min({Circle(x, y, tx, horizon + h * 1.1f, 0.08f),
                                 Circle(x, y, tx - 0.055f, horizon + h * 0.92f, 0.06f),
                                 Circle(x, y, tx + 0.055f, horizon + h * 0.92f, 0.06f)});
            });
    }
    // The ground: a gently waving grass line over the soil colour below.
    float phase = rng.Range(0, 6.28f);
    // The box ends 0.03 above the horizon, leaving room for the wave's 0.012. The fill also hides
    // the lower halves of the hills.
    add(0, 0, aspect, horizon + 0.03f, grass,
        [=](float x, float y) { return y - (horizon + 0.012f * std::sin(x * 9 + phase)); });
    add(0, 0, aspect, horizon * 0.45f, ground,
        [=](float x, float y) { return y - (horizon * 0.35f + 0.01f * std::sin(x * 13 + phase * 2)); });
    if (src.value("fence", false)) {
        Rgba wood{0.93f, 0.8f, 0.6f, 1};
        float top = horizon + 0.1f;
        add(0, horizon + 0.03f, aspect, horizon + 0.08f, wood,
            [=](float, float y) { return std::abs(y - (horizon + 0.055f)) - 0.012f; });
        // Posts stand at 0.06, 0.22, 0.38 and so on, up to the right edge.
        for (float px = 0.06f; px < aspect; px += 0.16f)
            add(px - 0.03f, horizon - 0.03f, px + 0.03f, top + 0.03f, wood, [=](float x, float y) {
                return Box(x, y, px, (horizon + top) * 0.5f - 0.01f, 0.022f, (top - horizon) * 0.5f + 0.02f,
                           0.012f);
            });
    }
    if (src.value("pond", false)) {
        float cx = aspect * 0.22f, cy = horizon * 0.5f;
        add(cx - 0.3f, cy - 0.1f, cx + 0.3f, cy + 0.1f, Rgba{0.42f, 0.72f, 0.95f, 1},
            [=](float x, float y) { return Ellipse(x, y, cx, cy, 0.24f, 0.06f); });
        add(cx - 0.2f, cy - 0.05f, cx + 0.1f, cy + 0.05f, Rgba{0.75f, 0.9f, 1, 0.8f},
            [=](float x, float y) { return Ellipse(x, y, cx - 0.06f, cy + 0.015f, 0.09f, 0.015f); });
    }
    // Without flower colours the count is zero, which also keeps the modulo below from dividing by
    // zero.
    int flowerCount = flowers.empty() ? 0 : int(number("flowerCount", 8));
    for (int i = 0; i < flowerCount; ++i) {
        float fx = rng.Range(0.03f, aspect - 0.03f), fy = rng.Range(horizon * 0.45f, horizon - 0.03f),
              r = rng.Range(0.011f, 0.017f);
        Rgba petal = flowers[size_t(i) % flowers.size()];
        add(fx - 3 * r, fy - 3 * r, fx + 3 * r, fy + 3 * r, petal, [=](float x, float y) {
            float d = 1e9f;
            for (int k = 0; k < 5; ++k) {
                // A fifth of a full turn in radians, so five petals ring the centre evenly.
                float a = float(k) * 1.2566371f;
                d = std::min(d, Circle(x, y, fx + 1.3f * r * std::cos(a), fy + 1.3f * r * std::sin(a), r));
            }
            return d;
        });
        add(fx - r, fy - r, fx + r, fy + r, Rgba{1, 0.86f, 0.3f, 1},
            [=](float x, float y) { return Circle(x, y, fx, fy, 0.7f * r); });
    }

    Engine::Image image(width, height, 4);
    const float px = 1.0f / float(height);  // one pixel in frame units
    for (int row = 0; row < height; ++row) {
        // Samples the pixel's centre: at height 100, row 0 gives y = 0.995 and row 99 gives 0.005.
        float y = (float(height - 1 - row) + 0.5f) * px;  // rows top first, frame y up
        float t = std::clamp((y - horizon) / (1 - horizon), 0.0f, 1.0f);
        Rgba skyColor{sky[1].r + (sky[0].r - sky[1].r) * t, sky[1].g + (sky[0].g - sky[1].g) * t,
                      sky[1].b + (sky[0].b - sky[1].b) * t, 1};
        uint8_t* out = image.row(row);
        for (int col = 0; col < width; ++col) {
            float x = (float(col) + 0.5f) * px;
            Rgba c = skyColor;
            for (const Layer& l : layers) {
                if (x < l.x0 || x > l.x1 || y < l.y0 || y > l.y1) continue;
                // Coverage falls from 1 half a pixel inside the outline, through 0.5 on it, to 0
                // half a pixel outside, which smooths edges at any picture size.
                float cover = std::clamp(0.5f - l.sdf(x, y) / px, 0.0f, 1.0f) * l.color.a;
                if (cover <= 0) continue;
                c.r += (l.color.r - c.r) * cover;
                c.g += (l.color.g - c.g) * cover;
                c.b += (l.color.b - c.b) * cover;
            }
            // Adding 0.5 rounds to the nearest byte, where the cast alone would cut down.
            out[col * 4 + 0] = uint8_t(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
            out[col * 4 + 1] = uint8_t(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
            out[col * 4 + 2] = uint8_t(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            out[col * 4 + 3] = 255;
        }
    }
    return image;
}

}  // namespace Pigmo::Rewards::Maker
