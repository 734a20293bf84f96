/*
 * Turns a run-length coded picture into pixel values and builds from them an outline, a map of
 * region ids or a shrunken outline image. The fields can be set without range checks; the checks
 * come when something is decoded, so each build starts by decoding, and bad data throws before a
 * texture exists. There are two routes: the direct one writes bytes straight into texture memory,
 * while the other goes through Color32 arrays whose green channel holds region ids before widening
 * and whose alpha holds the final byte. Region finding and widening are left to the labelling
 * functions.
 */
#include "coloring/fillmap/TextureRLEAsset.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "coloring/fillmap/Base64.h"
#include "coloring/fillmap/RLECompression.h"
#include "coloring/fillmap/RegionLabels.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace Pigmo::Minigames::Coloring {

namespace RLE = Tavo::Game::Coloring::Core::RLECompression;

// The name is taken through name(), so a copy of an asset that has only its asset-system name
// keeps that name as its own. The base is default-constructed on purpose.
TextureRLEAsset::TextureRLEAsset(const TextureRLEAsset& other)
    : Sections::PictureOutlineAsset(),
      _name(other.name()),
      _width(other._width),
      _height(other._height),
      _bpp(other._bpp),
      _data(other._data) {}

// Leaves the base part of the target as it was; only the resolved name and the four fields change.
TextureRLEAsset& TextureRLEAsset::operator=(const TextureRLEAsset& other) {
    if (this != &other) {
        _name = other.name();
        _width = other._width;
        _height = other._height;
        _bpp = other._bpp;
        _data = other._data;
    }
    return *this;
}

// Accepts any values, even ones that can't be decoded; CheckFields rejects them at the first
// decode or conversion.
void TextureRLEAsset::Initialize(int width, int height, int bpp, std::vector<uint8_t> data) {
    _width = width;
    _height = height;
    _bpp = bpp;
    _data = std::move(data);
}

void TextureRLEAsset::Fail(const std::string& message) const {
    throw FillMapError(fmt::format("[FillMap] {}: {}", name().empty() ? "(unnamed)" : name(), message));
}

// The product is taken in 64 bits. 8192 x 8192 is exactly 2^26, so the largest square still
// passes.
void TextureRLEAsset::CheckFields() const {
    if (_width < 1 || _height < 1 || _width > MaxSide || _height > MaxSide ||
        int64_t(_width) * int64_t(_height) > MaxPixels)
        Fail(fmt::format("size {}x{} is outside 1..{} a side and {} pixels", _width, _height, MaxSide,
                         MaxPixels));
    if (_bpp < 1 || _bpp > 8) Fail(fmt::format("bpp {} is outside 1..8", _bpp));
}

// A longer array is accepted; the callers work on its first width * height entries and ignore the
// rest.
void TextureRLEAsset::CheckCount(size_t count, const char* what) const {
    CheckFields();
    size_t need = size_t(_width) * size_t(_height);
    if (count < need) Fail(fmt::format("{} has {} pixels, expected {}", what, count, need));
}

// The division truncates: at 2 bpp value 2 gives 2 * 255 / 3 = 170, at 3 bpp value 3 gives 765 / 7
// = 109. Values above the maximum clamp to 255 and negative ones to 0. From 31 bits up the maximum
// is fixed, because the shift would overflow an int.
uint8_t TextureRLEAsset::Scale(int value, int bpp) {
    if (bpp <= 0) return 0;
    int max = (bpp >= 31 ? 0x7FFFFFFF : (1 << bpp) - 1);
    int64_t s = int64_t(value) * 255 / max;
    return uint8_t(std::clamp<int64_t>(s, 0, 255));
}

// The buffer is longer than the picture by DecodeSlack, so users must take the pixel count from
// the fields.
std::unique_ptr<uint8_t[]> TextureRLEAsset::DecodeFast() const {
    CheckFields();
    const size_t n = size_t(_width) * size_t(_height);
    // Left uninitialised: the decoder writes every pixel or throws before writing any.
    std::unique_ptr<uint8_t[]> values(new uint8_t[n + RLE::DecodeSlack]);
    try {
        RLE::DecodeRLE64Fast(_data, values.get(), n);
    } catch (const FillMapError& e) {
        // Rethrown through Fail so that the message carries the picture's name.
        Fail(e.what());
    }
    return values;
}

