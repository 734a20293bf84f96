/*
 * Rasterizes a JSON list of shapes into a texture on the CPU and wraps it as a sprite.
 * DrawHandPicture first parses and checks the whole source, then walks the pixels, measures each
 * one's signed distance to every shape and turns that distance into coverage that Blend lays over
 * what is already there. Distances are negative inside a shape and are computed in design units,
 * then converted to pixels, so edges stay equally soft at any texture size. HandSprite adds the
 * pivot, converted from design space to the sprite's own.
 */
#include "components/help/HandPicture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Pigmo::Minigames::Components {

namespace {

struct Shape {
    enum Kind { Capsule, Ellipse, RoundRect } kind;
    // The numbers in the order the source lists them; an ellipse uses four and leaves the last at
    // 0.
    float v[5] = {};
    Engine::Color32 fill;
    float outlineWidth = 0;
};

float SdCapsule(float x, float y, const float* v) {
    float ax = v[0], ay = v[1], bx = v[2], by = v[3];
    float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // t is the place along the segment nearest to the point, held to 0..1 so the ends become round
    // caps. From (10, 50) to (30, 50) with radius 5, the point (20, 58) gives t = 0.5, a gap of 8
    // to the segment and a distance of 3. Equal end points would divide by zero, so they give a
    // plain disc.
    float t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - v[4];
}

// A distance estimate that is exact on the axes and good enough for one pixel of smoothing.
float SdEllipse(float x, float y, const float* v) {
    float nx = (x - v[0]) / v[2], ny = (y - v[1]) / v[3];
    float k = std::hypot(nx, ny);
    return (k - 1) * std::min(v[2], v[3]);
}

float SdRoundRect(float x, float y, const float* v) {
    float cx = (v[0] + v[2]) * 0.5f, cy = (v[1] + v[3]) * 0.5f;
    // Half sizes of the inner box left after taking off the corner radius; the abs lets the two
    // corners come in either order. For x 20..80, y 20..40 and radius 5 they are 25 and 5, and the
    // point (90, 30) gets 15 - 5 = 10, its gap to the right edge.
    float hx = std::abs(v[2] - v[0]) * 0.5f - v[4], hy = std::abs(v[3] - v[1]) * 0.5f - v[4];
    float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - v[4];
}

float Distance(const Shape& s, float x, float y) {
    switch (s.kind) {
        case Shape::Capsule:
            return SdCapsule(x, y, s.v);
        case Shape::Ellipse:
            return SdEllipse(x, y, s.v);
        case Shape::RoundRect:
            return SdRoundRect(x, y, s.v);
    }
    // Far outside, so nothing would be painted.
    return 1e9f;
}

Engine::Color32 ReadColor(const nlohmann::json& j, const char* what) {
    if (!j.is_array() || j.size() != 3)
        throw std::invalid_argument(std::string("hand picture: ") + what + " is not [r, g, b]");
    return {uint8_t(j[0].get<int>()), uint8_t(j[1].get<int>()), uint8_t(j[2].get<int>()), 255};
}

// Lays `src` over `dst` with coverage `a`; the alpha of `src` isn't used. Colours are stored
// unmultiplied, hence the division by the resulting alpha: half coverage over an empty pixel gives
// the full source colour at alpha 128, not a darkened edge. The early return also keeps that alpha
// above zero.
void Blend(Engine::Color32& dst, Engine::Color32 src, float a) {
    if (a <= 0) return;
    float da = dst.a / 255.0f, outA = a + da * (1 - a);
    auto mix = [&](uint8_t d, uint8_t s) {
        return uint8_t(std::nearbyint((s * a + d * da * (1 - a)) / outA));
    };
    dst = {mix(dst.r, src.r), mix(dst.g, src.g), mix(dst.b, src.b), uint8_t(std::nearbyint(outA * 255))};
}

}  // namespace

