#pragma once
// An editing aid: packs each sprite's height inside its material's band ("_HeightMin" to
// "_HeightMax") into the blue channel of the sprite's color, unclamped. Apply runs after late
// update only while editing; the game runs it on demand. Sprites whose material lacks either
// property are left alone. Designer fields: _heightMin, _heightMax, _applyOnUpdate.

#include <string>

#include "engine/scene/Component.h"

namespace Tavo::Fx::Sprites {

class GrassSpritesPackH : public Engine::Component {
public:
    std::string _heightMin = "_HeightMin";
    std::string _heightMax = "_HeightMax";
    bool _applyOnUpdate = true;

    void Apply();
};

}  // namespace Tavo::Fx::Sprites
