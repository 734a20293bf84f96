#pragma once
// The reward window's drawn pictures: white shapes with soft edges, for tinting (a star, an
// arrow, a heart, the outline of a rounded cell), and the rounded cells the part masks are cut
// with. Each is drawn once at the pixel size it is shown at.

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Pigmo::Minigames::Rewards::Art {

Engine::TexturePtr Star(int size, float innerRatio = 0.48f);
// A right-pointing triangle with rounded corners.
Engine::TexturePtr Arrow(int size);
Engine::TexturePtr Heart(int size);
// The border of a rounded rectangle, `thickness` pixels wide.
Engine::TexturePtr RoundedRing(int width, int height, int radius, float thickness);
// A cell of `cellUnits` world units at 100 pixels per unit, inset by `gapPixels` on each side.
Engine::SpritePtr CellSprite(float widthUnits, float heightUnits, int gapPixels, int radius, bool outline);

}  // namespace Pigmo::Minigames::Rewards::Art
