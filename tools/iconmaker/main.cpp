// Makes the controls' icons: every source <content>/ui/icons/src/*.json becomes
// <content>/ui/icons/<Name>.png, a square picture with straight alpha.
//   iconmaker <content dir>
// A source draws in a 100 x 100 frame, y up, back to front:
//   {"name", "size": pixels, "shapes": [shape, ...]}
// where a shape is one of the character shapes (circle, ellipse, capsule, polygon with "fill" and
// an optional "line" and "lineWidth") or a stroke, drawn as capsules along a path:
//   {"stroke": [[x, y], ...], "width", "fill"}   {"arcStroke": [cx, cy, r, fromDeg, toDeg], "width", "fill"}
//   {"star": [cx, cy, outer, inner, points, turnDeg], "fill", ...}   {"rect": [x0, y0, x1, y1], "fill", ...}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image/Image.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "rewards/maker/VectorShapes.h"

namespace {
using Json = nlohmann::json;
using namespace Pigmo::Rewards::Maker;
constexpr float kPi = 3.14159265f;

// Strokes and stars become the shapes the drawing knows.
void Expand(const Json& s, const std::string& where, Json& out) {
    auto capsule = [&](float ax, float ay, float bx, float by) {
        Json c = {{"capsule", {ax, ay, bx, by, s.value("width", 8.0f) / 2}}, {"fill", s.at("fill")}, {"line", false}};
        out.push_back(c);
    };
    if (s.contains("stroke")) {
        const Json& p = s["stroke"];
        if (!p.is_array() || p.size() < 2) throw std::invalid_argument(where + ": a stroke needs two points");
        for (size_t i = 0; i + 1 < p.size(); ++i)
            capsule(p[i][0].get<float>(), p[i][1].get<float>(), p[i + 1][0].get<float>(), p[i + 1][1].get<float>());
    } else if (s.contains("arcStroke")) {
        const Json& a = s["arcStroke"];
        if (!a.is_array() || a.size() != 5) throw std::invalid_argument(where + ": arcStroke is [cx, cy, r, from, to]");
        float cx = a[0], cy = a[1], r = a[2], from = a[3], to = a[4];
        const int steps = std::max(2, int(std::fabs(to - from) / 10));
        for (int i = 0; i < steps; ++i) {
            float t0 = (from + (to - from) * float(i) / float(steps)) * kPi / 180;
            float t1 = (from + (to - from) * float(i + 1) / float(steps)) * kPi / 180;
            capsule(cx + r * std::cos(t0), cy + r * std::sin(t0), cx + r * std::cos(t1), cy + r * std::sin(t1));
        }
    } else if (s.contains("star") || s.contains("rect")) {
        Json poly = Json::array();
        if (s.contains("star")) {
            const Json& a = s["star"];
            float cx = a[0], cy = a[1], outer = a[2], inner = a[3], turn = a.size() > 5 ? a[5].get<float>() : 0;
            int points = a[4];
            for (int i = 0; i < points * 2; ++i) {
                float r = i % 2 ? inner : outer, t = (90 + turn) * kPi / 180 + kPi * float(i) / float(points);
                poly.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
            }
        } else {
            const Json& a = s["rect"];
            float x0 = a[0], y0 = a[1], x1 = a[2], y1 = a[3];
            poly = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        }
        Json copy = s;
        copy.erase("star");
        copy.erase("rect");
        copy["polygon"] = poly;
        if (!copy.contains("line")) copy["line"] = false;
        out.push_back(copy);
    } else {
        Json copy = s;
        if (!copy.contains("line")) copy["line"] = false;  // icons outline only where asked
        out.push_back(copy);
    }
}

Engine::Image MakeIcon(const Json& source, const std::string& where) {
    const int size = source.value("size", 256);
    if (size < 16 || size > 1024) throw std::invalid_argument(where + ": size is 16..1024");
    Json expanded = Json::array();
    for (const auto& s : source.at("shapes")) Expand(s, where, expanded);
    std::vector<Shape> shapes;
    for (const auto& s : expanded) shapes.push_back(ReadShape(s, where));
    // Design pixels are hundredths of the frame; draw at the frame's resolution and place the
    // drawn box into the frame.
    for (auto& s : shapes) {
        const float k = float(size) / 100.0f;
        for (auto& v : s.p) v *= k;
        for (auto& v : s.points) v = {v.x * k, v.y * k};
        s.lineWidth *= k;
    }
    Picture pic = Draw(shapes);
    Engine::Image image(size, size, 4);
    for (int row = 0; row < pic.pixelRows(); ++row)
        for (int col = 0; col < pic.pixels(); ++col) {
            // Both run top-down; the picture's top is at design y0 + h, the frame's at `size`.
            int x = pic.x0 + col, y = size - (pic.y0 + pic.h) + row;
            if (x < 0 || y < 0 || x >= size || y >= size) continue;
            const float* px = &pic.rgba[(size_t(row) * size_t(pic.pixels()) + size_t(col)) * 4];
            uint8_t* dst = image.row(y) + size_t(x) * 4;
            for (int k = 0; k < 4; ++k) dst[k] = uint8_t(std::lround(std::clamp(px[k], 0.0f, 1.0f) * 255));
        }
    return image;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconmaker <content dir>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    try {
        fs::path content = argv[1];
        fs::path src = content / "ui" / "icons" / "src", out = content / "ui" / "icons";
        std::vector<fs::path> sources;
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().extension() == ".json") sources.push_back(e.path());
        std::sort(sources.begin(), sources.end());
        for (const auto& path : sources) {
            auto source = Json::parse(Engine::Files::ReadAllText(path));
            std::string name = source.value("name", path.stem().string());
            Engine::Image icon = MakeIcon(source, path.filename().string());
            Engine::Files::WriteAllBytes(out / (name + ".png"), Engine::ImageCodec::EncodePng(icon, 9));
            std::printf("%s: %dx%d\n", name.c_str(), icon.width, icon.height);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "iconmaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
