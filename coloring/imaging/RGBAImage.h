#pragma once
// A picture of float RGBA pixels for the offline sprite tools (the distance-field pipeline works
// on it): built from PNG/JPEG bytes, from a texture, from decoded pixels or empty; area resampling, nearest
// down-sampling, cropping, a small blur, transparent padding with cropping to the opaque part, an
// alpha curve, and export to a texture, 8-bit pixels, PNG or JPEG. Pixel (x, y) has y = 0 at the bottom row,
// as textures store it; decoded files (rows top-down) are flipped on the way in and out.
// Operations return new images and leave the receiver unchanged, except SquareAlphaFilter and
// the down-samplers, which hand back the receiver itself for levels below 2.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/image/Image.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace Tavo::Fx::Sprites {

using Engine::Color;

class RGBAImage;
using RGBAImagePtr = std::shared_ptr<RGBAImage>;

class TransparentImageException : public std::exception {
public:
    const char* what() const noexcept override { return "TransparentImageException"; }
};

// Weighted color accumulator.
struct ColorWeight {
    Color color;
    float weight = 0;

    void AddColor(Color c, float w) {
        color = color + c * w;
        weight += w;
    }
    void Clear() {
        color = {};
        weight = 0;
    }
    Color value() const { return {color.r / weight, color.g / weight, color.b / weight, color.a / weight}; }
};

struct BoundsInt {
    int x = 0, y = 0, z = 0;
    int sizeX = 0, sizeY = 0, sizeZ = 0;
    bool operator==(const BoundsInt&) const = default;
};

class RGBAImage : public std::enable_shared_from_this<RGBAImage> {
public:
    // Every pixel (0, 0, 0, 0).
    RGBAImage(int width, int height);
    // Decoded pixels (rows top-down, 1, 3 or 4 channels; one channel reads as gray).
    explicit RGBAImage(const Engine::Image& image);
    // Every pixel as the texture reads it at (x, y); Alpha8 reads as white with its alpha.
    explicit RGBAImage(const Engine::Texture& texture);

    template <class... Args>
    static RGBAImagePtr Create(Args&&... args) {
        return std::make_shared<RGBAImage>(std::forward<Args>(args)...);
    }
    // PNG or JPEG bytes; throws Engine::ImageError on a bad file.
    static RGBAImagePtr FromEncoded(const std::vector<uint8_t>& bytes);

    int height() const { return _height; }
    int width() const { return _width; }

    // The indexer: throws std::out_of_range outside the image.
    Color& operator()(int x, int y) { return _pixels[Index(x, y)]; }
    const Color& operator()(int x, int y) const { return _pixels[Index(x, y)]; }
    Color GetPixel(int x, int y, Color defaultColor) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height) return defaultColor;
        return _pixels[size_t(y) * size_t(_width) + size_t(x)];
    }

    // Ranges in units of the image's width and height.
    Color CalcAreaColor(Engine::Vector2 xRange, Engine::Vector2 yRange, Color defaultColor) const;
    RGBAImagePtr Resize(int newWidth, int newHeight, Color defaultColor) const;
    RGBAImagePtr DownSample(int level, Color defaultColor);
    RGBAImagePtr DownSampleNearestNeighbour(int level);
    RGBAImagePtr Crop(int x, int y, int w, int h, Color defaultColor) const;
    RGBAImagePtr SimpleBlur(Color defaultColor) const;
    // Throws TransparentImageException when cropping finds no pixel at or above the cutoff, or
    // the padded size would be negative.
    std::pair<RGBAImagePtr, BoundsInt> SetTransparentPaddings(int padding, float alphaCutoff,
                                                              Color defaultColor, bool crop) const;
    void SquareAlphaFilter();

    // A new RGBA32 texture of the same size, point filtered, every pixel written at (x, y) with
    // the engine's rounding. Throws std::invalid_argument for an empty image.
    Engine::TexturePtr ToTexture() const;
    // Four 8-bit channels, rows top-down (what PNG holds).
    Engine::Image ToImage() const;
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality) const;
    std::vector<Color> GetPixels() const { return _pixels; }
    std::vector<Engine::Color32> GetPixels32() const;

private:
    size_t Index(int x, int y) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height)
            throw std::out_of_range("RGBAImage: pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                    ") is outside " + std::to_string(_width) + "x" + std::to_string(_height));
        return size_t(y) * size_t(_width) + size_t(x);
    }

    int _height;
    int _width;
    std::vector<Color> _pixels;
};

}  // namespace Tavo::Fx::Sprites
