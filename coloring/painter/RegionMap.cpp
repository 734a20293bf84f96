/*
 * Keeps one region id for each canvas pixel, along with a bounding box for each of the 256
 * possible ids. FromColorMap takes the ids from a colour map's alpha by nearest sampling and then
 * builds the boxes. MaskValue works on the colour map directly and finds the id under a uv point.
 * Ids are labels, so none of this may invent a value by blending.
 */
#include "coloring/painter/RegionMap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Pigmo::Minigames::Coloring {

RegionMap::RegionMap(int width, int height)
    : Engine::Texture(width, height, Engine::TextureFormat::Alpha8, "RegionMap") {
    // Filtering between ids 3 and 5 could yield 4, a different region.
    set_filterMode(Engine::FilterMode::Point);
}

RegionMapPtr RegionMap::FromColorMap(const Engine::Texture& colorMap, int width, int height) {
    auto map = std::make_shared<RegionMap>(width, height);
    const int cw = colorMap.width(), ch = colorMap.height();
    const bool alpha8 = colorMap.format() == Engine::TextureFormat::Alpha8;
    // Source column of each canvas column, computed once.
    std::vector<int> columns(static_cast<size_t>(width));
    // Picks the source texel under the pixel's centre: with 4 source columns and 8 canvas columns,
    // x = 3 gives 7 * 4 / 16 = 1. The 64-bit product avoids overflow.
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = std::min(cw - 1, int((int64_t(x) * 2 + 1) * cw / (int64_t(width) * 2)));
    for (int y = 0; y < height; ++y) {
        int sy = std::min(ch - 1, int((int64_t(y) * 2 + 1) * ch / (int64_t(height) * 2)));
        const uint8_t* src = colorMap.row(sy);
        uint8_t* dst = map->row(y);
        if (alpha8) {
            if (cw == width)
                std::copy(src, src + width, dst);
            else
                for (int x = 0; x < width; ++x) dst[x] = src[columns[size_t(x)]];
        } else {
            // The id is the alpha, the fourth byte of a texel.
            for (int x = 0; x < width; ++x) dst[x] = src[size_t(columns[size_t(x)]) * 4 + 3];
        }
    }
    map->UpdateBoxes();
    return map;
}

// The boxes do not follow the pixels by themselves, so this must run again after any change to the
// ids.
void RegionMap::UpdateBoxes() {
    std::array<int, 256> x0, x1, y0, y1;
    // Starts with inverted bounds so that the first run of an id sets them; an x1 still at -1
    // means the id does not occur.
    x0.fill(width());
    y0.fill(height());
    x1.fill(-1);
    y1.fill(-1);
    for (int y = 0; y < height(); ++y) {
        const uint8_t* r = row(y);
        int x = 0;
        while (x < width()) {
            uint8_t id = r[x];
            // Equal neighbours are taken as one run, so a wide flat area updates the bounds once a
            // row, not once a pixel.
            int run = x + 1;
            while (run < width() && r[run] == id) ++run;
            x0[id] = std::min(x0[id], x);
            x1[id] = std::max(x1[id], run - 1);
            y0[id] = std::min(y0[id], y);
            y1[id] = std::max(y1[id], y);
            x = run;
        }
    }
    // The maxima are inclusive, hence the + 1. Absent ids get an empty box, which makes a stamp
    // clipped to them stop early.
    for (int id = 0; id < 256; ++id)
        _boxes[size_t(id)] = x1[size_t(id)] < 0 ? Engine::RectInt{}
                                                : Engine::RectInt{x0[size_t(id)], y0[size_t(id)],
                                                                  x1[size_t(id)] - x0[size_t(id)] + 1,
                                                                  y1[size_t(id)] - y0[size_t(id)] + 1};
}

// Uses the filtered alpha if one of the four texels around the point really has it, and otherwise
// the texel under the point. Between ids 10 and 20 the filter may give 15, which belongs to
// neither. A uv that is not finite gives 0.
int RegionMap::MaskValue(const Engine::Texture& colorMap, Engine::Vector2 uv) {
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) return 0;
    const int w = colorMap.width(), h = colorMap.height();
    float u = std::clamp(uv.x, 0.0f, 1.0f), v = std::clamp(uv.y, 0.0f, 1.0f);
    int blended = int(std::nearbyint(colorMap.GetPixelBilinear(u, v).a * 255.0f));
    // Texel centres lie at half positions, so subtracting 0.5 makes the floor the lower left of
    // the four blended texels.
    float fx = u * float(w) - 0.5f, fy = v * float(h) - 0.5f;
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    auto id = [&](int x, int y) {
        return int(colorMap.GetPixel32(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)).a);
    };
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            if (id(ix + dx, iy + dy) == blended) return blended;
    // At u = 1 the column works out as w, one past the end; the clamp in id brings it back to the
    // last texel.
    return id(int(std::floor(u * float(w))), int(std::floor(v * float(h))));
}

}  // namespace Pigmo::Minigames::Coloring
