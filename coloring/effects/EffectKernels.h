#pragma once
// The shader kernels the sprite effects feed, on the CPU raster:
//   "Sprites/Palette"  the main texture holds one area index per pixel (alpha-only); each pixel
//                      shows texel `index` of "_Palette" (bytes alpha, red, green, blue) times
//                      the tint, blended over.
//   "Sprites/UVScroll" the main texture sampled with "_UVOffset" (x, y) added to uv, wrapping, so
//                      a sprite scrolls inside its own rectangle; times the tint, blended over.
// Register once before the first render (RegisterEffectKernels is idempotent).

namespace Tavo::Fx::Sprites {

inline constexpr const char* kPaletteShader = "Sprites/Palette";
inline constexpr const char* kUVScrollShader = "Sprites/UVScroll";

void RegisterEffectKernels();

}  // namespace Tavo::Fx::Sprites
