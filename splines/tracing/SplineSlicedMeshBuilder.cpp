#include "splines/tracing/SplineSlicedMeshBuilder.h"

#include <algorithm>

#include "splines/core/SplineMath.h"

namespace Tavo::Game::LearnWrite {

using Engine::Vector2;
using Engine::Vector3;

Engine::Rect GetUVRect(const Engine::Sprite& sprite) { return sprite.uvRect(); }

bool SplineSlicedMeshBuilder::Build(const Splines::Core::TavoSplineGeometry& geometry, SplineMeshCache& result,
                                    const Engine::Sprite& sprite, Tavo::Core::RangeFloat curveRange,
                                    Engine::Color color, float width, float spriteScale) {
    if (geometry.count() < 2) {
        result.Clear();
        return true;
    }
    bool sound = true;
    for (int i = 0; i + 1 < geometry.count(); ++i)
        if (Splines::Core::SamePoint(geometry.points[size_t(i)].position, geometry.points[size_t(i) + 1].position))
            sound = false;

    const Engine::Rect rect = sprite.rect();
    const float rw = rect.width, rh = rect.height, ppu = sprite.pixelsPerUnit();
    const Engine::Vector4 border = sprite.border();
    const float bl = border.x, bb = border.y, br = border.z, bt = border.w;
    const Engine::Rect uv = GetUVRect(sprite);
    const float xMin = uv.xMin(), xMax = uv.xMax(), yMin = uv.yMin(), yMax = uv.yMax(), uh = uv.height, uw = uv.width;

    const float h = width / 2;
    const float tb = std::min(bt * spriteScale / ppu, h);
    const float bbw = std::min(bb * spriteScale / ppu, h);
    const float sh = rh * spriteScale / ppu;
    _textureYCoords[0] = yMax;
    _textureYCoords[1] = sh > 0 ? yMax - tb * uh / sh : yMax;
    _textureYCoords[2] = (yMin + yMax) / 2;
    _textureYCoords[3] = sh > 0 ? yMin + bbw * uh / sh : yMin;
    _textureYCoords[4] = yMin;

    const Vector3 up{0, 0, -1};
    const int detail = geometry.detail;
    geometry.GetDrawOffsetVertices(_leftVertices, up, curveRange, h, detail);
    geometry.GetDrawOffsetVertices(_leftBorderVertices, up, curveRange, h - tb, detail);
    geometry.GetDrawVertices(_midVertices, curveRange, detail);
    geometry.GetDrawOffsetVertices(_rightBorderVertices, up, curveRange, -(h - bbw), detail);
    geometry.GetDrawOffsetVertices(_rightVertices, up, curveRange, -h, detail);
    const std::vector<Vector3>* rows[5] = {&_leftVertices, &_leftBorderVertices, &_midVertices, &_rightBorderVertices,
                                           &_rightVertices};
    size_t n = _midVertices.size();
    for (auto* r : rows) n = std::min(n, r->size());

    const float cs = bl * spriteScale / ppu, ce = br * spriteScale / ppu;
    const Vector3 ts = geometry.GetPointInfo(curveRange.min).tangent.Normalized();
    const Vector3 te = geometry.GetPointInfo(curveRange.max).tangent.Normalized();
    const float spriteWidth = rw * spriteScale / ppu;
    const float x0 = spriteWidth > 0 ? xMin + cs * uw / spriteWidth : xMin;
    const float x1 = spriteWidth > 0 ? xMax - ce * uw / spriteWidth : xMax;

    result.Clear();
    if (n == 0) return sound;
    auto section = [&](size_t k, Vector3 shift, float u) {
        for (int r = 0; r < 5; ++r) result.AddVertex({(*rows[r])[k] + shift, {u, _textureYCoords[r]}, color});
    };
    section(0, ts * -cs, xMin);
    for (size_t k = 0; k < n; ++k) {
        float t = n > 1 ? std::clamp(float(k) / float(n - 1), 0.0f, 1.0f) : 0.0f;
        section(k, {}, x0 + (x1 - x0) * t);
    }
    section(n - 1, te * ce, xMax);
    result.BuildGridIndices(5, int(n) + 2);
    return sound;
}

}  // namespace Tavo::Game::LearnWrite