Engine::TexturePtr DrawHandPicture(const nlohmann::json& source, int size) {
    if (size < 8 || size > 4096)
        throw std::invalid_argument("hand picture: size " + std::to_string(size) + " is out of 8..4096");
    std::vector<Shape> shapes;
    Engine::Color32 outline{0, 0, 0, 255};
    float outlineWidth = 2;
    try {
        // The source is const, and nlohmann's const operator[] must not be given a missing key, so
        // presence is tested first.
        if (source.contains("outline")) outline = ReadColor(source["outline"], "outline");
        outlineWidth = source.value("outlineWidth", 2.0f);
        for (auto& sj : source.at("shapes")) {
            Shape s{};
            const nlohmann::json* v = nullptr;
            size_t n = 0;
            if (sj.contains("capsule"))
                s.kind = Shape::Capsule, v = &sj["capsule"], n = 5;
            else if (sj.contains("ellipse"))
                s.kind = Shape::Ellipse, v = &sj["ellipse"], n = 4;
            else if (sj.contains("roundrect"))
                s.kind = Shape::RoundRect, v = &sj["roundrect"], n = 5;
            else
                throw std::invalid_argument(
                    "hand picture: a shape is neither capsule, ellipse nor roundrect");
            if (!v->is_array() || v->size() != n)
                throw std::invalid_argument("hand picture: a shape needs " + std::to_string(n) + " numbers");
            for (size_t i = 0; i < n; ++i) s.v[i] = (*v)[i].get<float>();
            s.fill = ReadColor(sj.at("fill"), "fill");
            s.outlineWidth = sj.value("outlineWidth", outlineWidth);
            shapes.push_back(s);
        }
    } catch (const nlohmann::json::exception& e) {
        // Turns the library's missing-key and wrong-type errors into the one exception type
        // callers expect; the invalid_argument thrown above passes through unchanged.
        throw std::invalid_argument(std::string("hand picture: ") + e.what());
    }

    auto tex = Engine::Texture::Create(size, size);
    float unitsPerPixel = 100.0f / size;
    // Starts fully transparent, so pixels no shape touches stay empty.
    std::vector<Engine::Color32> px(size_t(size) * size, Engine::Color32{0, 0, 0, 0});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Texture rows run bottom-up; the design space runs top-down.
            float dx = (x + 0.5f) * unitsPerPixel, dy = (size - y - 0.5f) * unitsPerPixel;
            Engine::Color32& c = px[size_t(y) * size + x];
            for (const Shape& s : shapes) {
                // At size 200 a pixel is 0.5 design units, so a distance of 1 unit becomes 2
                // pixels.
                float d = Distance(s, dx, dy) / unitsPerPixel;  // in pixels
                // Coverage is already zero from half a pixel outside, so skipping here loses
                // nothing.
                if (d > 1) continue;
                float w = s.outlineWidth / unitsPerPixel;
                // Coverage is 1 from half a pixel inside, 0.5 on the edge and 0 from half a pixel
                // outside.
                if (w > 0) Blend(c, outline, std::clamp(0.5f - d, 0.0f, 1.0f));
                // Adding w moves the fill's edge inwards: an outline of 2 units at size 200 is 4
                // pixels, so the fill is half covered at d = -4. With no outline the fill reaches
                // the shape's own edge.
                Blend(c, s.fill, std::clamp(0.5f - (d + w), 0.0f, 1.0f));
            }
        }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) tex->SetPixel32(x, y, px[size_t(y) * size + x]);
    tex->Apply();
    return tex;
}

Engine::SpritePtr HandSprite(const nlohmann::json& source, int size, float pixelsPerUnit) {
    auto tex = DrawHandPicture(source, size);
    Engine::Vector2 pivot{0.5f, 0.5f};
    // Design y runs down and the sprite's pivot y runs up, so [40, 10] becomes (0.4, 0.9). Without
    // a two-number array the pivot stays at the centre.
    if (source.contains("pivot") && source["pivot"].is_array() && source["pivot"].size() == 2)
        pivot = {source["pivot"][0].get<float>() / 100.0f, 1 - source["pivot"][1].get<float>() / 100.0f};
    return Engine::Sprite::Create(tex, {0, 0, float(size), float(size)}, pivot, pixelsPerUnit);
}

}  // namespace Pigmo::Minigames::Components
