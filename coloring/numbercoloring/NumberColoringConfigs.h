#pragma once
// Coloring by numbers' configuration assets.
// - The marker template of a picture: {"type": "NumbersTemplate", "_colorCollection": {"ref":
//   palette}, "_markers": [{"name": "Number1", "x": 1.2, "y": -0.4, "size": 0.6, "colorIndex": 2},
//   ...]}, positions in paint-area units from the picture's centre, `size` the label's height in
//   the same units. Made by tools/numbermarkers from the picture's fill map.
// - The level: {"type": "NumberColoringLevelConfig", "_textureRLEAsset": {"ref": ...},
//   "_numbersTemplate": {"ref": template}}.
// - The sounds: {"type": "NumberColoringAudioConfig", "_selectColorSound": {"ref": ...}, ...}.

#include <memory>
#include <string>
#include <vector>

#include "coloring/painter/ColoringLevelConfig.h"
#include "coloring/tools/ToolOptions.h"
#include "engine/assets/ConfigReader.h"
#include "engine/scene/Scene.h"
#include "shell/controllers/audio/AudioControllerBase.h"

namespace Pigmo::Minigames::NumberColoring {

struct NumberMarker {
    std::string name;
    float x = 0, y = 0;
    float size = 0.6f;
    int32_t colorIndex = 0;
    void Read(Engine::FieldReader& r) {
        r("name", name)("x", x)("y", y)("size", size)("colorIndex", colorIndex);
    }
};

class NumbersTemplateAsset : public Engine::Asset {
public:
    std::shared_ptr<Coloring::ColorCollection> _colorCollection;
    std::vector<NumberMarker> _markers;
    void Read(Engine::FieldReader& r) { r("_colorCollection", _colorCollection)("_markers", _markers); }
};

// The scene-object template of a marker set: a root carrying a NumbersController with the
// palette and one child per marker carrying a NumberController, its sprite and its label.
Engine::Template MakeNumbersTemplate(std::shared_ptr<const NumbersTemplateAsset> asset);

class NumberColoringLevelConfig : public Coloring::ColoringLevelConfig {
public:
    std::shared_ptr<NumbersTemplateAsset> _numbersTemplateAsset;

    // Empty when the level has no marker set.
    Engine::Template NumbersTemplate() const;
    void Read(Engine::FieldReader& r);
};

class NumberColoringAudioConfig : public Engine::Asset {
public:
    std::shared_ptr<Tavo::Audio::AudioConfig> _selectColorSound, _finishSound, _fireworkSound, _trashCanSound,
        _trashCanConfirmSound;

    Controllers::Audio::AudioConfigPtr SelectColorSound() const { return _selectColorSound; }
    Controllers::Audio::AudioConfigPtr FinishSound() const { return _finishSound; }
    Controllers::Audio::AudioConfigPtr FireworkSound() const { return _fireworkSound; }
    Controllers::Audio::AudioConfigPtr TrashCanSound() const { return _trashCanSound; }
    Controllers::Audio::AudioConfigPtr TrashCanConfirmSound() const { return _trashCanConfirmSound; }
    void Read(Engine::FieldReader& r);
};

void RegisterNumberColoringAssetTypes();

}  // namespace Pigmo::Minigames::NumberColoring
