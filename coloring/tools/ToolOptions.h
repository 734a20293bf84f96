#pragma once
// How one paint tool is described: its kind, its stamp pictures, the flags that shape a stroke
// and the color and pattern it currently offers. The paint controller keeps one per tool button;
// tools keep their own color and pattern choice while the game runs. The color and pattern
// collections are configuration assets: {"type": "ColorCollection", "_colors": [{"r", "g", "b",
// "a"}, ...]} and {"type": "TextureCollection", "_textures": [{"ref": "coloring/patterns/Dots.png"},
// ...]} (a reference that fails to load leaves a null entry, which reads as no pattern). A tool
// reads from JSON by its field names; a stamp picture is {"texture": {"ref": "x.png"},
// "pixelsPerUnit": 100}.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/ConfigReader.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "services/audio/AudioConfig.h"

namespace Pigmo::Minigames::Coloring {

enum class PaintTool : int32_t {
    Pencil = 0,
    Brush = 1,
    Fill = 2,
    Pattern = 3,
    Stamp = 4,
    Spray = 5,
    Eraser = 6
};

class ColorCollection : public Engine::Asset {
public:
    std::vector<Engine::Color> _colors;
    const std::vector<Engine::Color>& Colors() const { return _colors; }
    void Read(Engine::FieldReader& r);
};

class TextureCollection : public Engine::Asset {
public:
    std::vector<Engine::TexturePtr> _textures;
    const std::vector<Engine::TexturePtr>& Textures() const { return _textures; }
    void Read(Engine::FieldReader& r);
};

struct ToolOptions {
    std::string name;
    PaintTool _type = PaintTool::Pencil;
    Engine::Vector2 _size{0, 0};
    Engine::Vector2 _scale{1, 1};
    bool _tile = false;
    bool _move = false;
    bool _once = false;
    bool _erase = false;
    bool _randomRotate = false;
    bool _usePaper = false;
    bool _animated = false;
    int32_t _repeatCount = 1;
    float _minDist = 0.05f;
    float _repeatDist = 0.05f;
    float _alpha = 1;
    float _animationDuration = 0.1f;
    Engine::SpritePtr _brushSprite;
    Engine::SpritePtr _stampSprite;
    Engine::TexturePtr _paperTexture;
    Engine::Color _defaultColor{1, 1, 1, 1};
    int32_t _colorIndex = 0;
    int32_t _patternIndex = 0;
    int32_t _stampIndex = 0;
    std::shared_ptr<ColorCollection> colorCollection;
    std::shared_ptr<TextureCollection> patternCollection;
    std::shared_ptr<Tavo::Audio::AudioConfig> _soundAudioConfig;
    Engine::Vector2 _patternScale{1, 1};
    Engine::Vector2 _compensationScale{1, 1};
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    bool _colorParticles = false;

    void Read(Engine::FieldReader& r);

    // An index outside the collection reads as no choice (default color, no pattern) rather than
    // past the end of the list.
    Engine::Color Color() const {
        if (!colorCollection || _colorIndex < 0 || size_t(_colorIndex) >= colorCollection->Colors().size())
            return _defaultColor;
        return colorCollection->Colors()[size_t(_colorIndex)];
    }
    Engine::TexturePtr Pattern() const {
        if (!patternCollection || _patternIndex < 0 ||
            size_t(_patternIndex) >= patternCollection->Textures().size())
            return nullptr;
        return patternCollection->Textures()[size_t(_patternIndex)];
    }
};

}  // namespace Pigmo::Minigames::Coloring
