#pragma once
// Builds the strip of a stroke between two progress values: five sample rows (edge, border,
// centre, border, edge) along the spline, one cross-section of five vertices per sample plus a
// round cap before the start and after the end, textured like a nine-sliced sprite: the sprite's
// left and right borders become the caps, its top and bottom borders the strip's edges, its
// middle stretches along the stroke. n samples give 5(n + 2) vertices and 8(n + 1) triangles;
// a zero-length range still has n = 2. Fewer than two points give an empty mesh. All lists are
// reused: a steady rebuild allocates nothing.

#include <vector>

#include "core/values/Ranges.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "splines/core/TavoSplineGeometry.h"
#include "splines/tracing/SplineMeshCache.h"

namespace Tavo::Game::LearnWrite {

// One segment's share of a strip's range: all of it, or [startU, finishU].
struct StripSpan {
    int index = 0;
    bool whole = false;
    float startU = 0, finishU = 0;
};

class SplineSlicedMeshBuilder {
public:
    // False when the geometry has neighbours at the same place (their strip narrows there).
    bool Build(const Splines::Core::TavoSplineGeometry& geometry, SplineMeshCache& result,
               const Engine::Sprite& sprite, Tavo::Core::RangeFloat curveRange, Engine::Color color,
               float width, float spriteScale);

private:
    std::vector<StripSpan> _spans;
    float _textureYCoords[5] = {};
};

// The sprite's rectangle in texture coordinates.
Engine::Rect GetUVRect(const Engine::Sprite& sprite);

}  // namespace Tavo::Game::LearnWrite