void TextureRLEAsset::WriteOutline(const uint8_t* values, uint8_t* alpha) const {
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = uint8_t(255 - Scale(v, _bpp));
    const size_t n = size_t(_width) * size_t(_height);
    size_t i = 0;
    // Decoded values are 0..3. Where the outline steps evenly over them (2 bpp: 255, 170, 85, 0)
    // eight pixels are one multiply: no byte's product reaches the next byte.
    const int step = table[0] - table[1];
    // Scale truncates, so even steps have to be tested. At 3 bpp the table starts 255, 219, 183,
    // 146: the step is 36, but 255 - 108 is 147, so the table loop does all the pixels. At 1 bpp
    // the clamp makes entries 1 to 3 all 0, which fails the test too.
    if (step > 0 && table[2] == table[0] - 2 * step && table[3] == table[0] - 3 * step) {
        const uint64_t base = 0x0101010101010101ull * table[0];
        for (; i + 8 <= n; i += 8) {
            uint64_t v;
            std::memcpy(&v, values + i, 8);
            // With bytes of at most 3, each product is at most 3 * step, which the test above
            // keeps within table[0], so no byte borrows from its neighbour. A value of 2 at 2 bpp
            // gives 255 - 170 = 85.
            uint64_t a = base - v * uint64_t(step);
            std::memcpy(alpha + i, &a, 8);
        }
    }
    // Finishes the last n % 8 pixels, or does the whole picture when the steps are uneven.
    for (; i < n; ++i) alpha[i] = table[values[i]];
}

void TextureRLEAsset::WriteColorMap(const uint8_t* values, uint8_t* alpha) const {
    // A scaled value is zero exactly when the value is (at most 255 steps), so the values label
    // as their scaled form would.
    const size_t n = size_t(_width) * size_t(_height);
    // Needs no clearing, since the labelling writes each row in full. It must be separate from
    // alpha: widening in place would let ink that has just been filled count as labelled for its
    // neighbours.
    std::unique_ptr<uint8_t[]> g(new uint8_t[n]);
    int count = LabelRegionsRuns(values, _width, _height, g.get());
    ExpandRegions(g.get(), _width, _height, alpha);
    LogRegionCount(count);
}

void TextureRLEAsset::LogRegionCount(int count) const {
    if (count > 255)
        Engine::Log::Warning(fmt::format(
            "[FillMap] {}: {} regions, more than the 255 ids; later regions reuse ids", name(), count));
    Engine::Log::Info(fmt::format("Fill texture number of colors(shapes): {0}", count));
}

// Point filtering matters because the bytes can be region ids: blending 255 with 253 would yield
// 254, the id of another region. The caller fills the bytes and then calls Apply.
Engine::TexturePtr TextureRLEAsset::NewAlphaTexture(const char* name) const {
    auto texture = Engine::Texture::Create(_width, _height, Engine::TextureFormat::Alpha8, name);
    texture->set_filterMode(Engine::FilterMode::Point);
    return texture;
}

// Uses the decoder that needs no slack, so the vector has exactly width * height entries.
std::vector<uint8_t> TextureRLEAsset::Decompress() const {
    CheckFields();
    std::vector<uint8_t> values(size_t(_width) * size_t(_height));
    try {
        RLE::DecodeRLE64(_data, values.data(), values.size());
    } catch (const FillMapError& e) {
        Fail(e.what());
    }
    return values;
}

std::vector<Engine::Color32> TextureRLEAsset::Convert(std::span<const uint8_t> values) const {
    CheckCount(values.size(), "the value array");
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = uint8_t(255 - Scale(v, _bpp));
    std::vector<Engine::Color32> colors(size_t(_width) * size_t(_height));
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = {0, 0, 0, table[values[i]]};
    return colors;
}

// An ink pixel ends up with green 0 and, in alpha, the id of the region it was widened into, or 0
// if none is within reach. Keeping both lets ExpandFillAreas rebuild alpha from green.
std::vector<Engine::Color32> TextureRLEAsset::ConvertFills(std::span<const uint8_t> values) const {
    CheckCount(values.size(), "the value array");
    const size_t n = size_t(_width) * size_t(_height);
    std::vector<uint8_t> r(n), g(n), a(n);
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = Scale(v, _bpp);
    for (size_t i = 0; i < n; ++i) r[i] = table[values[i]];
    int count = LabelRegionsRuns(r.data(), _width, _height, g.data());
    ExpandRegions(g.data(), _width, _height, a.data());
    std::vector<Engine::Color32> colors(n);
    for (size_t i = 0; i < n; ++i) colors[i] = {0, g[i], 0, a[i]};
    LogRegionCount(count);
    return colors;
}

