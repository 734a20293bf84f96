/*
 * Builds the meshes and line pictures for the sides of jigsaw pieces from a JSON source. TopCurve
 * gives the border of a cell's top side in cell units, with the cell's centre at the origin and
 * its edges at 0.5. MakeJigsaw runs it for the flat, tab and blank shapes, passes each curve to
 * SideMesh once per side, and has Stroke draw it in three styles. Meshes are turned to their side,
 * while the pictures are made for the top side alone.
 */
#include "rewards/maker/JigsawMaker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Pigmo::Rewards::Maker {

using Engine::Vector2;

namespace {

// Written as a negated range test so that NaN is refused too. Callers that need whole numbers cut
// the fraction off.
float Number(const nlohmann::json& j, const char* key, float lo, float hi) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number())
        throw std::invalid_argument(std::string("jigsaw source: \"") + key + "\" must be a number");
    float v = j[key].get<float>();
    if (!(v >= lo && v <= hi))
        throw std::invalid_argument(std::string("jigsaw source: \"") + key + "\" must lie in [" +
                                    std::to_string(lo) + ", " + std::to_string(hi) + "]");
    return v;
}

// Positive when o, a, b turn counter-clockwise, zero when they lie on one line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs a, b, c in counter-clockwise order. Points on an edge count as inside, so an ear touching
// another corner is not cut.
bool Inside(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a simple polygon in counter-clockwise order.
std::vector<int> Triangulate(const std::vector<Vector2>& poly) {
    std::vector<int> left(poly.size()), out;
    for (size_t i = 0; i < poly.size(); ++i) left[i] = int(i);
    size_t guard = 0;
    while (left.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            int a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
            // Skips inward and flat corners: the first would cut outside the polygon, the second
            // would give an empty triangle.
            if (Cross(poly[size_t(a)], poly[size_t(b)], poly[size_t(c)]) <= 1e-9f) continue;
            bool ear = true;
            for (int k : left)
                if (k != a && k != b && k != c &&
                    Inside(poly[size_t(k)], poly[size_t(a)], poly[size_t(b)], poly[size_t(c)])) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {a, b, c});
            // The scan restarts after each cut, since the indices have shifted and the neighbours
            // may have become ears.
            left.erase(left.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

Vector2 Rotate(Vector2 p, int side) {
    switch (side) {
        case 1:
            return {-p.x, -p.y};  // bottom
        case 2:
            return {-p.y, p.x};  // left
        case 3:
            return {p.y, -p.x};  // right
        default:
            return p;  // top
    }
}

// The mesh is a wedge from the cell's centre to one side, so four of them fill a piece.
Engine::Mesh SideMesh(const std::vector<Vector2>& topCurve, int side) {
    // Centre, then the border from right to left: counter-clockwise for the top side, and a
    // rotation keeps the order.
    std::vector<Vector2> poly{{0, 0}};
    for (auto it = topCurve.rbegin(); it != topCurve.rend(); ++it) poly.push_back(*it);
    Engine::Mesh mesh;
    for (Vector2 p : poly) {
        Vector2 r = Rotate(p, side);
        mesh.vertices.push_back({r.x, r.y, 0});
        // Moves the cell's -0.5 to 0.5 onto 0 to 1. A tab runs past that: a top at y 0.75 gets v
        // 1.25.
        mesh.uv.push_back({r.x + 0.5f, r.y + 0.5f});
    }
    // The unturned polygon will do, since turning changes neither the indices nor the winding.
    mesh.triangles = Triangulate(poly);
    mesh.RecalculateBounds();
    return mesh;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // Clamping keeps the nearest point on the segment; one of zero length is treated as the point
    // a.
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
    Vector2 q{a.x + ab.x * t - p.x, a.y + ab.y * t - p.y};
    return std::sqrt(q.x * q.x + q.y * q.y);
}

// The line drawn on a strip along the top border, tall enough for a tab either way.
Engine::Image Stroke(const std::vector<Vector2>& curve, const nlohmann::json& style, int cellPixels,
                     int margin, int stripHeight) {
    float width = Number(style, "width", 0.5f, 64);
    float soft = style.contains("soft") ? Number(style, "soft", 0, 64) : 1;
    const auto& color = style.at("color");
    if (!color.is_array() || color.size() != 4)
        throw std::invalid_argument("jigsaw source: a color is [r, g, b, a]");
    int width_ = cellPixels + 2 * margin, height_ = stripHeight;
    Engine::Image image;
    image.width = width_;
    image.height = height_;
    image.channels = 4;
    image.pixels.assign(size_t(width_) * size_t(height_) * 4, 0);
    std::vector<Vector2> px;
    // The border height y 0.5 falls on the strip's middle row, and the cell's width lies between
    // the two margins.
    for (Vector2 p : curve)
        px.push_back({float(margin) + (p.x + 0.5f) * float(cellPixels),
                      float(height_) / 2 + (p.y - 0.5f) * float(cellPixels)});
    // Full strength up to half the width, then a fade over `soft` pixels. Width 4 and soft 2 give
    // a reach of 4: cover is 1 at distance 2, 0.5 at 3 and 0 at 4.
    float reach = width / 2 + soft;
    // Nearest distance to the curve, found segment by segment over each segment's own box only.
    std::vector<float> nearest(size_t(width_) * size_t(height_), 1e9f);
    for (size_t i = 1; i < px.size(); ++i) {
        Vector2 a = px[i - 1], b = px[i];
        // The box is widened by `reach`, so pixels left out of it are too far away to be painted
        // by this segment.
        int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - reach)));
        int x1 = std::min(width_ - 1, int(std::ceil(std::max(a.x, b.x) + reach)));
        int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - reach)));
        int y1 = std::min(height_ - 1, int(std::ceil(std::max(a.y, b.y) + reach)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float& d = nearest[size_t(y) * size_t(width_) + size_t(x)];
                // Keeping the minimum means that segments meeting at a joint do not darken it
                // twice.
                d = std::min(d, SegmentDistance({float(x) + 0.5f, float(y) + 0.5f}, a, b));
            }
    }
    uint8_t rgb[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = uint8_t(std::clamp(color[size_t(c)].get<float>(), 0.0f, 1.0f) * 255 + 0.5f);
    float alpha = std::clamp(color[3].get<float>(), 0.0f, 1.0f);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float d = nearest[size_t(y) * size_t(width_) + size_t(x)];
            float cover =
                soft > 0 ? std::clamp((reach - d) / soft, 0.0f, 1.0f) : (d <= width / 2 ? 1.0f : 0.0f);
            if (cover <= 0) continue;
            // Image rows run from the top.
            uint8_t* o = &image.pixels[(size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 4];
            o[0] = rgb[0], o[1] = rgb[1], o[2] = rgb[2];
            o[3] = uint8_t(alpha * cover * 255 + 0.5f);
        }
    return image;
}

}  // namespace

