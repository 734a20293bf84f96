#pragma once
// The stamp tools of animated coloring and their palettes (configuration assets). A tool says
// which sprite is stamped, how large, how densely and in which color or pattern of its palette.
// The asset is shared and mutable: the chosen entry (`_colorIndex`) and `_erase`, which the
// painter changes while playing, stay on it while it stays loaded. Designer fields are the public
// `_` members with their defaults.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "services/audio/AudioConfig.h"

namespace Pigmo::Minigames::AnimatedColoring {

struct PalleteColor {
    Engine::Color Color = Engine::Color::white();
    Engine::TexturePtr Texture;  // pattern or glitter picture; may be none
    void Read(Engine::FieldReader& r);
};

class PaletteConfig : public Engine::Asset {
public:
    std::vector<PalleteColor> Colors;
    void Read(Engine::FieldReader& r);
};

class PaintToolConfig : public Engine::Asset {
public:
    std::string _title = "Tool";
    Engine::Vector2 _size{0, 0};
    Engine::Vector2 _scale{1, 1};
    bool _tile = false;
    bool _move = false;
    bool _once = false;
    bool _randomRotate = false;
    bool _erase = false;
    int32_t _repeatCount = 1;
    float _minDist = 0.1f;
    float _repeatDist = 0.1f;
    float _alpha = 1;
    Engine::SpritePtr _brushSprite;
    Engine::TexturePtr _paperTexture;
    Engine::Vector2 _patternScale{1, 1};
    std::shared_ptr<Tavo::Audio::AudioConfig> _sound;
    int32_t _defaultColorIndex = 0;
    int32_t _colorIndex = -1;
    std::shared_ptr<PaletteConfig> _palette;

    // Reading resolves "none chosen" (-1) to the default and keeps it; writing takes only an
    // index of the palette.
    int ColorIndex();
    void SetColorIndex(int index);
    // White, and no pattern, without a palette or a usable entry.
    Engine::Color Color();
    Engine::TexturePtr Pattern();
    std::vector<Engine::Color> ColorCollection() const;
    std::vector<Engine::TexturePtr> PatternCollection() const;
    int EntryCount() const { return _palette ? int(_palette->Colors.size()) : 0; }

    void Read(Engine::FieldReader& r);

private:
    const PalleteColor* Entry();
};

using PaintToolConfigPtr = std::shared_ptr<PaintToolConfig>;

// Registers "AnimatedPaletteConfig" and "AnimatedPaintToolConfig".
void RegisterPaintToolAssetTypes();

}  // namespace Pigmo::Minigames::AnimatedColoring
