#pragma once
// Vector shapes of the character sources (circles, ellipses, capsules, polygons with a fill and an
// optional outline, in design pixels with y up) and their drawing into a straight-alpha picture.
// Shared by the makers of the collectible characters and of the mesh characters. Throws
// std::invalid_argument on a malformed shape.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Pigmo::Rewards::Maker {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb ParseRgb(const nlohmann::json& v, const std::string& where);

struct V2 {
    float x = 0, y = 0;
};

float Num(const nlohmann::json& v, const std::string& where);

// One shape as a signed distance (negative inside) in design pixels.
struct Shape {
    enum Kind { Circle, Ellipse, Polygon, Capsule } kind = Circle;
    std::vector<float> p;
    std::vector<V2> points;
    Rgb fill;
    bool hasLine = true;
    Rgb line{0.24, 0.17, 0.14};
    float lineWidth = 5;

    bool IsDark() const { return 0.3f * fill.r + 0.59f * fill.g + 0.11f * fill.b < 0.3f; }

    float Distance(V2 q) const {
        switch (kind) {
            case Circle:
                return std::hypot(q.x - p[0], q.y - p[1]) - p[2];
            case Ellipse: {
                float a = -p[4] * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
                float dx = q.x - p[0], dy = q.y - p[1];
                float x = dx * cs - dy * sn, y = dx * sn + dy * cs;
                float k = std::hypot(x / p[2], y / p[3]);
                return (k - 1) * std::min(p[2], p[3]);
            }
            case Capsule: {
                float ax = p[0], ay = p[1], bx = p[2], by = p[3];
                float vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
                float t = len2 > 0 ? std::clamp(((q.x - ax) * vx + (q.y - ay) * vy) / len2, 0.0f, 1.0f) : 0;
                return std::hypot(q.x - (ax + t * vx), q.y - (ay + t * vy)) - p[4];
            }
            case Polygon: {
                float d = 1e30f;
                bool inside = false;
                for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    V2 a = points[j], b = points[i];
                    float vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
                    float t =
                        len2 > 0 ? std::clamp(((q.x - a.x) * vx + (q.y - a.y) * vy) / len2, 0.0f, 1.0f) : 0;
                    d = std::min(d, std::hypot(q.x - (a.x + t * vx), q.y - (a.y + t * vy)));
                    if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x))
                        inside = !inside;
                }
                return inside ? -d : d;
            }
        }
        return 1e30f;
    }
    void Bounds(float& x0, float& y0, float& x1, float& y1) const {
        auto add = [&](float x, float y, float r) {
            x0 = std::min(x0, x - r);
            y0 = std::min(y0, y - r);
            x1 = std::max(x1, x + r);
            y1 = std::max(y1, y + r);
        };
        float pad = hasLine ? lineWidth * 0.5f + 1 : 1;
        switch (kind) {
            case Circle:
                add(p[0], p[1], p[2] + pad);
                break;
            case Ellipse:
                add(p[0], p[1], std::max(p[2], p[3]) + pad);
                break;
            case Capsule:
                add(p[0], p[1], p[4] + pad);
                add(p[2], p[3], p[4] + pad);
                break;
            case Polygon:
                for (auto& v : points) add(v.x, v.y, pad);
                break;
        }
    }
};

Shape ReadShape(const nlohmann::json& s, const std::string& where);

// A part's picture: straight-alpha RGBA, rows top-down, covering [x0, x0 + w) x [y0, y0 + h) in
// design space (y up, so row 0 is at y0 + h), `resolution` pixels a design pixel (pixels()
// columns by pixelRows() rows).
struct Picture {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    int resolution = 1;
    std::vector<float> rgba;
    int pixels() const { return w * resolution; }
    int pixelRows() const { return h * resolution; }
};

// Which parts of the shapes a picture shows: everything, the fills alone, or the outlines with
// the dark fills (the details an outline layer carries).
enum class ShapeLayers { All, Fills, Lines };

Picture Draw(const std::vector<Shape>& shapes, ShapeLayers layers = ShapeLayers::All, int resolution = 1);

}  // namespace Pigmo::Rewards::Maker
