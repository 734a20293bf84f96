#pragma once
// The painter's pixel kernels: one horizontal run of canvas pixels at a time, already clipped to
// the canvas and to the region's box by the caller. They include nothing from the scene (only the
// engine's SIMD row blend), never
// allocate and never check bounds per pixel; every sampled image is described by a view and
// walked in 16.16 fixed-point texel coordinates (texel i spans [i, i + 1)).
// Blends: paint is rgb = lerp(dst, src, a), a = sa + da * (1 - sa); erase moves every channel
// toward the blank canvas (255, 255, 255, 0) by the stamp's alpha.

#include <cstdint>

namespace Pigmo::Minigames::Coloring::SpanKernels {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

inline constexpr Rgba Blank{255, 255, 255, 0};

// A sampled image: 1 byte (alpha only, reads as white) or 4 bytes a pixel, rows bottom-up.
struct ImageView {
    const uint8_t* data = nullptr;
    int width = 0, height = 0;
    bool alphaOnly = false;
    bool bilinear = false;
    bool repeat = false;
};

struct Walk {
    int64_t x = 0, y = 0, dx = 0, dy = 0;
};

// The columns of one brush row whose alpha may be non-zero: [first, last], none when first > last.
struct RowExtent {
    int first = 0, last = -1;
};

// One stamp run. `ids` is the region map's row at the run's first pixel (null: no clip); only
// pixels whose id equals `clip` are touched.
struct StampRun {
    uint8_t* dst = nullptr;
    int count = 0;
    const uint8_t* ids = nullptr;
    uint8_t clip = 0;
    Rgba tint{255, 255, 255, 255};
    // The brush picture under the run; `solidBrush` skips it (a fully opaque white brush).
    ImageView brush;
    Walk brushWalk;
    bool solidBrush = false;
    // The brush's row extents (one a row, from BrushExtents), or null: pixels whose brush
    // samples can only be zero are then skipped without sampling.
    const RowExtent* brushRows = nullptr;
    // Optional pattern and paper, each multiplied into the source.
    const ImageView* pattern = nullptr;
    Walk patternWalk;
    const ImageView* paper = nullptr;
    Walk paperWalk;
};

// Split into the runs of pixels inside the clip and inside the brush's extents; each run's
// source is sampled in one pass and blended with the row blender.
void Stamp(const StampRun& run);
void Erase(const StampRun& run);
// The same bytes one pixel at a time: the reference the run forms are held to.
void StampEachPixel(const StampRun& run);
void EraseEachPixel(const StampRun& run);

// Fills `rows` (image.height of them) with each row's non-zero alpha extent.
void BrushExtents(const ImageView& image, RowExtent* rows);

// Blends `count` RGBA source pixels times `tint` over the destination.
void BlendRow(uint8_t* dst, const uint8_t* src, int count, Rgba tint);
// Writes `count` pixels of one color (the clear).
void FillRow(uint8_t* dst, int count, Rgba color);
// Replaces `count` pixels with the image sampled along the walk (the load).
void LoadRow(uint8_t* dst, int count, const ImageView& image, Walk walk);

// The sample of an image at a fixed-point texel position (exposed for the tests).
Rgba Sample(const ImageView& image, int64_t x, int64_t y);

}  // namespace Pigmo::Minigames::Coloring::SpanKernels
