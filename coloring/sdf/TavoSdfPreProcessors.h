#pragma once
// Pre-processing steps of the distance-field pipeline, each a configuration asset that turns an
// image into a new one: crop and pad, hard alpha, recoloring, and color bleeding into the
// transparent part (so that filtering at the outline never mixes in the paper's color).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "coloring/imaging/RGBAImage.h"

namespace Tavo::Fx::Sprites::SdfPipeline {

class TavoSdfPreProcessorConfig {
public:
    virtual ~TavoSdfPreProcessorConfig() = default;
    virtual RGBAImagePtr Process(const RGBAImage& image) = 0;
};

class TavoSdfExpand : public TavoSdfPreProcessorConfig {
public:
    float _alphaCutoff = 0.9f;
    int _expandSize = 32;
    bool _crop = true;

    int expandSize() const { return _expandSize; }
    RGBAImagePtr Process(const RGBAImage& image) override { return Process(image, nullptr); }
    // Also hands back the kept part's bounds in the source.
    RGBAImagePtr Process(const RGBAImage& image, BoundsInt* bounds);
};

class TavoSdfSolidAlpha : public TavoSdfPreProcessorConfig {
public:
    float _alphaCutoff = 0.9f;
    RGBAImagePtr Process(const RGBAImage& image) override;
};

class TavoFillColor : public TavoSdfPreProcessorConfig {
public:
    float _alphaCutoff = 0.9f;
    Color _color = Color::white();
    RGBAImagePtr Process(const RGBAImage& image) override;
};

class TavoFillDominantColor : public TavoSdfPreProcessorConfig {
public:
    float _alphaCutoff = 0.9f;
    RGBAImagePtr Process(const RGBAImage& image) override;
    // Throws std::runtime_error when no pixel's alpha is above the cutoff.
    Color GetDominantColor(const RGBAImage& image) const;
};

class TavoFillTransparentColor : public TavoSdfPreProcessorConfig {
public:
    float _alphaCutoff = 0.9f;
    RGBAImagePtr Process(const RGBAImage& image) override;
};

class TavoAntiAliasingTransparentColor : public TavoSdfPreProcessorConfig {
public:
    float _alphaCutoff = 0.9f;
    RGBAImagePtr Process(const RGBAImage& image) override;
};

struct FillPixel {
    FillPixel(int x_, int y_, bool transparent, Color c)
        : _x(x_), _y(y_), isTransparent(transparent), color(c) {}
    int x() const { return _x; }
    int y() const { return _y; }

private:
    int _x, _y;

public:
    bool isTransparent;
    Color color;
};

class FillPixelsImage {
public:
    FillPixelsImage(const RGBAImage& image, float alphaCutoff);
    int height() const { return _height; }
    int width() const { return _width; }
    FillPixel& operator()(int x, int y) { return _pixels[size_t(y) * size_t(_width) + size_t(x)]; }
    void GetNeighbors(int x, int y, std::vector<FillPixel*>& list);

private:
    int _height;
    int _width;
    std::vector<FillPixel> _pixels;
};

}  // namespace Tavo::Fx::Sprites::SdfPipeline