std::vector<Vector2> TopCurve(const nlohmann::json& source, int shape) {
    if (shape == 0) return {{-0.5f, 0.5f}, {0.5f, 0.5f}};
    const auto& tab = source.at("tab");
    // `neck` is half the neck's width, as the curve runs from -n to n.
    float n = Number(tab, "neck", 0.01f, 0.3f), r = Number(tab, "radius", 0.02f, 0.4f);
    float height = Number(tab, "height", 0.05f, 0.45f);
    int segments = int(Number(tab, "segments", 4, 256));
    if (r <= n) throw std::invalid_argument("jigsaw source: the tab's radius must exceed its neck");
    // How far below the knob's centre its circle meets the neck. Neck 0.06, radius 0.1 and height
    // 0.25 give lift 0.08 and d 0.15, so the circle starts 0.07 above the border and peaks at
    // 0.25.
    float lift = std::sqrt(r * r - n * n);
    float d = height - r;  // the knob's centre above the border
    if (d - lift < 0) throw std::invalid_argument("jigsaw source: the tab is too low for its knob");
    std::vector<Vector2> out{{-0.5f, 0}, {-n, 0}};
    // Taking off a full turn makes the sweep run clockwise from the neck's left side over the top
    // to its right. In the example it goes from about -127 to -413 degrees; without it the arc
    // would pass underneath.
    float from = std::atan2(-lift, -n), to = std::atan2(-lift, n) - 2 * std::numbers::pi_v<float>;
    for (int i = 0; i <= segments; ++i) {
        float a = from + (to - from) * float(i) / float(segments);
        out.push_back({r * std::cos(a), d + r * std::sin(a)});
    }
    out.push_back({n, 0});
    out.push_back({0.5f, 0});
    // Tab (1) bulges out of the cell, blank (2) into it.
    for (auto& p : out) p.y = 0.5f + (shape == 1 ? p.y : -p.y);
    return out;
}

MadeJigsaw MakeJigsaw(const nlohmann::json& source) {
    if (!source.is_object()) throw std::invalid_argument("jigsaw source: not an object");
    int cellPixels = int(Number(source, "cellPixels", 16, 2048));
    int margin = int(Number(source, "margin", 0, 1024));
    MadeJigsaw out;
    out.pixelsPerUnit = float(cellPixels) / 10.24f;
    float tab = Number(source.at("tab"), "height", 0.05f, 0.45f);
    // Room for the tab and the margin both above and below the border: 200 pixels a cell, height
    // 0.25 and margin 10 give 2 * (50 + 10) = 120.
    int strip = 2 * (int(std::ceil(tab * float(cellPixels))) + margin);
    // The cell centre, half a cell below the strip's middle line.
    out.pivot = {0.5f, (float(strip) / 2 - 0.5f * float(cellPixels)) / float(strip)};
    for (int shape = 0; shape < 3; ++shape) {
        auto curve = TopCurve(source, shape);
        // Meshes are stored three shapes to a side, so the left side (2) with a tab (1) is at 7.
        for (int side = 0; side < 4; ++side) out.meshes[size_t(side * 3 + shape)] = SideMesh(curve, side);
        out.edges[size_t(shape)] = Stroke(curve, source.at("edge"), cellPixels, margin, strip);
        out.outlines[size_t(shape)] = Stroke(curve, source.at("outline"), cellPixels, margin, strip);
        out.hints[size_t(shape)] = Stroke(curve, source.at("hint"), cellPixels, margin, strip);
    }
    return out;
}

}  // namespace Pigmo::Rewards::Maker
