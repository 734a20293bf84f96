#include "coloring/maker/LineArt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Pigmo::Minigames::Coloring {

namespace {

constexpr double Pi = 3.14159265358979323846;

struct P {
    double x, y;
};

class Canvas {
public:
    explicit Canvas(int size) : _size(size), _cover(size_t(size) * size, 0.0f) {}

    // Long segments are split so that each piece only visits a small box.
    void Segment(P a, P b, double halfWidth) {
        double len = std::hypot(b.x - a.x, b.y - a.y);
        int pieces = std::max(1, int(std::ceil(len / 16.0)));
        for (int i = 0; i < pieces; ++i) {
            double t0 = double(i) / pieces, t1 = double(i + 1) / pieces;
            Piece({a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}, halfWidth);
        }
    }

    void Disc(P c, double r) {
        Visit(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1, [&](double px, double py) {
            return r + 0.5 - std::hypot(px - c.x, py - c.y);
        });
    }

    Engine::Image ToImage() const {
        Engine::Image image(_size, _size, 1);
        for (size_t i = 0; i < _cover.size(); ++i) image.pixels[i] = uint8_t(std::lround(255.0 * (1.0 - _cover[i])));
        return image;
    }

private:
    void Piece(P a, P b, double hw) {
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        Visit(std::min(a.x, b.x) - hw - 1, std::min(a.y, b.y) - hw - 1, std::max(a.x, b.x) + hw + 1,
              std::max(a.y, b.y) + hw + 1, [&](double px, double py) {
                  double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
                  return hw + 0.5 - std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
              });
    }

    // f gives the coverage (before clamping) at a pixel centre; the darkest shape wins.
    template <class F>
    void Visit(double x0, double y0, double x1, double y1, F f) {
        int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
        int ix1 = std::min(_size - 1, int(std::ceil(x1))), iy1 = std::min(_size - 1, int(std::ceil(y1)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                double c = f(x + 0.5, y + 0.5);
                if (c <= 0) continue;
                float& cell = _cover[size_t(y) * _size + x];
                cell = std::max(cell, float(std::min(c, 1.0)));
            }
    }

    int _size;
    std::vector<float> _cover;
};

[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument("line art: " + what); }

std::vector<double> Numbers(const nlohmann::json& j, size_t minCount, const char* shape) {
    if (!j.is_array() || j.size() < minCount) Bad(std::string(shape) + " needs at least " + std::to_string(minCount) + " numbers");
    std::vector<double> v;
    for (auto& e : j) {
        if (!e.is_number()) Bad(std::string(shape) + " has a value that is not a number");
        v.push_back(e.get<double>());
    }
    return v;
}

std::vector<P> Points(const nlohmann::json& j, size_t minCount, const char* shape) {
    if (!j.is_array() || j.size() < minCount) Bad(std::string(shape) + " needs at least " + std::to_string(minCount) + " points");
    std::vector<P> pts;
    for (auto& e : j) {
        auto v = Numbers(e, 2, shape);
        pts.push_back({v[0], v[1]});
    }
    return pts;
}

}  // namespace

Engine::Image RenderLineArt(const nlohmann::json& source, int size) {
    if (!source.is_object() || !source.contains("shapes") || !source["shapes"].is_array()) Bad("source has no shapes array");
    if (size < 16 || size > 8192) Bad("size " + std::to_string(size) + " is outside 16..8192");
    const double scale = size / 100.0;
    const double defaultWidth = source.value("strokeWidth", 0.7);
    Canvas canvas(size);
    auto px = [&](P p) { return P{p.x * scale, p.y * scale}; };
    auto path = [&](const std::vector<P>& pts, bool closed, double hw) {
        for (size_t i = 0; i + 1 < pts.size(); ++i) canvas.Segment(px(pts[i]), px(pts[i + 1]), hw);
        if (closed && pts.size() > 2) canvas.Segment(px(pts.back()), px(pts.front()), hw);
        // Round joints: a disc at every vertex.
        for (const P& p : pts) canvas.Disc(px(p), hw);
    };
    auto ellipse = [&](P c, double rx, double ry, double deg, double from, double to, bool closed, double hw) {
        const double rot = deg * Pi / 180;
        const int steps = std::max(16, int(std::max(rx, ry) * scale * std::fabs(to - from) / 8));
        std::vector<P> pts;
        for (int i = 0; i <= steps; ++i) {
            double t = from + (to - from) * i / steps;
            double ex = rx * std::cos(t), ey = ry * std::sin(t);
            pts.push_back({c.x + ex * std::cos(rot) - ey * std::sin(rot), c.y + ex * std::sin(rot) + ey * std::cos(rot)});
        }
        if (closed) pts.pop_back();
        path(pts, closed, hw);
    };
    for (const auto& shape : source["shapes"]) {
        if (!shape.is_object()) Bad("a shape is not an object");
        const double hw = shape.value("width", defaultWidth) * scale / 2;
        if (shape.contains("circle")) {
            auto v = Numbers(shape["circle"], 3, "circle");
            ellipse({v[0], v[1]}, v[2], v[2], 0, 0, 2 * Pi, true, hw);
        } else if (shape.contains("ellipse")) {
            auto v = Numbers(shape["ellipse"], 4, "ellipse");
            ellipse({v[0], v[1]}, v[2], v[3], v.size() > 4 ? v[4] : 0, 0, 2 * Pi, true, hw);
        } else if (shape.contains("arc")) {
            auto v = Numbers(shape["arc"], 5, "arc");
            ellipse({v[0], v[1]}, v[2], v[2], 0, v[3] * Pi / 180, v[4] * Pi / 180, false, hw);
        } else if (shape.contains("disc")) {
            auto v = Numbers(shape["disc"], 3, "disc");
            canvas.Disc(px({v[0], v[1]}), v[2] * scale);
        } else if (shape.contains("polygon")) {
            path(Points(shape["polygon"], 3, "polygon"), true, hw);
        } else if (shape.contains("polyline")) {
            path(Points(shape["polyline"], 2, "polyline"), false, hw);
        } else if (shape.contains("bezier")) {
            auto pts = Points(shape["bezier"], 4, "bezier");
            if ((pts.size() - 1) % 3 != 0) Bad("bezier needs 3n + 1 points");
            std::vector<P> flat{pts[0]};
            for (size_t i = 0; i + 3 < pts.size(); i += 3) {
                for (int s = 1; s <= 32; ++s) {
                    double t = s / 32.0, u = 1 - t;
                    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    flat.push_back({a * pts[i].x + b * pts[i + 1].x + c * pts[i + 2].x + d * pts[i + 3].x,
                                    a * pts[i].y + b * pts[i + 1].y + c * pts[i + 2].y + d * pts[i + 3].y});
                }
            }
            path(flat, shape.value("closed", false), hw);
        } else {
            Bad("unknown shape " + shape.dump());
        }
    }
    return canvas.ToImage();
}

}  // namespace Pigmo::Minigames::Coloring
