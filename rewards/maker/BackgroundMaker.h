#pragma once
// Makes the collectible animals' backgrounds from their sources under content/rewards/src: a
// landscape of a few layered shapes (a sky gradient, sun, clouds, hills, the ground, and as the
// source asks trees, a fence, a pond and flowers), drawn for any picture size in a frame whose
// height is 1 (x from 0 to width / height, y up, the grass line at `horizon`), so the puzzle's
// wide picture and the reward button's square one show the same place. Positions that vary come
// from the source's seed. A source:
//   {"name", "sky": [top, bottom], "sun", "ground", "grass", "hills": [colors], "clouds", "trees",
//    "fence", "pond", "flowers": [colors], "flowerCount", "horizon", "seed"}   (colors RRGGBB)
// Throws std::invalid_argument on a malformed source.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/image/Image.h"

namespace Pigmo::Rewards::Maker {

// The puzzle's picture (20 x 14 world units at 50 pixels a unit) and the reward button's
// (4 x 4 units at 100 pixels a unit).
inline constexpr int kBackgroundWidth = 1000, kBackgroundHeight = 700;
inline constexpr int kSmallBackgroundSize = 400;

Engine::Image MakeBackground(const nlohmann::json& source, int width, int height);

inline std::string BackgroundFile(const std::string& name) { return name + ".png"; }
inline std::string SmallBackgroundFile(const std::string& name) { return name + "_small.png"; }

}  // namespace Pigmo::Rewards::Maker
