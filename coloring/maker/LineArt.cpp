/*
 * Turns a JSON list of shapes into a gray picture in two stages. LineArtPaths checks each shape
 * and flattens it into points in pixels; RenderLineArt then draws the paths in source order onto a
 * Canvas, which stores ink coverage per pixel. Order matters, because a closed shape erases what
 * earlier ones left inside it before its own outline is stroked. Coverage becomes gray at the very
 * end, when small light specks are also filled with ink.
 */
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

using P = LineArtPoint;

// A square grid of ink coverage, from 0 for bare paper to 1 for full ink. Drawing can only raise a
// cell; Clear alone resets it.
class Canvas {
public:
    explicit Canvas(int size) : _size(size), _cover(size_t(size) * size, 0.0f) {}

    // Long segments are split so that each piece only visits a small box.
    void Segment(P a, P b, double halfWidth) {
        double len = std::hypot(b.x - a.x, b.y - a.y);
        // At least one piece, so a segment of zero length still leaves a round dot. A 160 pixel
        // line gives 10 pieces; a slanted one then visits ten small boxes instead of the large one
        // around the whole line.
        int pieces = std::max(1, int(std::ceil(len / 16.0)));
        for (int i = 0; i < pieces; ++i) {
            double t0 = double(i) / pieces, t1 = double(i + 1) / pieces;
            Piece({a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0},
                  {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}, halfWidth);
        }
    }

    void Disc(P c, double r) {
        // Coverage falls from 1 at distance r - 0.5 to 0 at r + 0.5, which is the one pixel of
        // anti-aliasing. The box is a pixel wider than the radius to take in that edge.
        Visit(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1,
              [&](double px, double py) { return r + 0.5 - std::hypot(px - c.x, py - c.y); });
    }

    void Clear(const std::vector<P>& polygon) {
        ForEachInteriorSpan(polygon, _size, [&](int y, int x0, int x1) {
            // Spans include x1, while std::fill stops before its end, hence the + 1.
            std::fill(_cover.begin() + ptrdiff_t(size_t(y) * _size + x0),
                      _cover.begin() + ptrdiff_t(size_t(y) * _size + x1 + 1), 0.0f);
        });
    }

    Engine::Image ToImage() const {
        Engine::Image image(_size, _size, 1);
        for (size_t i = 0; i < _cover.size(); ++i)
            image.pixels[i] = uint8_t(std::lround(255.0 * (1.0 - _cover[i])));
        // Works on the finished gray values, so it has to follow the conversion above.
        InkCrumbs(image);
        return image;
    }

private:
    // Where two lines meet at a sharp angle, the anti-aliasing leaves a few light pixels cut off
    // inside the ink. A fill map would make each one a region no finger can hit, so they become
    // ink. Light means what the fill map keeps as paper or edge (above a third of a level).
    static void InkCrumbs(Engine::Image& image) {
        constexpr int MaxCrumb = 32;
        // The highest gray that LineArtToFillValues still turns into 0. The two have to agree, or
        // specks that count as ink here would come out as edge there.
        constexpr uint8_t Ink = 42;
        const int w = image.width, h = image.height;
        std::vector<uint8_t> seen(size_t(w) * h, 0);
        std::vector<size_t> part, stack;
        for (size_t start = 0; start < seen.size(); ++start) {
            if (seen[start] || image.pixels[start] <= Ink) continue;
            part.clear();
            stack.assign(1, start);
            // Pixels are marked when pushed, not when popped, so none enters the stack twice and
            // part holds no duplicates.
            seen[start] = 1;
            while (!stack.empty()) {
                const size_t i = stack.back();
                stack.pop_back();
                part.push_back(i);
                const int x = int(i % size_t(w)), y = int(i / size_t(w));
                // At the image border a missing neighbor is replaced by the pixel itself, which is
                // already seen and so gets skipped. Diagonal neighbors don't connect: two light
                // pixels touching at a corner are separate parts.
                const size_t next[4] = {x > 0 ? i - 1 : i, x + 1 < w ? i + 1 : i, y > 0 ? i - size_t(w) : i,
                                        y + 1 < h ? i + size_t(w) : i};
                for (size_t j : next)
                    if (!seen[j] && image.pixels[j] > Ink) seen[j] = 1, stack.push_back(j);
            }
            // A part of 31 pixels is filled, one of 32 stays.
            if (part.size() < MaxCrumb)
                for (size_t i : part) image.pixels[i] = 0;
        }
    }

public:
private:
    // Coverage by distance to the nearest point of the segment. Clamping t to 0..1 makes the ends
    // round: for a line from (0, 0) to (10, 0), a pixel at (12, 0) has t = 1.2, is measured from
    // the end point and lies 2 away.
    void Piece(P a, P b, double hw) {
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        Visit(std::min(a.x, b.x) - hw - 1, std::min(a.y, b.y) - hw - 1, std::max(a.x, b.x) + hw + 1,
              std::max(a.y, b.y) + hw + 1, [&](double px, double py) {
                  double t =
                      len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
                  return hw + 0.5 - std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
              });
    }

