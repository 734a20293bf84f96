#include "rewards/RewardArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "shell/utils/UiBuild.h"

namespace Pigmo::Minigames::Rewards::Art {

namespace {

using Engine::Texture;
using Engine::TexturePtr;

struct P {
    float x, y;
};

// Coverage of a signed distance (pixels, negative inside) as a white texture's alpha.
TexturePtr Draw(int w, int h, const char* name, const std::function<float(float, float)>& sdf) {
    auto t = Texture::Create(std::max(1, w), std::max(1, h), Engine::TextureFormat::RGBA32, name);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) {
            float d = sdf(x + 0.5f, y + 0.5f);
            auto a = uint8_t(std::clamp(0.5f - d, 0.0f, 1.0f) * 255 + 0.5f);
            t->SetPixel32(x, y, {255, 255, 255, a});
        }
    t->Apply();
    return t;
}

float Polygon(const std::vector<P>& pts, float px, float py) {
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        P a = pts[j], b = pts[i];
        float vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
        float t = len2 > 0 ? std::clamp(((px - a.x) * vx + (py - a.y) * vy) / len2, 0.0f, 1.0f) : 0;
        d = std::min(d, std::hypot(px - (a.x + t * vx), py - (a.y + t * vy)));
        if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside ? -d : d;
}

float RoundedBox(float px, float py, float cx, float cy, float hw, float hh, float r) {
    float qx = std::abs(px - cx) - (hw - r), qy = std::abs(py - cy) - (hh - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

TexturePtr Star(int size, float innerRatio) {
    std::vector<P> pts;
    float c = size * 0.5f, outer = size * 0.48f, inner = outer * innerRatio;
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f / 2 + float(i) * 3.14159265f / 5;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({c + r * std::cos(a), c + r * std::sin(a) - size * 0.02f});
    }
    // Rounded points: the polygon shrunk, then grown back by the radius.
    float round = size * 0.03f;
    return Draw(size, size, "Star", [&](float x, float y) { return Polygon(pts, x, y) - round; });
}

TexturePtr Arrow(int size) {
    float round = size * 0.08f, s = float(size);
    std::vector<P> pts{{s * 0.28f, s * 0.2f}, {s * 0.8f, s * 0.5f}, {s * 0.28f, s * 0.8f}};
    return Draw(size, size, "Arrow", [&](float x, float y) { return Polygon(pts, x, y) - round; });
}

TexturePtr Heart(int size) {
    float s = float(size);
    std::vector<P> tip{{s * 0.12f, s * 0.6f}, {s * 0.5f, s * 0.1f}, {s * 0.88f, s * 0.6f}};
    return Draw(size, size, "Heart", [&](float x, float y) {
        float l = std::hypot(x - s * 0.32f, y - s * 0.64f) - s * 0.22f;
        float r = std::hypot(x - s * 0.68f, y - s * 0.64f) - s * 0.22f;
        return std::min({l, r, Polygon(tip, x, y) - s * 0.02f});
    });
}

TexturePtr RoundedRing(int width, int height, int radius, float thickness) {
    float hw = width * 0.5f, hh = height * 0.5f;
    return Draw(width, height, "Ring", [&](float x, float y) {
        float d = RoundedBox(x, y, hw, hh, hw - 0.5f, hh - 0.5f, float(radius));
        return std::abs(d + thickness * 0.5f) - thickness * 0.5f;
    });
}

Engine::SpritePtr CellSprite(float widthUnits, float heightUnits, int gapPixels, int radius, bool outline) {
    int w = std::max(4, int(std::lround(widthUnits * 100)) - 2 * gapPixels);
    int h = std::max(4, int(std::lround(heightUnits * 100)) - 2 * gapPixels);
    TexturePtr t = outline ? RoundedRing(w, h, radius, 7) : Utils::UiBuild::RoundedRect(w, h, radius);
    return Engine::Sprite::Create(t, 100);
}

}  // namespace Pigmo::Minigames::Rewards::Art
