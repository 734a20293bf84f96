#pragma once
// The fill-map asset: a picture's line art as one small value per pixel (0 ink, 2^bpp - 1 paper,
// values between for anti-aliased edges), stored as an RLE64 stream, rows bottom-up. It builds
// the outline (alpha = 255 - scaled value) and the color map (alpha = region id, ink widened into
// the neighbouring regions) once per level; section menus build the outline alone.
//
// Stored as a JSON configuration asset {"type": "TextureRLEAsset", "_width", "_height", "_bpp",
// "_data"} with "_data" the stream in Base64; the file's stem is the asset name, which names the
// saved pictures. It loads through the asset system once RegisterColoringAssetTypes() has run,
// or straight from a file with Load (the offline tools). The images are Alpha8 textures, point
// filtered, rows bottom-up like the values; the caller owns them. Decoding checks every field before use:
// sizes 1..8192 a side with at most 2^26 pixels, bpp 1..8, a stream long enough for its run count and for
// width * height pixels. Failures throw FillMapError naming the asset; no image is made.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "coloring/fillmap/FillMapError.h"
#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"
#include "engine/image/Image.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "shell/sections/PictureOutlineAsset.h"

namespace Pigmo::Minigames::Coloring {

class TextureRLEAsset : public Sections::PictureOutlineAsset {
public:
    static constexpr int MaxSide = 8192;
    static constexpr int64_t MaxPixels = int64_t(1) << 26;

    TextureRLEAsset() = default;
    explicit TextureRLEAsset(std::string name) : _name(std::move(name)) {}
    // Copies carry the name and the fields, not a loaded asset's place in the asset system.
    TextureRLEAsset(const TextureRLEAsset& other);
    TextureRLEAsset& operator=(const TextureRLEAsset& other);

    // The name given, else the name the asset system loaded it under.
    const std::string& name() const { return _name.empty() ? Engine::Asset::name() : _name; }
    std::string ToString() const override { return name(); }
    void set_name(std::string name) { _name = std::move(name); }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int BPP() const { return _bpp; }
    const std::vector<uint8_t>& Data() const { return _data; }

    void Initialize(int width, int height, int bpp, std::vector<uint8_t> data);

    // The pixel values, width * height of them.
    std::vector<uint8_t> Decompress() const;
    std::vector<Engine::Color32> Convert(std::span<const uint8_t> values) const;
    std::vector<Engine::Color32> ConvertFills(std::span<const uint8_t> values) const;
    std::vector<Engine::Color32>& ExpandFillAreas(std::vector<Engine::Color32>& colors) const;
    static std::vector<Engine::Color32>& ConvertToAlpha(std::vector<Engine::Color32>& colors,
                                                        const std::vector<int>& list);

    // (outline, color map) from one decoding.
    std::pair<Engine::TexturePtr, Engine::TexturePtr> CreateColoringTextures() const;
    // ("OutlineTexture", "ColorMapTexture", "AlphaTexture").
    std::tuple<Engine::TexturePtr, Engine::TexturePtr, Engine::TexturePtr> CreateColoringTexturesWithAlpha(
        const std::vector<int>& list) const;
    Engine::TexturePtr CreateTexture() const;
    // The outline at most `maxSide` pixels a side for a small display (a menu button): each pixel
    // the mean of the outline's alpha over the block it covers. An image (rows top-down, one
    // byte a pixel) rather than a texture, so a worker thread can build it.
    Engine::Image CreateSmallOutline(int maxSide) const override;
    Engine::TexturePtr CreateTextureFills() const;

    // The outline's alpha bytes (255 - scaled value) from decoded values (0..3), width * height;
    // the level load's outline stage.
    void WriteOutline(const uint8_t* values, uint8_t* alpha) const;

    // v * 255 / (2^bpp - 1) in integers, at most 255; 0 when bpp is 0.
    static uint8_t Scale(int value, int bpp);

    static TextureRLEAsset FromJson(const nlohmann::json& json, std::string name);
    // Fills the four fields from an asset document; throws FillMapError.
    void ReadJson(const nlohmann::json& json);
    // The asset system's reader: named after the address's last part, so errors name the picture.
    void Read(Engine::FieldReader& r);
    nlohmann::ordered_json ToJson() const;
    // The asset name is the file's stem.
    static TextureRLEAsset Load(const std::filesystem::path& path);
    void Save(const std::filesystem::path& path) const;

private:
    // Throws FillMapError unless the fields can be decoded safely.
    void CheckFields() const;
    void CheckCount(size_t count, const char* what) const;
    [[noreturn]] void Fail(const std::string& message) const;
    Engine::TexturePtr MakeTexture(const char* name, const std::vector<Engine::Color32>& colors) const;
    Engine::TexturePtr NewAlphaTexture(const char* name) const;
    // The values with RLE DecodeSlack bytes of room behind them.
    std::unique_ptr<uint8_t[]> DecodeFast() const;
    void WriteColorMap(const uint8_t* values, uint8_t* alpha) const;
    void LogRegionCount(int count) const;

    std::string _name;
    int32_t _width = 0;
    int32_t _height = 0;
    int32_t _bpp = 0;
    std::vector<uint8_t> _data;
};

}  // namespace Pigmo::Minigames::Coloring
