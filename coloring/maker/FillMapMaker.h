#pragma once
// Turns line art (dark lines on light paper, any channel count; transparency counts as paper)
// into fill-map values of 2 bits: 0 ink, 3 paper, 1 and 2 the anti-aliased edge, rows flipped
// to the fill map's bottom-up order; then into an RLE64 fill-map asset.

#include <string>
#include <vector>

#include "coloring/fillmap/TextureRLEAsset.h"
#include "engine/image/Image.h"

namespace Pigmo::Minigames::Coloring {

std::vector<uint8_t> LineArtToFillValues(const Engine::Image& lineArt);
TextureRLEAsset MakeFillMap(const Engine::Image& lineArt, std::string name);

}  // namespace Pigmo::Minigames::Coloring
