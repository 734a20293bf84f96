/*
 * Turns an image's alpha into a distance field: the result keeps the source colors, and its alpha
 * is 0.5 on the outline, higher inside and lower outside. Generate runs the same three steps twice
 * over one pixel array, first on inverted coverage for inside distances, then on plain coverage
 * for outside ones. The steps depend on each other in order: gradients give the edge pixels their
 * start distances, the sweeps spread these, and the correction refines them.
 */
#include "coloring/sdf/SdfImage.h"

#include <cmath>

namespace Tavo::Fx::Sprites::SdfPipeline {

namespace {
constexpr float Sqrt2 = 1.4142135f;
constexpr float FarAway = 1000000.0f;
}  // namespace

SdfImage::SdfImage(const RGBAImage& source, bool inverseAlpha)
    : _height(source.height()), _width(source.width()) {
    // Pixels are appended row by row because operator() finds them at y * width + x.
    _pixels.reserve(size_t(_width) * size_t(_height));
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) _pixels.emplace_back(source(x, y), inverseAlpha);
}

// Replaces color and coverage only. inAlpha survives, which lets the first pass's result outlive
// the second.
void SdfImage::SetAlpha(const RGBAImage& source, bool inverseAlpha) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) (*this)(x, y).SetAlpha(source(x, y), inverseAlpha);
}

void SdfImage::ComputeEdgeGradients() {
    auto a = [&](int x, int y) { return (*this)(x, y).alpha; };
    // The outermost pixels are left out because the 3x3 stencil would read past the image; their
    // gradient stays zero.
    for (int y = 1; y < _height - 1; ++y)
        for (int x = 1; x < _width - 1; ++x) {
            SdfPixel& p = (*this)(x, y);
            if (!(p.alpha > 0 && p.alpha < 1)) continue;
            float gx = -a(x - 1, y - 1) - a(x - 1, y + 1) + a(x + 1, y - 1) + a(x + 1, y + 1) +
                       Sqrt2 * (a(x + 1, y) - a(x - 1, y));
            float gy = -a(x - 1, y - 1) - a(x + 1, y - 1) + a(x - 1, y + 1) + a(x + 1, y + 1) +
                       Sqrt2 * (a(x, y + 1) - a(x, y - 1));
            float len = std::sqrt(gx * gx + gy * gy);
            p.gradient = len > 0.00001f ? Engine::Vector2{gx / len, gy / len} : Engine::Vector2{0, 0};
        }
}

// Estimates the signed distance from a pixel's centre to the edge crossing it, given the edge
// direction and coverage `a`. It is positive below half coverage: for an axis-aligned edge a =
// 0.25 gives 0.25, for a diagonal one a = 0.125 gives about 0.354.
float SdfImage::ApproximateEdgeDelta(float gx, float gy, float a) {
    if (std::fabs(gx) < Eps || std::fabs(gy) < Eps) return 0.5f - a;
    float len = std::sqrt(gx * gx + gy * gy);
    gx = std::fabs(gx / len);
    gy = std::fabs(gy / len);
    float g1 = std::max(gx, gy), g2 = std::min(gx, gy);
    // `a1` is the coverage at which the edge passes a pixel corner. Below it the covered part is a
    // triangle, above 1 - a1 the uncovered part is, and between them distance is linear in
    // coverage. A slope ratio of 0.5 puts the limits at 0.25 and 0.75.
    float a1 = 0.5f * g2 / g1;
    if (a < a1) return 0.5f * (g1 + g2) - std::sqrt(2 * g1 * g2 * a);
    if (a < 1 - a1) return (0.5f - a) * g1;
    return -0.5f * (g1 + g2) + std::sqrt(2 * g1 * g2 * (1 - a));
}

// Offers p the edge pixel its neighbour has found. Seen from p the offset is the neighbour's minus
// the step: a left neighbour (oX = -1) with dX = 2 gives dX = 3.
void SdfImage::UpdateDistance(SdfPixel& p, int x, int y, int oX, int oY) {
    // Offsets that leave the image are skipped (only a one-pixel-wide image has any).
    if (x + oX < 0 || x + oX >= _width || y + oY < 0 || y + oY >= _height) return;
    const SdfPixel& n = (*this)(x + oX, y + oY);
    const SdfPixel& c = (*this)(x + oX - n.dX, y + oY - n.dY);
    // A neighbour that has found no edge yet points at itself with zero coverage and has nothing
    // to offer.
    if (&c == &p || c.alpha == 0) return;
    int dX = n.dX - oX, dY = n.dY - oY;
    float d = std::sqrt(float(dX * dX + dY * dY)) + ApproximateEdgeDelta(float(dX), float(dY), c.alpha);
    // Strictly less, so on a tie the first candidate wins and the order of the offset lists
    // affects the result.
    if (d < p.distance) {
        p.distance = d;
        p.dX = dX;
        p.dY = dY;
    }
}

