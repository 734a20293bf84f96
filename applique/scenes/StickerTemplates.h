#pragma once
// The applique stickers: drawn shapes (star, heart, sun, flower) and animals that move (skeletons
// with "idle" and "idle_0"). Each has a placed-sticker template "Templates/Applique/Stickers/<name>"
// (a DecorDragController with its sorting group, collider, a "Scale" child carrying the picture
// and a sparkle switched on when it is placed) and a palette copy built into a sticker palette.

#include <string>
#include <vector>

#include "applique/palettes/PaletteControllers.h"
#include "engine/render/Sprite.h"

namespace Pigmo::Minigames::AppliqueColoring {

struct StickerPaletteSet {
    std::vector<std::string> stickers;
};

// The sticker palettes of the scene, tab 1 first.
const std::vector<StickerPaletteSet>& StickerPaletteSets();
PaletteController* BuildStickerPalette(const StickerPaletteSet& set, Engine::Transform* parent);
// The picture on sticker tab `palette` + 1.
Engine::SpritePtr StickerIcon(int palette);
// A drawn picture 1.5 units wide (Star, Heart, Sun, Flower, Circle, Square, Triangle, Candy, Ring),
// filled or as its outline; none for another name.
Engine::SpritePtr ShapeSprite(const std::string& name, Engine::Color32 color, int size = 128, bool outline = false);
void RegisterStickerTemplates();

}  // namespace Pigmo::Minigames::AppliqueColoring
