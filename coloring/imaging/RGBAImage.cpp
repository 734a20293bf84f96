/*
 * Keeps the picture as one row-major vector of float colors, bottom row first. The image and
 * texture constructors delegate to the sized one, so the size check and the allocation come before
 * any pixel is copied. DownSample builds on Resize, and Resize on CalcAreaColor; reads that may
 * leave the picture go through GetPixel, which answers with the default color. ToImage and
 * GetPixels32 round with ToByte, while the PNG and JPEG encoders go through ToTexture and so take
 * over its conversion and its refusal of empty images.
 */
#include "coloring/imaging/RGBAImage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/image/ImageCodec.h"

namespace Tavo::Fx::Sprites {

namespace {

// Keeps the sign of v: 2.25 gives 0.25, -0.25 gives -0.25.
float Frac(float v) { return std::fmod(v, 1.0f); }

Color Divide(Color c, float d) { return {c.r / d, c.g / d, c.b / d, c.a / d}; }

// Clamps before scaling, so values outside 0..1 saturate instead of wrapping in the byte. In the
// default rounding mode ties go to the even number: 0.5 becomes 127.5, then 128.
uint8_t ToByte(float v) { return uint8_t(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

RGBAImage::RGBAImage(int width, int height) : _height(height), _width(width) {
    // Must come before the resize: a negative size cast to size_t would turn into a huge count.
    // Zero is allowed and gives an empty image.
    if (width < 0 || height < 0)
        throw std::invalid_argument("RGBAImage: size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is negative");
    _pixels.resize(size_t(width) * size_t(height));
}

RGBAImage::RGBAImage(const Engine::Image& image) : RGBAImage(image.width, image.height) {
    const int c = image.channels;
    if (c != 1 && c != 3 && c != 4)
        throw std::invalid_argument("RGBAImage: images have 1, 3 or 4 channels, not " + std::to_string(c));
    for (int y = 0; y < _height; ++y) {
        // Decoded rows run top-down, so row y here reads the mirrored one: with height 4, y = 0
        // reads row 3.
        const uint8_t* row = image.row(_height - 1 - y);
        for (int x = 0; x < _width; ++x) {
            const uint8_t* p = row + size_t(x) * size_t(c);
            Engine::Color32 px = c == 1   ? Engine::Color32{p[0], p[0], p[0], 255}
                                 : c == 3 ? Engine::Color32{p[0], p[1], p[2], 255}
                                          : Engine::Color32{p[0], p[1], p[2], p[3]};
            _pixels[size_t(y) * size_t(_width) + size_t(x)] = px.ToColor();
        }
    }
}

RGBAImage::RGBAImage(const Engine::Texture& texture) : RGBAImage(texture.width(), texture.height()) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            _pixels[size_t(y) * size_t(_width) + size_t(x)] = texture.GetPixel(x, y);
}

RGBAImagePtr RGBAImage::FromEncoded(const std::vector<uint8_t>& bytes) {
    return Create(Engine::ImageCodec::Decode(bytes));
}

// Area-weighted mean of the pixels under the rectangle. Border pixels count by the fraction
// covered, inner ones fully. With width 4 and xRange 0.25..0.625 the span is 1..2.5, so pixel 1
// weighs 1 and pixel 2 weighs 0.5.
Color RGBAImage::CalcAreaColor(Engine::Vector2 xRange, Engine::Vector2 yRange, Color defaultColor) const {
    const float lo = yRange.x * float(_height), hi = yRange.y * float(_height);
    const float xlo = xRange.x * float(_width), xhi = xRange.y * float(_width);
    const int r0 = int(lo), r1 = int(hi), c0 = int(xlo), c1 = int(xhi);
    ColorWeight sum;
    auto addRow = [&](int row, float rowWeight) {
        // If both ends fall in one column, that pixel is added here and again for c1. The weights
        // then sum to more than the true width, but the division in value() cancels the excess.
        sum.AddColor(GetPixel(c0, row, defaultColor), (1 - Frac(xlo)) * rowWeight);
        for (int col = c0 + 1; col < c1; ++col) sum.AddColor(GetPixel(col, row, defaultColor), rowWeight);
        sum.AddColor(GetPixel(c1, row, defaultColor), Frac(xhi) * rowWeight);
    };
    addRow(r0, 1 - Frac(lo));
    for (int row = r0 + 1; row < r1; ++row) addRow(row, 1);
    // A range ending at the image's edge makes r1 equal to the height, one past the last row. Its
    // fraction is 0, so the default color read there adds nothing.
    addRow(r1, Frac(hi));
    return sum.value();
}

RGBAImagePtr RGBAImage::Resize(int newWidth, int newHeight, Color defaultColor) const {
    auto out = Create(newWidth, newHeight);
    for (int j = 0; j < newHeight; ++j) {
        // Neighboring output pixels share their edges, so the ranges tile the source without gaps.
        // From height 4 to 2, row 0 covers 0..0.5, which is source rows 0 and 1. A new size of
        // zero skips the loops and with them the division.
        Engine::Vector2 yr{float(j) / float(newHeight), float(j + 1) / float(newHeight)};
        for (int i = 0; i < newWidth; ++i) {
            Engine::Vector2 xr{float(i) / float(newWidth), float(i + 1) / float(newWidth)};
            (*out)(i, j) = CalcAreaColor(xr, yr, defaultColor);
        }
    }
    return out;
}

RGBAImagePtr RGBAImage::DownSample(int level, Color defaultColor) {
    // shared_from_this needs the image to be owned by a shared_ptr, as Create makes it. The caller
    // gets the same object, so later writes to the result change this image too.
    if (level < 2) return shared_from_this();
    // The division drops the remainder, but Resize still covers the whole picture: width 10 at
    // level 3 gives 3 pixels of about 3.33 source pixels each. A level above a side gives an empty
    // image.
    return Resize(_width / level, _height / level, defaultColor);
}

RGBAImagePtr RGBAImage::DownSampleNearestNeighbour(int level) {
    if (level < 2) return shared_from_this();
    const int w = _width / level, h = _height / level;
    auto out = Create(w, h);
    // Spreads the n samples from the first source pixel to the last, so both borders survive. For
    // size 8 and n = 4 the picks are 0, 2, 5 and 7. A single sample takes pixel 0, which also
    // avoids dividing by n - 1 = 0.
    auto source = [](int i, int n, int size) {
        if (n <= 1) return 0;
        float t = std::clamp(float(i) / float(n - 1), 0.0f, 1.0f);
        return int(std::nearbyint(t * float(size - 1)));
    };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) (*out)(i, j) = (*this)(source(i, w, _width), source(j, h, _height));
    return out;
}

// The window may reach past the picture on any side, even with negative x or y; those pixels get
// the default color. A negative w or h throws in the constructor.
RGBAImagePtr RGBAImage::Crop(int x, int y, int w, int h, Color defaultColor) const {
    auto out = Create(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) (*out)(i, j) = GetPixel(x + i, y + j, defaultColor);
    return out;
}

RGBAImagePtr RGBAImage::SimpleBlur(Color defaultColor) const {
    auto out = Create(_width, _height);
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            // The center counts twice and its four neighbors once, hence the division by 6: a lone
            // white pixel on black keeps 1/3 and gives 1/6 to each neighbor. Results go to a
            // separate image so that blurred pixels don't feed into the next ones.
            Color sum = (*this)(x, y) * 2.0f + GetPixel(x - 1, y, defaultColor) +
                        GetPixel(x + 1, y, defaultColor) + GetPixel(x, y - 1, defaultColor) +
                        GetPixel(x, y + 1, defaultColor);
            (*out)(x, y) = Divide(sum, 6.0f);
        }
    return out;
}

std::pair<RGBAImagePtr, BoundsInt> RGBAImage::SetTransparentPaddings(int padding, float alphaCutoff,
                                                                     Color defaultColor, bool crop) const {
    int minX = 0, minY = 0, maxX = _width - 1, maxY = _height - 1;
    if (crop) {
        // The bounds start inverted, so the first kept pixel sets all four of them.
        minX = _width - 1;
        minY = _height - 1;
        maxX = 0;
        maxY = 0;
        bool any = false;
        for (int y = 0; y < _height; ++y)
            for (int x = 0; x < _width; ++x) {
                if ((*this)(x, y).a < alphaCutoff) continue;
                any = true;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        // Without an opaque pixel the search bounds cross and any crop taken from them would be
        // a piece of the picture, not its opaque part.
        if (!any) throw TransparentImageException();
    }
    // The bounds are inclusive, hence the + 1: columns 3..7 with padding 2 give 5 + 4 = 9. A
    // negative padding trims instead, down to a size of zero.
    const int w = (maxX - minX + 1) + 2 * padding, h = (maxY - minY + 1) + 2 * padding;
    if (w < 0 || h < 0) throw TransparentImageException();
    auto out = Create(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            (*out)(i, j) = GetPixel(minX + i - padding, minY + j - padding, defaultColor);
    // The bounds are in source pixels without the padding, and their sizes are max - min: columns
    // 3..7 report sizeX 4, although 5 columns were copied.
    return {out, BoundsInt{minX, minY, 0, maxX - minX, maxY - minY, 0}};
}

void RGBAImage::SquareAlphaFilter() {
    // Lifts partial alpha and keeps both ends: 0 stays 0, 0.5 becomes 0.75, 1 stays 1. The color
    // channels are untouched, and a second call lifts alpha again.
    for (Color& c : _pixels) c.a = 1 - (1 - c.a) * (1 - c.a);
}

Engine::Image RGBAImage::ToImage() const {
    Engine::Image image(_width, _height, 4);
    for (int y = 0; y < _height; ++y) {
        uint8_t* row = image.row(_height - 1 - y);
        for (int x = 0; x < _width; ++x) {
            const Color& c = _pixels[size_t(y) * size_t(_width) + size_t(x)];
            uint8_t* p = row + size_t(x) * 4;
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            p[3] = ToByte(c.a);
        }
    }
    return image;
}

Engine::TexturePtr RGBAImage::ToTexture() const {
    if (_width < 1 || _height < 1)
        throw std::invalid_argument("RGBAImage: a " + std::to_string(_width) + "x" + std::to_string(_height) +
                                    " image has no texture");
    auto texture = Engine::Texture::Create(_width, _height, Engine::TextureFormat::RGBA32);
    texture->set_filterMode(Engine::FilterMode::Point);
    // No flip here, since texture and image both start at the bottom row.
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            texture->SetPixel(x, y, _pixels[size_t(y) * size_t(_width) + size_t(x)]);
    return texture;
}

std::vector<uint8_t> RGBAImage::EncodeToPNG() const {
    return Engine::ImageCodec::EncodePng(ToTexture()->ToImage());
}

std::vector<uint8_t> RGBAImage::EncodeToJPG(int quality) const {
    return Engine::ImageCodec::EncodeJpeg(ToTexture()->ToImage(), quality);
}

// Keeps the bottom-up order of the stored pixels, unlike ToImage.
std::vector<Engine::Color32> RGBAImage::GetPixels32() const {
    std::vector<Engine::Color32> out(_pixels.size());
    for (size_t i = 0; i < _pixels.size(); ++i) {
        const Color& c = _pixels[i];
        out[i] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    return out;
}

}  // namespace Tavo::Fx::Sprites