// Reads only green and writes only alpha, so repeating it changes nothing, and it restores the ids
// after ConvertToAlpha has overwritten them.
std::vector<Engine::Color32>& TextureRLEAsset::ExpandFillAreas(std::vector<Engine::Color32>& colors) const {
    CheckCount(colors.size(), "the region color array");
    const size_t n = size_t(_width) * size_t(_height);
    std::vector<uint8_t> g(n), a(n);
    for (size_t i = 0; i < n; ++i) g[i] = colors[i].g;
    ExpandRegions(g.data(), _width, _height, a.data());
    for (size_t i = 0; i < n; ++i) colors[i].a = a[i];
    return colors;
}

// An entry t selects the id 255 - 4 * t: 0 means 255, 1 means 251, 63 means 3, and 64 gives -1,
// which is skipped. Selected ids become 0 and all others 255, in place, so the ids in alpha are
// gone afterwards and a second call would not see them.
std::vector<Engine::Color32>& TextureRLEAsset::ConvertToAlpha(std::vector<Engine::Color32>& colors,
                                                              const std::vector<int>& list) {
    bool cleared[256] = {};
    for (int t : list) {
        int v = 255 - 4 * t;
        if (v >= 0 && v <= 255) cleared[v] = true;
    }
    for (auto& c : colors) c.a = cleared[c.a] ? 0 : 255;
    return colors;
}

// Expects width * height colors, because the copy runs over the whole array and not over the
// texture's size.
Engine::TexturePtr TextureRLEAsset::MakeTexture(const char* name,
                                                const std::vector<Engine::Color32>& colors) const {
    auto texture = Engine::Texture::Create(_width, _height, Engine::TextureFormat::Alpha8, name);
    texture->set_filterMode(Engine::FilterMode::Point);
    // Both run bottom row first, so the alpha bytes go straight in.
    uint8_t* alpha = texture->data();
    for (size_t i = 0; i < colors.size(); ++i) alpha[i] = colors[i].a;
    texture->Apply();
    return texture;
}

std::pair<Engine::TexturePtr, Engine::TexturePtr> TextureRLEAsset::CreateColoringTextures() const {
    // Straight into the textures' bytes: no value vector, no Color32 images in between.
    std::unique_ptr<uint8_t[]> values = DecodeFast();
    Engine::TexturePtr outline = NewAlphaTexture("OutlineTexture");
    WriteOutline(values.get(), outline->data());
    Engine::TexturePtr colorMap = NewAlphaTexture("ColorMapTexture");
    WriteColorMap(values.get(), colorMap->data());
    outline->Apply();
    colorMap->Apply();
    return {std::move(outline), std::move(colorMap)};
}

std::tuple<Engine::TexturePtr, Engine::TexturePtr, Engine::TexturePtr>
TextureRLEAsset::CreateColoringTexturesWithAlpha(const std::vector<int>& list) const {
    std::vector<uint8_t> values = Decompress();
    // ConvertFills has already expanded the ink into the regions.
    std::vector<Engine::Color32> fills = ConvertFills(values);
    // Has to come before ConvertToAlpha, which replaces the ids in the alpha of the same array
    // with 0 or 255.
    Engine::TexturePtr colorMap = MakeTexture("ColorMapTexture", fills);
    ConvertToAlpha(fills, list);
    return {MakeTexture("OutlineTexture", Convert(values)), std::move(colorMap),
            MakeTexture("AlphaTexture", fills)};
}

Engine::TexturePtr TextureRLEAsset::CreateTexture() const {
    std::unique_ptr<uint8_t[]> values = DecodeFast();
    Engine::TexturePtr outline = NewAlphaTexture("OutlineTexture");
    WriteOutline(values.get(), outline->data());
    outline->Apply();
    return outline;
}

