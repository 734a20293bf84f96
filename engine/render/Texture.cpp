/*
 * Holds a texture's pixels in one byte buffer and converts between it and images, colours, raw
 * bytes and the active render target. Pixel writes such as SetPixel32, Fill and ReadPixels notify
 * nobody: the caller finishes with Apply, which raises this texture's version and the process-wide
 * render stamp. CopyFrom calls Apply itself, while filter and wrap changes mark the stamp but keep
 * the version. The stamp and the serial source are atomic counters shared by all textures.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/image/ImageCodec.h"
#include "engine/render/RenderChanges.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

namespace {
std::atomic<uint64_t> g_renderStamp{1};
std::atomic<uint64_t> g_textureSerial{1};
constexpr int kMaxSide = 16384;
}  // namespace

// Relaxed order makes the counting atomic but publishes no other memory: a thread that sees a new
// stamp cannot conclude from it that it also sees the pixels written before Mark.
uint64_t RenderChanges::Stamp() { return g_renderStamp.load(std::memory_order_relaxed); }
void RenderChanges::Mark() { g_renderStamp.fetch_add(1, std::memory_order_relaxed); }

Texture::Texture(int width, int height, TextureFormat format, std::string name)
    : _width(width),
      _height(height),
      _format(format),
      _name(std::move(name)),
      _serial(g_textureSerial.fetch_add(1, std::memory_order_relaxed)) {
    // Checked before the allocation, since a negative side cast to size_t would ask for a huge
    // buffer. The serial is already taken by then, so a refused size leaves a gap in the
    // numbering.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("Texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1.." + std::to_string(kMaxSide));
    _pixels.assign(size_t(width) * size_t(height) * size_t(bytesPerPixel()), 0);
}

// row and the pixel readers compute addresses without checking for a buffer, so GivePixels has to
// come before any pixel access.
Texture::Texture(int width, int height, TextureFormat format, std::string name, NoPixels)
    : _width(width),
      _height(height),
      _format(format),
      _name(std::move(name)),
      _serial(g_textureSerial.fetch_add(1, std::memory_order_relaxed)) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw std::invalid_argument("Texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside 1.." + std::to_string(kMaxSide));
}

Texture::~Texture() = default;

TexturePtr Texture::Create(int width, int height, TextureFormat format, std::string name) {
    return std::make_shared<Texture>(width, height, format, std::move(name));
}

TexturePtr Texture::FromImage(const Image& image, std::string name) {
    if (image.empty()) throw ImageError("Texture.FromImage: empty image");
    if (image.channels != 1 && image.channels != 3 && image.channels != 4)
        throw ImageError("Texture.FromImage: " + std::to_string(image.channels) +
                         " channels, expected 1, 3 or 4");
    auto t = Create(image.width, image.height,
                    image.channels == 1 ? TextureFormat::Alpha8 : TextureFormat::RGBA32, std::move(name));
    for (int y = 0; y < image.height; ++y) {
        // Images keep the top row first: with 10 rows, texture row 0 is filled from image row 9.
        const uint8_t* src = image.row(image.height - 1 - y);
        uint8_t* dst = t->row(y);
        if (image.channels == 3) {
            for (int x = 0; x < image.width; ++x) {
                dst[x * 4] = src[x * 3];
                dst[x * 4 + 1] = src[x * 3 + 1];
                dst[x * 4 + 2] = src[x * 3 + 2];
                // Three-channel images carry no alpha, so each pixel is made opaque.
                dst[x * 4 + 3] = 255;
            }
        } else {
            // With 1 or 4 channels a source pixel is as many bytes as a stored one, so the row is
            // copied as it is.
            std::memcpy(dst, src, size_t(image.width) * size_t(image.channels));
        }
    }
    return t;
}

TexturePtr Texture::FromPixels(int width, int height, const std::vector<Color32>& pixels, std::string name) {
    auto t = Create(width, height, TextureFormat::RGBA32, std::move(name));
    t->SetPixels32(pixels);
    return t;
}

TexturePtr Texture::LoadImage(const std::vector<uint8_t>& bytes, std::string name) {
    return FromImage(ImageCodec::Decode(bytes), std::move(name));
}

void Texture::set_filterMode(FilterMode f) {
    if (_filter != f) RenderChanges::Mark();
    _filter = f;
}
void Texture::set_wrapMode(TextureWrapMode w) {
    if (_wrap != w) RenderChanges::Mark();
    _wrap = w;
}

int Texture::Wrap(int i, int n) const {
    if (_wrap == TextureWrapMode::Repeat) {
        // The C++ remainder keeps the sign of the dividend: for n = 4, -1 % 4 is -1, and adding 4
        // gives 3, the last texel. Clamp mode below turns -1 into 0 and 4 into 3.
        i %= n;
        return i < 0 ? i + n : i;
    }
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

Color32 Texture::GetPixel32(int x, int y) const {
    x = Wrap(x, _width);
    y = Wrap(y, _height);
    const uint8_t* p = row(y) + size_t(x) * size_t(bytesPerPixel());
    if (_format == TextureFormat::Alpha8) return {255, 255, 255, p[0]};
    return {p[0], p[1], p[2], p[3]};
}

Color Texture::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = row(y) + size_t(x) * size_t(bytesPerPixel());
    if (_format == TextureFormat::Alpha8) {
        p[0] = c.a;
    } else {
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
}

void Texture::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::FromColor(c)); }

std::vector<Color32> Texture::GetPixels32() const {
    std::vector<Color32> out(size_t(_width) * size_t(_height));
    if (_format == TextureFormat::RGBA32) {
        // Relies on Color32 being four bytes in r, g, b, a order, the order SetPixel32 stores.
        // SetPixels32 and Fill depend on the same layout.
        std::memcpy(out.data(), _pixels.data(), _pixels.size());
    } else {
        for (size_t i = 0; i < out.size(); ++i) out[i] = {255, 255, 255, _pixels[i]};
    }
    return out;
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
    size_t n = size_t(_width) * size_t(_height);
    // An exact count is required because the copies below read one entry for each texel without
    // further checks.
    if (pixels.size() != n)
        throw std::invalid_argument("Texture.SetPixels32: " + std::to_string(pixels.size()) +
                                    " pixels, expected " + std::to_string(n));
    if (_format == TextureFormat::RGBA32) {
        std::memcpy(_pixels.data(), pixels.data(), _pixels.size());
    } else {
        for (size_t i = 0; i < n; ++i) _pixels[i] = pixels[i].a;
    }
}

void Texture::Fill(Color32 c) {
    if (_format == TextureFormat::Alpha8) {
        std::fill(_pixels.begin(), _pixels.end(), c.a);
        return;
    }
    // The colour is moved as a whole 4-byte word; memcpy keeps its bytes in memory order, so the
    // channels land correctly whatever the machine's byte order.
    uint32_t v;
    std::memcpy(&v, &c, 4);
    auto* p = reinterpret_cast<uint32_t*>(_pixels.data());
    std::fill(p, p + size_t(_width) * size_t(_height), v);
}

void Texture::LoadRawTextureData(const uint8_t* bytes, size_t size) {
    if (size != _pixels.size())
        throw std::invalid_argument("Texture.LoadRawTextureData: " + std::to_string(size) +
                                    " bytes, expected " + std::to_string(_pixels.size()));
    std::memcpy(_pixels.data(), bytes, size);
}

Color Texture::GetPixelBilinear(float u, float v) const {
    // A NaN or infinity would reach the int conversions below, where NaN has no defined result;
    // such uvs read texel (0, 0).
    if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
    // The half-texel shift puts whole numbers on texel centres. At width 4, u = 0.5 gives fx =
    // 1.5, an even mix of texels 1 and 2, and u = 0.125 gives 0, texel 0 alone.
    float fx = u * float(_width) - 0.5f, fy = v * float(_height) - 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    // Limited so that the value fits an int. Wrapping is left to GetPixel for each of the four
    // texels, so in Repeat mode the blend runs across the seam.
    int x0 = int(std::clamp(x0f, -2.0f * kMaxSide, 2.0f * kMaxSide));
    int y0 = int(std::clamp(y0f, -2.0f * kMaxSide, 2.0f * kMaxSide));
    Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0), c01 = GetPixel(x0, y0 + 1),
          c11 = GetPixel(x0 + 1, y0 + 1);
    auto lerp = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    return lerp(lerp(c00, c10, tx), lerp(c01, c11, tx), ty);
}

void Texture::ReadPixels(RectInt source, int destX, int destY) {
    auto src = RenderTexture::active();
    if (!src) throw std::logic_error("Texture.ReadPixels: no render target is active");
    // Clip the source to the target and the destination to this texture.
    int x0 = std::max(source.x, 0), y0 = std::max(source.y, 0);
    int x1 = std::min(source.xMax(), src->width()), y1 = std::min(source.yMax(), src->height());
    // Whatever was clipped from the source's low edge shifts the destination equally: source x =
    // -3 aimed at 0 starts reading at 0 and writing at 3.
    destX += x0 - source.x;
    destY += y0 - source.y;
    // A negative destination skips source pixels instead: destX = -2 raises x0 by 2. The
    // subtraction has to come before destX is reset.
    if (destX < 0) x0 -= destX, destX = 0;
    if (destY < 0) y0 -= destY, destY = 0;
    // The high edges come last because they depend on the final x0 and destX.
    x1 = std::min(x1, x0 + (_width - destX));
    y1 = std::min(y1, y0 + (_height - destY));
    if (x1 <= x0 || y1 <= y0) return;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* s = src->row(y) + size_t(x0) * 4;
        uint8_t* d = row(destY + y - y0) + size_t(destX) * size_t(bytesPerPixel());
        if (_format == TextureFormat::RGBA32) {
            std::memcpy(d, s, size_t(x1 - x0) * 4);
        } else {
            // Alpha8 keeps the fourth byte of each target pixel, its alpha.
            for (int x = 0; x < x1 - x0; ++x) d[x] = s[x * 4 + 3];
        }
    }
}

void Texture::CopyFrom(const Texture& other) {
    if (other._width != _width || other._height != _height || other._format != _format)
        throw std::invalid_argument("Texture.CopyFrom: '" + other._name +
                                    "' differs in size or format from '" + _name + "'");
    // memcpy on overlapping ranges is undefined, hence the self test. Copying a texture onto
    // itself still counts as a change through Apply.
    if (&other != this) std::memcpy(_pixels.data(), other._pixels.data(), _pixels.size());
    Apply();
}

void Texture::GivePixels(std::vector<uint8_t> pixels) {
    // The expected size comes from the dimensions, because byteSize is 0 while the buffer is
    // handed out.
    if (pixels.size() != size_t(_width) * size_t(_height) * size_t(bytesPerPixel()))
        throw std::invalid_argument("Texture.GivePixels: " + std::to_string(pixels.size()) + " bytes for '" +
                                    _name + "'");
    _pixels = std::move(pixels);
}

Image Texture::ToImage() const {
    int c = bytesPerPixel();
    Image img(_width, _height, c);
    // Undoes the flip of FromImage: texture row 0 becomes the image's last row.
    for (int y = 0; y < _height; ++y)
        std::memcpy(img.row(_height - 1 - y), row(y), size_t(_width) * size_t(c));
    return img;
}

void Texture::Apply() {
    // The version tells holders of data derived from this texture that it is stale; the stamp says
    // that something, somewhere, may need drawing again.
    ++_version;
    RenderChanges::Mark();
}

}  // namespace Engine
