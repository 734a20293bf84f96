/*
 * Turns a JSON description of textures, a palette and texture collections into images and
 * configuration assets held in memory. `Make` checks the source and sends each texture entry to
 * `Render`, which picks a pattern by `kind` and hands a per-pixel function to `Gray` or `Colour`.
 * Textures are made before collections because a collection is checked against the images already
 * in the kit. The checks written here end in `Bad`, whose exception leaves the caller with no
 * partial kit.
 */
#include "coloring/maker/PaintKit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/core/Random.h"

namespace Pigmo::Minigames::Coloring::PaintKit {

namespace {

using Json = nlohmann::json;
struct Rgba {
    uint8_t r, g, b, a;
};

// Being `[[noreturn]]`, this lets `Render` end on an unknown kind without returning an image.
[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument("paint kit: " + what); }

// Both bounds are inclusive. The fallback goes through the same check, so a default of 16 fails
// for a period when the tile is only 8 pixels wide.
int Int(const Json& t, const char* key, int fallback, int lo, int hi) {
    int v = t.value(key, fallback);
    if (v < lo || v > hi)
        Bad(t.value("name", "?") + ": " + key + " " + std::to_string(v) + " is outside " +
            std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

Rgba ColorOf(const Json& c) {
    if (!c.is_array() || (c.size() != 3 && c.size() != 4))
        Bad("a colour is [r, g, b] or [r, g, b, a], got " + c.dump());
    // The component is read as an int and checked before it is narrowed; cast straight to a byte,
    // 300 would quietly become 44.
    auto byte = [&](size_t i) {
        int v = c[i].get<int>();
        if (v < 0 || v > 255) Bad("colour component " + std::to_string(v) + " is not a byte");
        return uint8_t(v);
    };
    // A colour of three components is opaque.
    return {byte(0), byte(1), byte(2), c.size() == 4 ? byte(3) : uint8_t(255)};
}

// Asks for one colour by position, so a kind demands just as many as it uses; extra entries in the
// list are ignored.
Rgba ColorAt(const Json& t, size_t i) {
    const Json& colors = t.at("colors");
    if (!colors.is_array() || colors.size() <= i)
        Bad(t.value("name", "?") + ": needs " + std::to_string(i + 1) + " colors");
    return ColorOf(colors[i]);
}

// Pixels are addressed as textures hold them (row 0 at the bottom), so a loaded file is the
// same texture the kit describes.
Engine::Image Gray(int size, const std::function<uint8_t(int, int)>& value) {
    Engine::Image image(size, size, 1);
    // `value` is called row by row from y = 0, x rising fastest. Glitter draws its random numbers
    // in this order, so another loop order would give other grains.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.row(size - 1 - y)[x] = value(x, y);
    return image;
}

Engine::Image Colour(int size, const std::function<Rgba(int, int)>& value) {
    Engine::Image image(size, size, 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba c = value(x, y);
            uint8_t* p = image.row(size - 1 - y) + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return image;
}

// Smooth-stepped coverage of a disc whose edge fades over its outer `soft` fraction.
float DiscCoverage(int x, int y, int size, float soft) {
    // Distances are taken from pixel centres, hence the added half, and divided by the radius: 0
    // is the middle of the disc and 1 its rim.
    float r = float(size) * 0.5f;
    float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
    // `soft` must be above 0, which `Render` checks. With 0.35, coverage is full up to d = 0.65,
    // one half at 0.825 and zero from 1 on.
    float a = std::clamp((1.0f - d) / soft, 0.0f, 1.0f);
    return a * a * (3 - 2 * a);
}

// The star's reach depends on the direction from its centre. `k` swings between 0.1 and 1 five
// times around the circle, so the edge lies between 0.505 r and r: for r = 12, the tips reach 12
// pixels and the notches about 6.
bool InStar(float x, float y, float cx, float cy, float r) {
    float a = std::atan2(y - cy, x - cx), d = std::hypot(x - cx, y - cy);
    float k = 0.55f + 0.45f * std::cos(5 * a);
    return d < r * (0.45f + 0.55f * k);
}

// A tile repeats seamlessly only when its period divides its size.
int Period(const Json& t, const char* key, int fallback, int size) {
    // The lower bound of 1 also keeps the remainder below from dividing by zero. For size 64, a
    // period of 16 gives four repeats, while 12 leaves 4 pixels over and is refused.
    int p = Int(t, key, fallback, 1, size);
    if (size % p != 0)
        Bad(t.value("name", "?") + ": " + key + " " + std::to_string(p) + " does not divide the size " +
            std::to_string(size));
    return p;
}

Engine::Image Render(const Json& t) {
    const std::string kind = t.value("kind", "");
    const int size = Int(t, "size", 64, 1, 1024);
    if (kind == "softDisc") {
        float soft = t.value("soft", 0.35f);
        if (!(soft > 0 && soft <= 1)) Bad(t.value("name", "?") + ": soft must be in (0, 1]");
        return Gray(size, [&](int x, int y) {
            return uint8_t(std::nearbyint(DiscCoverage(x, y, size, soft) * 255));
        });
    }
    if (kind == "solid") {
        Rgba c = ColorAt(t, 0);
        return Colour(size, [&](int, int) { return c; });
    }
    if (kind == "stripes") {
        int w = Period(t, "width", 8, size);
        // The pattern repeats after a pair of stripes, not after one. Width 64 on a 64-pixel tile
        // passes `Period` but is refused here, since 64 % 128 is not 0.
        if (size % (2 * w) != 0) Bad(t.value("name", "?") + ": two stripes do not fit the size");
        Rgba a = ColorAt(t, 0), b = ColorAt(t, 1);
        // Adding x and y makes the stripes diagonal. Odd bands take the first colour, so pixel (0,
        // 0) has the second.
        return Colour(size, [&](int x, int y) { return ((x + y) / w) % 2 ? a : b; });
    }
    if (kind == "dots") {
        int p = Period(t, "period", 16, size);
        // The radius is given squared and compared without a root: 20 means a dot about 4.5 pixels
        // in radius.
        float r2 = t.value("radius2", 20.0f);
        Rgba dot = ColorAt(t, 0), back = ColorAt(t, 1);
        // The cell's centre in pixel indices: a period of 16 covers 0 to 15, so its middle is 7.5.
        float c = float(p) * 0.5f - 0.5f;
        return Colour(size, [&](int x, int y) {
            float dx = float(x % p) - c, dy = float(y % p) - c;
            return dx * dx + dy * dy < r2 ? dot : back;
        });
    }
    if (kind == "checks") {
        int cell = Period(t, "cell", 16, size);
        Rgba a = ColorAt(t, 0), b = ColorAt(t, 1);
        // Cells are counted along both axes and odd sums take the first colour. With cell 16,
        // pixel (20, 5) gives 1 + 0 and is first; (20, 20) gives 1 + 1 and is second.
        return Colour(size, [&](int x, int y) { return (x / cell + y / cell) % 2 ? a : b; });
    }
    if (kind == "stars") {
        int cell = Period(t, "cell", 32, size);
        float r = t.value("radius", 12.0f), c = float(cell) * 0.5f - 0.5f;
        Rgba star = ColorAt(t, 0), back = ColorAt(t, 1);
        return Colour(size, [&](int x, int y) {
            return InStar(float(x % cell), float(y % cell), c, c, r) ? star : back;
        });
    }
    if (kind == "glitter") {
        // White glints, then sparks, over a see-through base: a fixed seed makes the same grains.
        Engine::RandomGenerator random;
        random.Seed(uint64_t(t.value("seed", 1)));
        Rgba base = ColorAt(t, 0), spark = ColorAt(t, 1);
        // These are thresholds on one draw, and `sparks` includes the glints. With 7 and 30, draws
        // below 7 glint, 7 to 29 spark and the rest show the base; `sparks` at or below `glints`
        // leaves no sparks.
        int glints = Int(t, "glints", 7, 0, 100), sparks = Int(t, "sparks", 30, 0, 100);
        return Colour(size, [&](int, int) {
            int v = random.Range(0, 100);
            if (v < glints) return Rgba{255, 255, 255, 255};
            if (v < sparks) return spark;
            return base;
        });
    }
    Bad(t.value("name", "?") + ": unknown kind '" + kind + "'");
}

// The name becomes a file name and part of a reference, so dots, slashes and spaces are refused
// along with an empty name.
std::string PlainName(const Json& t) {
    std::string name = t.value("name", "");
    if (name.empty() ||
        name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") !=
            std::string::npos)
        Bad("a name is letters, digits and '_', got '" + name + "'");
    return name;
}

}  // namespace

MadeKit Make(const Json& source, const std::string& folder) {
    MadeKit kit;
    if (!source.is_object() || !source.contains("textures") || !source["textures"].is_array())
        Bad("no \"textures\" list");
    for (const Json& t : source["textures"]) kit.images.push_back({PlainName(t), Render(t)});

    if (source.contains("palette")) {
        const Json& p = source["palette"];
        // The ordered JSON type keeps keys as inserted, so "type" stays first; the plain type
        // would sort "_colors" ahead of it.
        nlohmann::ordered_json asset;
        asset["type"] = "ColorCollection";
        asset["_colors"] = nlohmann::ordered_json::array();
        for (const Json& c : p.at("colors")) {
            Rgba v = ColorOf(c);
            // Three decimals tell every byte apart and read back to the same byte.
            auto f = [](uint8_t b) { return std::nearbyint(double(b) / 255.0 * 1000.0) / 1000.0; };
            asset["_colors"].push_back({{"r", f(v.r)}, {"g", f(v.g)}, {"b", f(v.b)}, {"a", f(v.a)}});
        }
        kit.assets.emplace_back(PlainName(p) + ".json", asset);
    }
    // A source without "collections" is valid and adds no texture lists.
    for (const Json& c : source.value("collections", Json::array())) {
        nlohmann::ordered_json asset;
        asset["type"] = "TextureCollection";
        asset["_textures"] = nlohmann::ordered_json::array();
        for (const Json& name : c.at("textures")) {
            std::string n = name.get<std::string>();
            // A collection can list only textures made from this same source, so a misspelt name
            // stops here and not when the asset is loaded.
            if (std::none_of(kit.images.begin(), kit.images.end(),
                             [&](const MadeImage& m) { return m.name == n; }))
                Bad(PlainName(c) + ": no texture '" + n + "'");
            asset["_textures"].push_back({{"ref", folder + "/" + n + ".png"}});
        }
        kit.assets.emplace_back(PlainName(c) + ".json", asset);
    }
    return kit;
}

}  // namespace Pigmo::Minigames::Coloring::PaintKit