Engine::Image TextureRLEAsset::CreateSmallOutline(int maxSide) const {
    if (maxSide < 1) Fail(fmt::format("outline side {} is below 1", maxSide));
    std::unique_ptr<uint8_t[]> values = DecodeFast();
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = uint8_t(255 - Scale(v, _bpp));
    // The block side is rounded up so that the longer side fits. For 2048x1536 and maxSide 300, f
    // is 2347 / 300 = 7 and the result is 293x220. A picture that already fits gets f = 1 and
    // keeps its size.
    const int f = (std::max(_width, _height) + maxSide - 1) / maxSide;
    const int w = (_width + f - 1) / f, h = (_height + f - 1) / f;
    Engine::Image out(w, h, 1);
    std::vector<uint32_t> sums(static_cast<size_t>(w));
    for (int by = 0; by < h; ++by) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = by * f, y1 = std::min(_height, y0 + f);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = values.get() + size_t(y) * size_t(_width);
            // x carries on from block to block, so each row is read once, left to right, while
            // sums gathers a total per block over up to f rows.
            for (int bx = 0, x = 0; bx < w; ++bx) {
                uint32_t sum = 0;
                for (const int x1 = std::min(_width, x + f); x < x1; ++x) sum += table[row[x]];
                sums[size_t(bx)] += sum;
            }
        }
        // Values run bottom-up like a texture's rows; the image's run top-down.
        uint8_t* dst = out.row(h - 1 - by);
        for (int bx = 0; bx < w; ++bx) {
            // Blocks at the right and top edges may be smaller, so the divisor is the real pixel
            // count: in the example the last column is 2048 - 2044 = 4 pixels wide. Adding half
            // the count rounds to the nearest value.
            const uint32_t count = uint32_t(std::min(_width, (bx + 1) * f) - bx * f) * uint32_t(y1 - y0);
            dst[bx] = uint8_t((sums[size_t(bx)] + count / 2) / count);
        }
    }
    return out;
}

Engine::TexturePtr TextureRLEAsset::CreateTextureFills() const {
    std::unique_ptr<uint8_t[]> values = DecodeFast();
    Engine::TexturePtr colorMap = NewAlphaTexture("ColorMapTexture");
    WriteColorMap(values.get(), colorMap->data());
    colorMap->Apply();
    return colorMap;
}

// The name is set before reading so that errors can quote it.
TextureRLEAsset TextureRLEAsset::FromJson(const nlohmann::json& json, std::string name) {
    TextureRLEAsset asset(std::move(name));
    asset.ReadJson(json);
    return asset;
}

void TextureRLEAsset::Read(Engine::FieldReader& r) {
    const std::string& address = r.context().address();
    // "sets/animals#fox" gives "fox". Without a separator find_last_of returns npos, and adding 1
    // wraps to 0, which keeps the whole address.
    _name = address.substr(address.find_last_of("/#") + 1);
    ReadJson(r.json());
}

// Checks presence and type only; ranges wait until decoding. Fields are stored as they are read,
// so a failure part way leaves the earlier ones changed.
void TextureRLEAsset::ReadJson(const nlohmann::json& json) {
    auto integer = [&](const char* field) -> int32_t {
        auto it = json.find(field);
        if (it == json.end() || !it->is_number_integer())
            Fail(fmt::format("field {} is missing or not an integer", field));
        // Read as 64 bits first, so 3000000000 is reported instead of being cut down to 32 bits.
        int64_t v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) Fail(fmt::format("field {} = {} does not fit 32 bits", field, v));
        return int32_t(v);
    };
    if (!json.is_object()) Fail("asset is not a JSON object");
    _width = integer("_width");
    _height = integer("_height");
    _bpp = integer("_bpp");
    auto data = json.find("_data");
    if (data == json.end() || !data->is_string()) Fail("field _data is missing or not a Base64 string");
    try {
        _data = Base64Decode(data->get_ref<const std::string&>());
    } catch (const std::invalid_argument& e) {
        Fail(fmt::format("field _data: {}", e.what()));
    }
}

// The ordered JSON type keeps the keys in the order they are added here. The name is not stored;
// Load takes it from the file.
nlohmann::ordered_json TextureRLEAsset::ToJson() const {
    nlohmann::ordered_json j;
    j["type"] = "TextureRLEAsset";
    j["_width"] = _width;
    j["_height"] = _height;
    j["_bpp"] = _bpp;
    j["_data"] = Base64Encode(_data);
    return j;
}

TextureRLEAsset TextureRLEAsset::Load(const std::filesystem::path& path) {
    std::string name = path.stem().string();
    // With exceptions turned off, a syntax error comes back as a discarded value, which is then
    // reported with the name and path. No asset exists yet, so Fail can't be used.
    nlohmann::json json = nlohmann::json::parse(Engine::Files::ReadAllText(path), nullptr, false);
    if (json.is_discarded())
        throw FillMapError(fmt::format("[FillMap] {}: {} is not valid JSON", name, path.string()));
    return FromJson(json, name);
}

void TextureRLEAsset::Save(const std::filesystem::path& path) const {
    Engine::Files::WriteAllText(path, ToJson().dump(1) + "\n");
}

}  // namespace Pigmo::Minigames::Coloring
