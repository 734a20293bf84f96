#pragma once
// Region labelling of fill maps: 4-connected sets of non-zero pixels, numbered 255, 254, ... in
// the order of each set's first pixel in storage order (bottom row first, left to right), the id
// wrapping as a byte. Ink pixels (label 0) then take the label of the nearest labelled pixel
// along their row or column within 15 pixels, trying left, right, below, above at each distance.
//
// Two labellings give identical output: the queue flood fill, kept as the reference, and a run
// based union-find that does the work per row span instead of per pixel. The expansion has three
// forms with identical output: the plain per-pixel search (the reference), the one levels use,
// which takes the row neighbours from the ink run's ends and the column neighbours from tables
// kept row by row (nearest labelled pixel below, a bit mask of the rows above), so its cost per
// pixel stays flat with the map's size and ink width, and a sweep form.
// All buffers are width * height bytes; callers check the sizes.

#include <cstdint>

namespace Pigmo::Minigames::Coloring {

inline constexpr int FillExpandDistance = 15;

// r: non-zero for paper and edge pixels. g: receives the region ids. Returns the region count.
int LabelRegionsQueueFill(const uint8_t* r, int width, int height, uint8_t* g);
int LabelRegionsRuns(const uint8_t* r, int width, int height, uint8_t* g);

// g: region ids (0 = ink). alpha: receives g, or for ink the nearest id as described above.
void ExpandRegions(const uint8_t* g, int width, int height, uint8_t* alpha);
void ExpandRegionsReference(const uint8_t* g, int width, int height, uint8_t* alpha);
void ExpandRegionsSweeps(const uint8_t* g, int width, int height, uint8_t* alpha);

}  // namespace Pigmo::Minigames::Coloring
