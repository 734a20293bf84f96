// Places the number markers of a coloring-by-numbers picture from its fill map.
//   numbermarkers <source.json> <fillmap.json> <out-folder>
// The source names the picture's palette and which color each region takes:
//   {"paintSize": 9.6, "palette": [{"r", "g", "b"}, ...],
//    "regions": [{"at": [x, y], "color": 0}, ...]}
// with points in the line art's 100 x 100 design space (y down). Every region big enough to hold
// a number must get exactly one color, and every palette color must be used; regions touching
// the picture's edge are its background and regions too small for a finger stay uncolored.
// Each marker sits at its region's pole of inaccessibility (the inside point farthest from any
// line), its label sized to the room there. Writes <Name>Palette.json, <Name>Numbers.json and
// <Name>Level.json, <Name> being the fill map's name.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "coloring/fillmap/TextureRLEAsset.h"
#include "engine/platform/Files.h"

namespace {

using Pigmo::Minigames::Coloring::TextureRLEAsset;
using Json = nlohmann::ordered_json;

// The grid the distances are measured on (the fill map is sampled down to it).
constexpr int kGrid = 512;
// Label heights in paint units: a small finger needs the number at least this big, and beyond
// the largest it stops helping.
constexpr float kMinLabel = 0.42f, kMaxLabel = 1.0f;
// Label height per unit of free radius: a one-digit label's ink fits a circle of 0.6 of its
// height, two digits one of 0.85.
constexpr float kOneDigit = 1.35f, kTwoDigits = 0.95f;

struct Region {
    int id = 0;
    bool edge = false;
    int pixels = 0;
    float best = -1;  // distance to the nearest non-region cell, in cells
    int bx = 0, by = 0;
};

// Squared Euclidean distance to the nearest zero cell (exact, Felzenszwalb-Huttenlocher).
void Edt1D(const std::vector<float>& f, std::vector<float>& d, int n) {
    std::vector<int> v(static_cast<size_t>(n));
    std::vector<float> z(static_cast<size_t>(n) + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -1e20f, z[1] = 1e20f;
    for (int q = 1; q < n; ++q) {
        float s;
        while (true) {
            s = ((f[size_t(q)] + float(q * q)) - (f[size_t(v[size_t(k)])] + float(v[size_t(k)] * v[size_t(k)]))) /
                float(2 * q - 2 * v[size_t(k)]);
            if (s <= z[size_t(k)] && k > 0) {
                --k;
                continue;
            }
            break;
        }
        ++k;
        v[size_t(k)] = q;
        z[size_t(k)] = s;
        z[size_t(k) + 1] = 1e20f;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[size_t(k) + 1] < float(q)) ++k;
        float dq = float(q - v[size_t(k)]);
        d[size_t(q)] = dq * dq + f[size_t(v[size_t(k)])];
    }
}

std::vector<float> DistanceSquared(const std::vector<uint8_t>& inside, int n) {
    std::vector<float> g(size_t(n) * size_t(n));
    for (size_t i = 0; i < g.size(); ++i) g[i] = inside[i] ? 1e20f : 0;
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n));
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) f[size_t(y)] = g[size_t(y) * size_t(n) + size_t(x)];
        Edt1D(f, d, n);
        for (int y = 0; y < n; ++y) g[size_t(y) * size_t(n) + size_t(x)] = d[size_t(y)];
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) f[size_t(x)] = g[size_t(y) * size_t(n) + size_t(x)];
        Edt1D(f, d, n);
        for (int x = 0; x < n; ++x) g[size_t(y) * size_t(n) + size_t(x)] = d[size_t(x)];
    }
    return g;
}

