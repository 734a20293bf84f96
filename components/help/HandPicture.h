#pragma once
// The hint hand's picture, drawn from a vector source (content/components/hand.json): capsules
// {"capsule": [x0, y0, x1, y1, r]}, ellipses {"ellipse": [cx, cy, rx, ry]} and rounded rectangles
// {"roundrect": [x0, y0, x1, y1, r]} in a 100 x 100 design space with y down, painted in order,
// each in the outline colour with its fill inset by the outline width, one pixel of
// anti-aliasing. "pivot" is the fingertip, the point the hand shows.

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Pigmo::Minigames::Components {

// Throws std::invalid_argument naming what is malformed.
Engine::TexturePtr DrawHandPicture(const nlohmann::json& source, int size);
// The sprite of the picture with its pivot at the fingertip.
Engine::SpritePtr HandSprite(const nlohmann::json& source, int size, float pixelsPerUnit);

}  // namespace Pigmo::Minigames::Components
