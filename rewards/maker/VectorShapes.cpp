/*
 * Turns shape records in JSON into a straight-alpha picture. ReadShape checks one record and fills
 * a Shape, with ParseRgb and Num rejecting bad values through Bad, which throws. Draw then sizes a
 * canvas from the shapes' Bounds and blends the shapes into each pixel in list order, so a later
 * shape covers an earlier one.
 */
#include "rewards/maker/VectorShapes.h"

#include <stdexcept>

namespace Pigmo::Rewards::Maker {

namespace {
using Json = nlohmann::json;
[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument(what); }
}  // namespace

// Each pair of hex digits becomes one channel from 0 to 1: FF8000 gives 1, 128/255 = 0.502 and 0.
// A leading # makes seven characters and is refused.
Rgb ParseRgb(const Json& v, const std::string& where) {
    if (!v.is_string() || v.get<std::string>().size() != 6) Bad(where + ": a color is RRGGBB");
    std::string s = v.get<std::string>();
    auto hex = [&](size_t i) { return float(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    return {hex(0), hex(2), hex(4)};
}

float Num(const Json& v, const std::string& where) {
    if (!v.is_number()) Bad(where + ": not a number");
    return v.get<float>();
}

Shape ReadShape(const Json& s, const std::string& where) {
    Shape shape;
    // Keeps the numbers in source order, the order in which Distance and Bounds index p. Too few
    // is an error, extra ones are let through.
    auto take = [&](const char* key, Shape::Kind kind, size_t n) {
        const Json& a = s[key];
        if (!a.is_array() || a.size() < n)
            Bad(where + ": " + key + " needs " + std::to_string(n) + " numbers");
        shape.kind = kind;
        for (const auto& v : a) shape.p.push_back(Num(v, where));
    };
    if (s.contains("circle"))
        take("circle", Shape::Circle, 3);
    else if (s.contains("ellipse")) {
        take("ellipse", Shape::Ellipse, 4);
        // Distance reads p[4] as the ellipse's turn in degrees, so a four-number ellipse needs
        // this 0.
        if (shape.p.size() < 5) shape.p.push_back(0);
    } else if (s.contains("capsule"))
        take("capsule", Shape::Capsule, 5);
    else if (s.contains("polygon")) {
        shape.kind = Shape::Polygon;
        for (const auto& v : s["polygon"]) {
            if (!v.is_array() || v.size() != 2) Bad(where + ": polygon points are [x, y]");
            shape.points.push_back({Num(v[0], where), Num(v[1], where)});
        }
        if (shape.points.size() < 3) Bad(where + ": a polygon needs 3 points");
    } else {
        Bad(where + ": unknown shape");
    }
    if (!s.contains("fill")) Bad(where + ": a shape needs a fill");
    shape.fill = ParseRgb(s["fill"], where);
    // Without the key the default line colour stays; false drops the outline; true is refused by
    // ParseRgb because it is not a string.
    if (s.contains("line")) {
        if (s["line"].is_boolean() && !s["line"].get<bool>())
            shape.hasLine = false;
        else
            shape.line = ParseRgb(s["line"], where);
    }
    if (s.contains("lineWidth")) shape.lineWidth = Num(s["lineWidth"], where);
    return shape;
}

Picture Draw(const std::vector<Shape>& shapes, ShapeLayers layers, int resolution) {
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    for (const auto& s : shapes) s.Bounds(bx0, by0, bx1, by1);
    Picture pic;
    // A circle at (0, 0) of radius 10 with line width 5 has bounds of -13.5 to 13.5, so x0 is -15
    // and w is 30.
    pic.x0 = int(std::floor(bx0)) - 1;
    pic.y0 = int(std::floor(by0)) - 1;
    pic.w = int(std::ceil(bx1)) + 1 - pic.x0;
    pic.h = int(std::ceil(by1)) + 1 - pic.y0;
    pic.resolution = std::max(1, resolution);
    const int cols = pic.pixels(), rows = pic.pixelRows();
    const float step = 1.0f / float(pic.resolution);
    pic.rgba.assign(size_t(cols) * size_t(rows) * 4, 0.0f);
    // Source-over for straight alpha: the stored colour counts by its own alpha, then the sum is
    // divided by the new one. Half cover over alpha 0.5 gives 0.5 + 0.5 x 0.5 = 0.75.
    auto over = [](float* px, Rgb c, float a) {
        if (a <= 0) return;
        float outA = a + px[3] * (1 - a);
        for (int k = 0; k < 3; ++k) {
            float src = k == 0 ? c.r : k == 1 ? c.g : c.b;
            px[k] = outA > 0 ? (src * a + px[k] * px[3] * (1 - a)) / outA : 0;
        }
        px[3] = outA;
    };
    // Distances stay in design pixels; the edges' antialiasing spans one output pixel.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            V2 q{float(pic.x0) + (float(col) + 0.5f) * step, float(pic.y0 + pic.h) - (float(row) + 0.5f) * step};
            float* px = &pic.rgba[(size_t(row) * size_t(cols) + size_t(col)) * 4];
            for (const auto& s : shapes) {
                float d = s.Distance(q) * float(pic.resolution);
                // Cover is half on the border itself and full from half an output pixel inside.
                float fill = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (layers == ShapeLayers::All || layers == ShapeLayers::Fills) over(px, s.fill, fill);
                // Dark details (pupils, noses) belong with the lines.
                if (layers == ShapeLayers::Lines && s.IsDark()) over(px, s.fill, fill);
                // The line straddles the border: width 5 at resolution 1 is solid up to a distance
                // of 2 and gone at 3.
                if (s.hasLine && layers != ShapeLayers::Fills)
                    over(px, s.line,
                         std::clamp(s.lineWidth * 0.5f * float(pic.resolution) + 0.5f - std::fabs(d), 0.0f, 1.0f));
            }
        }
    return pic;
}
}  // namespace Pigmo::Rewards::Maker
