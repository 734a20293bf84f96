#pragma once
// Line art from simple vector shapes, the source of the demo pictures. A source is JSON:
//   {"strokeWidth": 0.7, "shapes": [{"circle": [cx, cy, r]}, {"ellipse": [cx, cy, rx, ry, deg]},
//    {"rect": [x0, y0, x1, y1, cornerRadius]}, {"polygon": [[x, y], ...]}, {"polyline": [[x, y], ...]},
//    {"bezier": [p0, c1, c2, p1, c1, c2, p2, ...], "closed": true}, {"arc": [cx, cy, r, fromDeg, toDeg]},
//    {"disc": [cx, cy, r]}], ...}
// in a 100 x 100 design space with y pointing down; a shape may carry its own "width". Strokes
// are drawn black on white with one pixel of anti-aliasing into a square gray image.
// Shapes are drawn back to front: a closed shape first clears the paper inside it, so whatever
// it covers (a car body under its wheel, a wing under the body) leaves no line inside it, and
// each closed shape a child sees stays one region. Open lines and discs only draw.

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/image/Image.h"

namespace Pigmo::Minigames::Coloring {

struct LineArtPoint {
    double x, y;
};

// One shape of a source, flattened, in pixels of the square image it is drawn into.
struct LineArtPath {
    enum class Kind { Line, Outline, Dot };  // an open stroke, a closed shape, a solid disc
    Kind kind;
    std::vector<LineArtPoint> points;  // a Dot has its centre only
    double halfWidth;                  // a Dot's radius
};

// Throw std::invalid_argument on a malformed source.
std::vector<LineArtPath> LineArtPaths(const nlohmann::json& source, int size);
Engine::Image RenderLineArt(const nlohmann::json& source, int size);

// Calls span(y, x0, x1) for each row's runs of pixels whose centres lie inside the closed
// polygon (even-odd), clipped to the size x size image.
template <class Span>
void ForEachInteriorSpan(const std::vector<LineArtPoint>& polygon, int size, Span span);

namespace Detail {
void InteriorCrossings(const std::vector<LineArtPoint>& polygon, double y, std::vector<double>& xs);
}

template <class Span>
void ForEachInteriorSpan(const std::vector<LineArtPoint>& polygon, int size, Span span) {
    if (polygon.size() < 3) return;
    double top = polygon[0].y, bottom = polygon[0].y;
    for (const auto& p : polygon) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    std::vector<double> xs;
    for (int y = std::max(0, int(top)); y <= std::min(size - 1, int(bottom) + 1); ++y) {
        Detail::InteriorCrossings(polygon, y + 0.5, xs);
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Pixel x is inside when its centre x + 0.5 lies in [xs[i], xs[i + 1]).
            int x0 = std::max(0, int(std::ceil(xs[i] - 0.5))),
                x1 = std::min(size - 1, int(std::ceil(xs[i + 1] - 0.5)) - 1);
            if (x0 <= x1) span(y, x0, x1);
        }
    }
}

}  // namespace Pigmo::Minigames::Coloring