void SdfImage::GenerateDistanceTransform() {
    for (SdfPixel& p : _pixels) {
        // Offsets must restart at zero, or the second pass would follow those of the first.
        p.dX = p.dY = 0;
        if (p.alpha <= 0)
            p.distance = FarAway;
        else if (p.alpha < 1)
            p.distance = ApproximateEdgeDelta(p.gradient.x, p.gradient.y, p.alpha);
        else
            p.distance = 0;
    }
    auto update = [&](int x, int y, std::initializer_list<std::pair<int, int>> offsets) {
        SdfPixel& p = (*this)(x, y);
        if (p.distance <= 0) return;
        for (auto [oX, oY] : offsets) UpdateDistance(p, x, y, oX, oY);
    };
    const int w = _width, h = _height;
    // Each row takes from the row before it and from the left, then runs back so that distances
    // also travel leftwards. Later rows build on finished ones, so the loops cannot be reordered.
    for (int y = 1; y < h; ++y) {
        update(0, y, {{0, -1}, {1, -1}});
        for (int x = 1; x <= w - 2; ++x) update(x, y, {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}});
        if (w > 1) update(w - 1, y, {{-1, 0}, {-1, -1}, {0, -1}});
        for (int x = w - 2; x >= 0; --x) update(x, y, {{1, 0}});
    }
    for (int y = h - 2; y >= 0; --y) {
        update(w - 1, y, {{0, 1}, {-1, 1}});
        for (int x = w - 2; x >= 1; --x) update(x, y, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}});
        if (w > 1) update(0, y, {{1, 0}, {1, 1}, {0, 1}});
        for (int x = 1; x <= w - 1; ++x) update(x, y, {{-1, 0}});
    }
}

void SdfImage::PostProcess(float maxDistance) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            SdfPixel& p = (*this)(x, y);
            // Skips pixels that are their own edge and those at or beyond the limit, which
            // includes pixels no edge has reached.
            if ((p.dX == 0 && p.dY == 0) || !(p.distance < maxDistance)) continue;
            const SdfPixel& c = (*this)(x - p.dX, y - p.dY);
            Engine::Vector2 g = c.gradient;
            if (std::fabs(g.x) < Eps && std::fabs(g.y) < Eps) continue;
            float df = ApproximateEdgeDelta(g.x, g.y, c.alpha);
            // `t` is the pixel's offset along the edge line, and (u, v) is the negated nearest
            // point on that line, relative to the edge pixel. With gradient (1, 0), coverage 0.25
            // and dX = -3, u is -0.25 and the distance 3.25.
            float t = float(p.dY) * g.x - float(p.dX) * g.y;
            float u = -df * g.x + t * g.y;
            float v = -df * g.y - t * g.x;
            // A nearest point outside the edge pixel is not trusted to lie on the real outline, so
            // the swept distance stays.
            if (std::fabs(u) <= 0.5f && std::fabs(v) <= 0.5f)
                p.distance =
                    std::sqrt((float(p.dX) + u) * (float(p.dX) + u) + (float(p.dY) + v) * (float(p.dY) + v));
        }
}

RGBAImagePtr TavoSdfGenerator::Generate(const RGBAImage& source, int maxInside, int maxOutside,
                                        int postProcessDistance) {
    const float post = postProcessDistance < 2 ? 1.0f : float(postProcessDistance);
    const float inside = maxInside < 2 ? 1.0f : float(maxInside);
    const float outside = maxOutside < 2 ? 1.0f : float(maxOutside);
    SdfImage image(source, true);
    image.ComputeEdgeGradients();
    image.GenerateDistanceTransform();
    image.PostProcess(post);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            SdfPixel& p = image(x, y);
            // Must be stored before the second pass overwrites `distance`.
            p.inAlpha = std::clamp(p.distance / inside, 0.0f, 1.0f);
        }
    image.SetAlpha(source, false);
    image.ComputeEdgeGradients();
    image.GenerateDistanceTransform();
    image.PostProcess(post);
    auto result = RGBAImage::Create(source.width(), source.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            SdfPixel& p = image(x, y);
            p.outAlpha = std::clamp(p.distance / outside, 0.0f, 1.0f);
            // With both limits at 32, a pixel 8 deep inside gets 0.25 * 0.5 + 0.5 = 0.625, and one
            // 16 outside gets 0.25.
            p.CalcResultAlpha();
            Color c = p.sourceColor;
            (*result)(x, y) = {c.r, c.g, c.b, p.resultAlpha};
        }
    return result;
}

}  // namespace Tavo::Fx::Sprites::SdfPipeline
