#pragma once
// The anti-aliased Euclidean distance transform (Gustavson and Strand) over an RGBAImage's
// coverage: edge gradients from a 3x3 stencil, a sub-pixel start distance for edge pixels, one
// upward and one downward eight-neighbour sweep, and a correction that re-projects each pixel
// onto its closest edge pixel's edge line. Exactly one sweep each way: results are pinned to it.

#include <algorithm>
#include <vector>

#include "coloring/imaging/RGBAImage.h"

namespace Tavo::Fx::Sprites::SdfPipeline {

struct SdfPixel {
    Color sourceColor;
    float inAlpha = 0;
    float outAlpha = 0;
    float resultAlpha = 0;
    float alpha = 0;  // coverage of the current pass
    float distance = 0;
    Engine::Vector2 gradient;
    // The closest edge pixel of (x, y) is (x - dX, y - dY).
    int dX = 0;
    int dY = 0;

    SdfPixel() = default;
    SdfPixel(Color color, bool inverse) : sourceColor(color) { SetAlpha(color, inverse); }
    void SetAlpha(Color color, bool inverse) {
        sourceColor = color;
        alpha = inverse ? 1 - color.a : color.a;
    }
    void CalcInAlpha(float scale) { inAlpha = std::clamp(distance * scale, 0.0f, 1.0f); }
    void CalcOutAlpha(float scale) { outAlpha = std::clamp(distance * scale, 0.0f, 1.0f); }
    void CalcResultAlpha() { resultAlpha = (inAlpha - outAlpha) * 0.5f + 0.5f; }
};

class SdfImage {
public:
    static constexpr float Eps = 0.001f;

    SdfImage(const RGBAImage& source, bool inverseAlpha);
    int height() const { return _height; }
    int width() const { return _width; }
    SdfPixel& operator()(int x, int y) { return _pixels[size_t(y) * size_t(_width) + size_t(x)]; }
    const SdfPixel& operator()(int x, int y) const { return _pixels[size_t(y) * size_t(_width) + size_t(x)]; }

    void SetAlpha(const RGBAImage& source, bool inverseAlpha);
    void ComputeEdgeGradients();
    void GenerateDistanceTransform();
    void PostProcess(float maxDistance);
    static float ApproximateEdgeDelta(float gx, float gy, float a);
    void UpdateDistance(SdfPixel& p, int x, int y, int oX, int oY);

private:
    int _height;
    int _width;
    std::vector<SdfPixel> _pixels;
};

class TavoSdfGenerator {
public:
    TavoSdfGenerator(int width, int height) : _width(width), _height(height) {}
    static RGBAImagePtr Generate(const RGBAImage& source, int maxInside, int maxOutside,
                                 int postProcessDistance);

private:
    int _width;
    int _height;
};

}  // namespace Tavo::Fx::Sprites::SdfPipeline