    // f gives the coverage (before clamping) at a pixel centre; the darkest shape wins.
    template <class F>
    void Visit(double x0, double y0, double x1, double y1, F f) {
        // The box is clipped to the canvas, so shapes may lie partly or wholly outside it.
        int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
        int ix1 = std::min(_size - 1, int(std::ceil(x1))), iy1 = std::min(_size - 1, int(std::ceil(y1)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                double c = f(x + 0.5, y + 0.5);
                if (c <= 0) continue;
                float& cell = _cover[size_t(y) * _size + x];
                // Takes the maximum rather than the sum, so the overlapping ends of pieces and the
                // discs at the joints don't darken the soft edge of a line.
                cell = std::max(cell, float(std::min(c, 1.0)));
            }
    }

    int _size;
    std::vector<float> _cover;
};

[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument("line art: " + what); }

// minCount is a lower limit. Longer arrays pass, which lets callers test the size for optional
// values such as a corner radius or a rotation.
std::vector<double> Numbers(const nlohmann::json& j, size_t minCount, const char* shape) {
    if (!j.is_array() || j.size() < minCount)
        Bad(std::string(shape) + " needs at least " + std::to_string(minCount) + " numbers");
    std::vector<double> v;
    for (auto& e : j) {
        if (!e.is_number()) Bad(std::string(shape) + " has a value that is not a number");
        v.push_back(e.get<double>());
    }
    return v;
}

std::vector<P> Points(const nlohmann::json& j, size_t minCount, const char* shape) {
    if (!j.is_array() || j.size() < minCount)
        Bad(std::string(shape) + " needs at least " + std::to_string(minCount) + " points");
    std::vector<P> pts;
    for (auto& e : j) {
        auto v = Numbers(e, 2, shape);
        pts.push_back({v[0], v[1]});
    }
    return pts;
}

// Points of an elliptic arc, in design units; the last point is left off a full turn.
std::vector<P> EllipsePoints(P c, double rx, double ry, double deg, double from, double to, double scale) {
    const double rot = deg * Pi / 180;
    // About one step per 8 pixels along the arc, and at least 16. The scale serves for this count
    // alone. A circle of radius 40 at scale 10 gives 400 * 6.283 / 8, so 314 steps.
    const int steps = std::max(16, int(std::max(rx, ry) * scale * std::fabs(to - from) / 8));
    std::vector<P> pts;
    for (int i = 0; i <= steps; ++i) {
        double t = from + (to - from) * i / steps;
        double ex = rx * std::cos(t), ey = ry * std::sin(t);
        pts.push_back(
            {c.x + ex * std::cos(rot) - ey * std::sin(rot), c.y + ex * std::sin(rot) + ey * std::cos(rot)});
    }
    // On a full turn the last point would repeat the first; the outline is closed by the
    // renderer's own segment.
    if (std::fabs(std::fabs(to - from) - 2 * Pi) < 1e-9) pts.pop_back();
    return pts;
}

std::vector<P> RectPoints(const std::vector<double>& v, double scale) {
    // The two corners may come in any order.
    double x0 = std::min(v[0], v[2]), x1 = std::max(v[0], v[2]), y0 = std::min(v[1], v[3]),
           y1 = std::max(v[1], v[3]);
    // The radius is limited to half the shorter side so that the corner arcs can't cross: a 20 x
    // 10 rectangle asking for 8 gets 5.
    double r = std::clamp(v.size() > 4 ? v[4] : 0.0, 0.0, std::min(x1 - x0, y1 - y0) / 2);
    if (r <= 0) return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<P> pts;
    // Starts at the corner with the largest x and smallest y and follows the angles from -90
    // degrees on. Each arc ends where a straight side begins, so joining the points in order draws
    // the sides as well.
    const P corners[] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int k = 0; k < 4; ++k) {
        auto arc = EllipsePoints(corners[k], r, r, 0, (k - 1) * Pi / 2, k * Pi / 2, scale);
        pts.insert(pts.end(), arc.begin(), arc.end());
    }
    return pts;
}

}  // namespace

namespace Detail {

void InteriorCrossings(const std::vector<LineArtPoint>& polygon, double y, std::vector<double>& xs) {
    xs.clear();
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const P &a = polygon[i], &b = polygon[j];
        // An end exactly at y counts as not above it, so a vertex shared by two edges isn't
        // counted twice where the outline passes through. Horizontal edges fail the test, which
        // keeps the divisor from being zero. A closed outline thus gives an even number of
        // crossings.
        if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    // Sorted, so that each successive pair bounds one inside run, as ForEachInteriorSpan expects.
    std::sort(xs.begin(), xs.end());
}

}  // namespace Detail

