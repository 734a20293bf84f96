/*
 * Prepares images for the distance field, with each step returning a new image and leaving its
 * input alone. The simpler steps map pixels one by one, the dominant-color step first counts the
 * exact colors, and the transparent fill spreads colors outward from the visible pixels. The steps
 * treat alpha equal to the cutoff differently: TavoSdfSolidAlpha and the spreading fill count it
 * as visible, the two single-color fills as transparent.
 */
#include "coloring/sdf/TavoSdfPreProcessors.h"

#include <cstring>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace Tavo::Fx::Sprites::SdfPipeline {

namespace {

template <class F>
RGBAImagePtr MapPixels(const RGBAImage& image, F f) {
    auto out = RGBAImage::Create(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) (*out)(x, y) = f(image(x, y));
    return out;
}

// Exact color identity, bit for bit, as a hash key.
struct ColorKey {
    // Filled by copying the first 16 bytes of a Color, so it relies on four 32-bit floats there.
    // Alpha is part of the identity: the same red at alpha 0.9 and 1.0 counts as two colors.
    uint32_t bits[4];
    bool operator==(const ColorKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};
// Mixes the same bits that operator== compares, so equal keys get equal hashes.
struct ColorKeyHash {
    size_t operator()(const ColorKey& k) const {
        size_t h = 1469598103934665603ull;
        for (uint32_t b : k.bits) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};

}  // namespace

// `bounds` is optional; the box is written only when a target is given.
RGBAImagePtr TavoSdfExpand::Process(const RGBAImage& image, BoundsInt* bounds) {
    auto [out, box] = image.SetTransparentPaddings(_expandSize, _alphaCutoff, Color(1, 1, 1, 0), _crop);
    if (bounds) *bounds = box;
    return out;
}

RGBAImagePtr TavoSdfSolidAlpha::Process(const RGBAImage& image) {
    return MapPixels(image, [&](Color c) { return Color(c.r, c.g, c.b, c.a < _alphaCutoff ? 0.0f : 1.0f); });
}

// The color is written to transparent pixels as well, so smoothing across the outline later finds
// no foreign color.
RGBAImagePtr TavoFillColor::Process(const RGBAImage& image) {
    return MapPixels(image, [&](Color c) {
        return Color(_color.r, _color.g, _color.b, c.a <= _alphaCutoff ? 0.0f : 1.0f);
    });
}

Color TavoFillDominantColor::GetDominantColor(const RGBAImage& image) const {
    std::unordered_map<ColorKey, int, ColorKeyHash> counts;
    bool found = false;
    Color best;
    int bestCount = 0;
    // Ties go to the color whose first pixel came later: visiting colors in order of first
    // appearance and taking >= does exactly that.
    std::vector<std::pair<ColorKey, Color>> order;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            Color c = image(x, y);
            if (!(c.a > _alphaCutoff)) continue;
            ColorKey key;
            std::memcpy(key.bits, &c, sizeof key.bits);
            // The count is zero only at a color's first pixel, so each color enters `order` once.
            if (counts[key]++ == 0) order.push_back({key, c});
        }
    // With counts of 5, 5 and 3 in order of appearance, the second color wins.
    for (auto& [key, color] : order) {
        int n = counts[key];
        if (!found || n >= bestCount) {
            found = true;
            bestCount = n;
            best = color;
        }
    }
    // There is no fallback color: an image without a pixel above the cutoff throws, and Process
    // passes the exception on.
    if (!found)
        throw std::runtime_error(
            "TavoFillDominantColor: no pixel has an alpha above the cutoff (empty sequence)");
    return best;
}

RGBAImagePtr TavoFillDominantColor::Process(const RGBAImage& image) {
    Color d = GetDominantColor(image);
    return MapPixels(image, [&](Color c) { return Color(d.r, d.g, d.b, c.a <= _alphaCutoff ? 0.0f : 1.0f); });
}

FillPixelsImage::FillPixelsImage(const RGBAImage& image, float alphaCutoff)
    : _height(image.height()), _width(image.width()) {
    _pixels.reserve(size_t(_width) * size_t(_height));
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            Color c = image(x, y);
            _pixels.emplace_back(x, y, c.a < alphaCutoff, c);
        }
}

// Clears and refills the caller's list so its storage is reused. It holds the direct neighbours
// inside the grid, no diagonals: four in the interior, two in a corner of a larger grid.
void FillPixelsImage::GetNeighbors(int x, int y, std::vector<FillPixel*>& list) {
    list.clear();
    if (x > 0) list.push_back(&(*this)(x - 1, y));
    if (x < _width - 1) list.push_back(&(*this)(x + 1, y));
    if (y > 0) list.push_back(&(*this)(x, y - 1));
    if (y < _height - 1) list.push_back(&(*this)(x, y + 1));
}

// Gives transparent pixels the color of nearby visible ones by a breadth-first fill. The first
// loop queues those touching a visible pixel; if there are none, the image is returned with its
// colors unchanged.
RGBAImagePtr TavoFillTransparentColor::Process(const RGBAImage& image) {
    FillPixelsImage grid(image, _alphaCutoff);
    const int w = grid.width(), h = grid.height();
    std::vector<uint8_t> marked(size_t(w) * size_t(h));
    std::deque<FillPixel*> queue;
    std::vector<FillPixel*> neighbors;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            FillPixel& p = grid(x, y);
            if (!p.isTransparent) continue;
            grid.GetNeighbors(x, y, neighbors);
            for (FillPixel* n : neighbors)
                if (!n->isTransparent) {
                    queue.push_back(&p);
                    // Marking on entry keeps a pixel from being queued again by another neighbour.
                    marked[size_t(y) * w + x] = 1;
                    break;
                }
        }
    // First in, first out makes the color grow in rings, so nearer pixels are settled before
    // farther ones average them.
    while (!queue.empty()) {
        FillPixel* q = queue.front();
        queue.pop_front();
        grid.GetNeighbors(q->x(), q->y(), neighbors);
        float r = 0, g = 0, b = 0;
        int count = 0;
        for (FillPixel* n : neighbors) {
            // Pixels filled earlier count as sources too, since their flag is cleared below. Red
            // and blue neighbours average to (0.5, 0, 0.5).
            if (!n->isTransparent) {
                r += n->color.r;
                g += n->color.g;
                b += n->color.b;
                ++count;
            } else if (!marked[size_t(n->y()) * w + n->x()]) {
                marked[size_t(n->y()) * w + n->x()] = 1;
                queue.push_back(n);
            }
        }
        if (count > 0) {
            // The pixel keeps its own alpha, so only hidden color changes and the shape stays the
            // same.
            q->color = Color(r / float(count), g / float(count), b / float(count), q->color.a);
            q->isTransparent = false;
        }
    }
    auto out = RGBAImage::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) (*out)(x, y) = grid(x, y).color;
    return out;
}

RGBAImagePtr TavoAntiAliasingTransparentColor::Process(const RGBAImage& image) {
    return MapPixels(image, [](Color c) { return c; });
}

}  // namespace Tavo::Fx::Sprites::SdfPipeline
