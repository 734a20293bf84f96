#pragma once
// The painter's shader kinds, registered with the engine's kernel registry by name:
//   "Paint/Mask"    sets the region clip for the stamps drawn after it in the same render and draws
//                   nothing: "_RegionMap" (a RegionMap) and "_ClipPos" (the id / 255).
//   "Paint/Stamp"   the brush ("_MainTex", tinted) times "_PatternTex" (repeat, in canvas uv times
//                   its texture scale) times "_PaperTex" (one texel a canvas pixel), painted over.
//   "Paint/Erase"   the brush's alpha moves the canvas back to blank.
//   "Paint/Clear"   writes the blank canvas (255, 255, 255, 0).
//   "Paint/Load"    replaces pixels with "_MainTex" resampled over the quad.
//   "Paint/Outline" an alpha-only image tinted and drawn over; "Paint/Canvas" shows a canvas.
// Only Stamp and Erase honour the clip. The pixel work is in SpanKernels.

namespace Pigmo::Minigames::Coloring {

// Idempotent; RegisterColoringAssetTypes calls it too.
void RegisterPaintShaders();

}  // namespace Pigmo::Minigames::Coloring