std::vector<LineArtPath> LineArtPaths(const nlohmann::json& source, int size) {
    if (!source.is_object() || !source.contains("shapes") || !source["shapes"].is_array())
        Bad("source has no shapes array");
    if (size < 16 || size > 8192) Bad("size " + std::to_string(size) + " is outside 16..8192");
    const double scale = size / 100.0;
    const double defaultWidth = source.value("strokeWidth", 0.7);
    std::vector<LineArtPath> paths;
    for (const auto& shape : source["shapes"]) {
        if (!shape.is_object()) Bad("a shape is not an object");
        // Widths are in design units and halved here: 0.7 at size 1000 has scale 10 and gives a
        // half width of 3.5 pixels.
        LineArtPath path{LineArtPath::Kind::Outline, {}, shape.value("width", defaultWidth) * scale / 2};
        std::vector<P> pts;
        // The first key found decides the kind, so a shape holding both "circle" and "rect" is
        // read as a circle.
        if (shape.contains("circle")) {
            auto v = Numbers(shape["circle"], 3, "circle");
            pts = EllipsePoints({v[0], v[1]}, v[2], v[2], 0, 0, 2 * Pi, scale);
        } else if (shape.contains("ellipse")) {
            auto v = Numbers(shape["ellipse"], 4, "ellipse");
            pts = EllipsePoints({v[0], v[1]}, v[2], v[3], v.size() > 4 ? v[4] : 0, 0, 2 * Pi, scale);
        } else if (shape.contains("rect")) {
            pts = RectPoints(Numbers(shape["rect"], 4, "rect"), scale);
        } else if (shape.contains("arc")) {
            auto v = Numbers(shape["arc"], 5, "arc");
            pts = EllipsePoints({v[0], v[1]}, v[2], v[2], 0, v[3] * Pi / 180, v[4] * Pi / 180, scale);
            // A sweep of 360 degrees is a closed shape and clears its inside like a circle;
            // EllipsePoints leaves off the repeated point in the same case. Any other sweep stays
            // an open stroke.
            path.kind = std::fabs(std::fabs(v[4] - v[3]) - 360) < 1e-9 ? LineArtPath::Kind::Outline
                                                                       : LineArtPath::Kind::Line;
        } else if (shape.contains("disc")) {
            auto v = Numbers(shape["disc"], 3, "disc");
            path.kind = LineArtPath::Kind::Dot;
            pts = {{v[0], v[1]}};
            // Replaces the half width set above, so "width" has no effect on a disc.
            path.halfWidth = v[2] * scale;
        } else if (shape.contains("polygon")) {
            pts = Points(shape["polygon"], 3, "polygon");
        } else if (shape.contains("polyline")) {
            pts = Points(shape["polyline"], 2, "polyline");
            path.kind = LineArtPath::Kind::Line;
        } else if (shape.contains("bezier")) {
            auto ctrl = Points(shape["bezier"], 4, "bezier");
            // Each curve takes three more points and starts at the end of the one before: 4 points
            // make one curve, 7 make two.
            if ((ctrl.size() - 1) % 3 != 0) Bad("bezier needs 3n + 1 points");
            pts.push_back(ctrl[0]);
            for (size_t i = 0; i + 3 < ctrl.size(); i += 3) {
                // Starts at 1 because the curve's first point is already in the list. Two curves
                // give 1 + 2 * 32 = 65 points. At t = 0.5 the four weights are 1/8, 3/8, 3/8 and
                // 1/8.
                for (int s = 1; s <= 32; ++s) {
                    double t = s / 32.0, u = 1 - t;
                    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    pts.push_back(
                        {a * ctrl[i].x + b * ctrl[i + 1].x + c * ctrl[i + 2].x + d * ctrl[i + 3].x,
                         a * ctrl[i].y + b * ctrl[i + 1].y + c * ctrl[i + 2].y + d * ctrl[i + 3].y});
                }
            }
            if (!shape.value("closed", false)) path.kind = LineArtPath::Kind::Line;
        } else {
            Bad("unknown shape " + shape.dump());
        }
        // Points are scaled to pixels here for every kind; the half width has been scaled before.
        for (const P& p : pts) path.points.push_back({p.x * scale, p.y * scale});
        paths.push_back(std::move(path));
    }
    return paths;
}

Engine::Image RenderLineArt(const nlohmann::json& source, int size) {
    Canvas canvas(size);
    for (const LineArtPath& path : LineArtPaths(source, size)) {
        const auto& pts = path.points;
        if (path.kind == LineArtPath::Kind::Dot) {
            canvas.Disc(pts[0], path.halfWidth);
            continue;
        }
        const bool closed = path.kind == LineArtPath::Kind::Outline && pts.size() > 2;
        // Has to precede this shape's own strokes, since it would erase the inner half of the
        // outline.
        if (closed) canvas.Clear(pts);
        // Joins neighbors only; the side from the last point back to the first is added below for
        // closed shapes.
        for (size_t i = 0; i + 1 < pts.size(); ++i) canvas.Segment(pts[i], pts[i + 1], path.halfWidth);
        if (closed) canvas.Segment(pts.back(), pts.front(), path.halfWidth);
        // Round joints: a disc at every vertex.
        for (const P& p : pts) canvas.Disc(p, path.halfWidth);
    }
    return canvas.ToImage();
}

}  // namespace Pigmo::Minigames::Coloring
