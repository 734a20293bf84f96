#pragma once
// Pictures for the components test scene, drawn in code: soft shapes with a darker rim, made
// from a signed distance (negative inside, in texels) so their edges are smooth.

#include <functional>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace Pigmo::Minigames::Components::DemoPictures {

using Distance = std::function<float(float x, float y)>;

// A w x h sprite of `shape` in `fill`, with a rim `rim` texels wide in a darker shade;
// `pixelsPerUnit` texels a world unit.
Engine::SpritePtr Shape(int w, int h, const Distance& shape, Engine::Color32 fill, float pixelsPerUnit,
                        float rim = 4);

// Distances for shapes centred in a w x h picture.
Distance Disc(int w, int h);
Distance RoundRect(int w, int h, float radius);
Distance Star(int w, int h, int points, float innerRatio);
Distance Ring(int w, int h, float thickness);

}  // namespace Pigmo::Minigames::Components::DemoPictures