double Round3(float v) { return std::round(double(v) * 1000) / 1000; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: numbermarkers <source.json> <fillmap.json> <out-folder>\n");
        return 2;
    }
    try {
        auto source = nlohmann::json::parse(Engine::Files::ReadAllText(argv[1]));
        TextureRLEAsset asset = TextureRLEAsset::Load(argv[2]);
        const std::string name = asset.name();
        const std::filesystem::path out = argv[3];
        const float paint = source.value("paintSize", 9.6f);
        const int W = asset.Width(), H = asset.Height();
        auto [outline, colorMap] = asset.CreateColoringTextures();
        const std::vector<uint8_t> values = asset.Decompress();
        const int paper = (1 << asset.BPP()) - 1;

        // The grid: a cell is a region's when its fill-map pixel is paper; its id from the color map.
        const int n = kGrid;
        std::vector<uint8_t> ids(size_t(n) * size_t(n), 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int px = int((x + 0.5) * W / n), py = int((y + 0.5) * H / n);
                size_t i = size_t(py) * size_t(W) + size_t(px);
                if (values[i] == paper) ids[size_t(y) * size_t(n) + size_t(x)] = colorMap->row(py)[px];
            }
        std::map<int, Region> regions;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int id = ids[size_t(y) * size_t(n) + size_t(x)];
                if (!id) continue;
                Region& r = regions[id];
                r.id = id;
                ++r.pixels;
                if (x == 0 || y == 0 || x == n - 1 || y == n - 1) r.edge = true;
            }
        for (auto& [id, r] : regions) {
            if (r.edge) continue;
            std::vector<uint8_t> inside(ids.size());
            for (size_t i = 0; i < ids.size(); ++i) inside[i] = ids[i] == id;
            std::vector<float> d2 = DistanceSquared(inside, n);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    float d = d2[size_t(y) * size_t(n) + size_t(x)];
                    if (inside[size_t(y) * size_t(n) + size_t(x)] && d > r.best) r.best = d, r.bx = x, r.by = y;
                }
            r.best = std::sqrt(r.best);
        }

        const auto& palette = source.at("palette");
        const int colors = int(palette.size());
        auto cellOfDesign = [&](double dx, double dy) {
            int x = std::clamp(int(dx / 100 * n), 0, n - 1), y = std::clamp(int((100 - dy) / 100 * n), 0, n - 1);
            return ids[size_t(y) * size_t(n) + size_t(x)];
        };
        const float unitsPerCell = paint / float(n);
        auto radiusOf = [&](const Region& r) { return r.best * unitsPerCell; };
        auto designOf = [&](const Region& r) {
            return std::to_string(int((r.bx + 0.5f) * 100 / n)) + "," + std::to_string(int(100 - (r.by + 0.5f) * 100 / n));
        };
        std::map<int, int> colorOf;
        int problems = 0;
        for (const auto& entry : source.at("regions")) {
            double dx = entry.at("at")[0].get<double>(), dy = entry.at("at")[1].get<double>();
            int color = entry.at("color").get<int>();
            int id = cellOfDesign(dx, dy);
            if (color < 0 || color >= colors) {
                std::fprintf(stderr, "%s: color %d at (%g, %g) is not in the palette\n", name.c_str(), color, dx, dy);
                ++problems;
            } else if (!id || regions[id].edge) {
                std::fprintf(stderr, "%s: (%g, %g) is on a line or the background\n", name.c_str(), dx, dy);
                ++problems;
            } else if (radiusOf(regions[id]) * kTwoDigits < kMinLabel && radiusOf(regions[id]) * kOneDigit < kMinLabel) {
                std::fprintf(stderr, "%s: the region at (%g, %g) is too small for a number\n", name.c_str(), dx, dy);
                ++problems;
            } else if (colorOf.count(id)) {
                std::fprintf(stderr, "%s: the region at (%g, %g) has two colors\n", name.c_str(), dx, dy);
                ++problems;
            } else {
                colorOf[id] = color;
            }
        }
        std::set<int> used;
        Json markers = Json::array();
        int skipped = 0;
        for (auto& [id, r] : regions) {
            if (r.edge) continue;
            const float radius = radiusOf(r);
            auto it = colorOf.find(id);
            if (it == colorOf.end()) {
                if (radius * kOneDigit >= kMinLabel) {
                    std::fprintf(stderr, "%s: the region around (%s) has no color (room %.2f)\n", name.c_str(),
                                 designOf(r).c_str(), radius);
                    ++problems;
                } else {
                    ++skipped;
                }
                continue;
            }
            const int color = it->second;
            used.insert(color);
            const float k = color + 1 >= 10 ? kTwoDigits : kOneDigit;
            const float size = std::min(kMaxLabel, radius * k);
            if (size < kMinLabel) {
                std::fprintf(stderr, "%s: the region around (%s) is too small for %d\n", name.c_str(),
                             designOf(r).c_str(), color + 1);
                ++problems;
                continue;
            }
            Json m;
            m["name"] = "Number" + std::to_string(markers.size() + 1);
            m["x"] = Round3((float(r.bx) + 0.5f) * unitsPerCell - paint / 2);
            m["y"] = Round3((float(r.by) + 0.5f) * unitsPerCell - paint / 2);
            m["size"] = Round3(size);
            m["colorIndex"] = color;
            markers.push_back(m);
        }
        for (int c = 0; c < colors; ++c)
            if (!used.count(c)) {
                std::fprintf(stderr, "%s: palette color %d has no region\n", name.c_str(), c);
                ++problems;
            }
        if (problems) {
            std::fprintf(stderr, "%s: %d problems; nothing written\n", name.c_str(), problems);
            return 1;
        }
        std::filesystem::create_directories(out);
        Json pal;
        pal["type"] = "ColorCollection";
        pal["_colors"] = Json::array();
        for (const auto& c : palette)
            pal["_colors"].push_back({{"r", c.at("r")}, {"g", c.at("g")}, {"b", c.at("b")}, {"a", 1.0}});
        const std::string folder = source.value("folder", std::string("coloring/numbers"));
        Json numbers;
        numbers["type"] = "NumbersTemplate";
        numbers["_colorCollection"] = {{"ref", folder + "/" + name + "Palette"}};
        numbers["_markers"] = markers;
        Json level;
        level["type"] = "NumberColoringLevelConfig";
        level["_textureRLEAsset"] = {{"ref", source.value("fillMapAddress", "coloring/fillmaps/" + name)}};
        level["_numbersTemplate"] = {{"ref", folder + "/" + name + "Numbers"}};
        Engine::Files::WriteAllText(out / (name + "Palette.json"), pal.dump(1) + "\n");
        Engine::Files::WriteAllText(out / (name + "Numbers.json"), numbers.dump(1) + "\n");
        Engine::Files::WriteAllText(out / (name + "Level.json"), level.dump(1) + "\n");
        std::printf("%s: %zu markers in %d colors (%d small regions left uncolored)\n", name.c_str(),
                    markers.size(), colors, skipped);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "numbermarkers: %s\n", e.what());
        return 1;
    }
    return 0;
}
