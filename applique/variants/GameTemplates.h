#pragma once
// The closing games' templates: "Templates/Applique/Numbers/<n>" (n = 1 to 5: n circles in a row
// below a big number, two candy pictures, the numbers 1 to n drawn from their characters) and
// "Templates/Applique/Shapes/<shape>" (four outlines of the shape that turn into coloured shapes).
// Positions are relative to the template's root, which the scenario places right of the picture.

#include <string>

#include "engine/render/Sprite.h"

namespace Pigmo::Minigames::AppliqueColoring {

struct CharacterSource;

// A character's strokes drawn as thick lines on a transparent square that holds `worldSize`
// character units and shows `displaySize` units wide.
Engine::SpritePtr CharacterSprite(const CharacterSource& character, Engine::Color32 color, int size, float worldSize,
                                  float displaySize);
void RegisterGameTemplates();

}  // namespace Pigmo::Minigames::AppliqueColoring
