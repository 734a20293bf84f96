#pragma once
// CPU textures: RGBA32 (4 bytes a pixel) or Alpha8 (1 byte), rows stored bottom-up (row 0 is
// v = 0), no mipmaps. Sampling follows texel centres: texel i covers u in [i/w, (i+1)/w) and its
// centre is (i + 0.5) / w. Textures are shared handles; renderers read the pixels directly, and
// Apply tells the screen that something it may show changed.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/image/Image.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Engine {

enum class TextureFormat { RGBA32, Alpha8 };
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const RectInt&) const = default;
    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
};

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture {
public:
    // Sizes from 1 to 16384 a side; a blank texture is transparent black.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, std::string name = {});
    // The same without a pixel buffer (as after TakePixels), for an owner that gives one later.
    struct NoPixels {};
    Texture(int width, int height, TextureFormat format, std::string name, NoPixels);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static TexturePtr Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                             std::string name = {});
    // 1-channel images become Alpha8, 3 and 4 channels RGBA32 (rows flipped to bottom-up).
    static TexturePtr FromImage(const Image& image, std::string name = {});
    // Pixels bottom row first, width * height of them.
    static TexturePtr FromPixels(int width, int height, const std::vector<Color32>& pixels,
                                 std::string name = {});
    // Decodes PNG or JPEG bytes; throws ImageError on a bad file.
    static TexturePtr LoadImage(const std::vector<uint8_t>& bytes, std::string name = {});

    int width() const { return _width; }
    int height() const { return _height; }
    TextureFormat format() const { return _format; }
    int bytesPerPixel() const { return _format == TextureFormat::RGBA32 ? 4 : 1; }
    const std::string& name() const { return _name; }
    void set_name(std::string name) { _name = std::move(name); }
    FilterMode filterMode() const { return _filter; }
    void set_filterMode(FilterMode f);
    TextureWrapMode wrapMode() const { return _wrap; }
    void set_wrapMode(TextureWrapMode w);

    uint8_t* data() { return _pixels.data(); }
    const uint8_t* data() const { return _pixels.data(); }
    size_t byteSize() const { return _pixels.size(); }
    uint8_t* row(int y) { return _pixels.data() + size_t(y) * size_t(_width) * size_t(bytesPerPixel()); }
    const uint8_t* row(int y) const {
        return _pixels.data() + size_t(y) * size_t(_width) * size_t(bytesPerPixel());
    }

    // Out-of-range coordinates follow the wrap mode. Alpha8 reads as (1, 1, 1, a).
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Out-of-range coordinates are ignored. Alpha8 keeps the alpha only.
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& pixels);
    void Fill(Color32 c);
    // Raw bytes in this texture's format and row order; the size must match exactly.
    void LoadRawTextureData(const uint8_t* bytes, size_t size);
    // Filtered read at a uv, honouring the wrap mode (bilinear between texel centres).
    Color GetPixelBilinear(float u, float v) const;
    // Copies `source` of the active render target to (destX, destY) of this texture; parts outside
    // either texture are skipped. Throws when no render target is active.
    void ReadPixels(RectInt source, int destX, int destY);
    // Full copy of a texture of the same size and format.
    void CopyFrom(const Texture& other);
    // Hands the pixel buffer out, leaving the texture with none (data() null, byteSize() 0) until
    // GivePixels: for an owner that keeps the pixels in another form while nobody reads them.
    std::vector<uint8_t> TakePixels() { return std::exchange(_pixels, {}); }
    // A buffer of exactly this texture's size; throws otherwise. The version is left as it is.
    void GivePixels(std::vector<uint8_t> pixels);
    bool HasPixels() const { return !_pixels.empty(); }
    // Rows top-down, 4 channels (or 1 for Alpha8): what PNG files hold.
    Image ToImage() const;

    // Marks the pixels changed: anything showing this texture redraws.
    void Apply();
    // The same without telling the screen compositor: for a target whose owner reports the
    // screen rectangles it changed.
    void ApplyUnseen() { ++_version; }
    uint64_t version() const { return _version; }
    // Unique among every texture the process makes: with the version, a key for what is derived
    // from a texture's pixels (an address can be reused once a texture is gone).
    uint64_t serial() const { return _serial; }

protected:
    int Wrap(int i, int n) const;

private:
    int _width, _height;
    TextureFormat _format;
    std::string _name;
    FilterMode _filter = FilterMode::Bilinear;
    TextureWrapMode _wrap = TextureWrapMode::Clamp;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 1;
    uint64_t _serial;
};

}  // namespace Engine
