/*
 * Holds the designer data that a coloring level is built from, as plain fields filled by each
 * class's Read. The scenario takes the template from the level to create the character, and asks
 * the audio configuration for its sounds while playing. References may stay null after reading, so
 * the code using them has to check.
 */
#pragma once
// Animated coloring's configuration assets: the level ({"type": "AnimatedColoringLevelConfig",
// "SkeletonDrawTemplate": {"ref": "Templates/AnimatedColoring/<Name>"}}), the four sounds
// ({"type": "AnimatedColoringAudioConfig", "_selectToolSound": {"ref": ...}, ...}) and the
// designer data of a character template ({"type": "AnimatedCharacterConfig", "skeleton": {"ref":
// ...}, "_skeletonDrawGroups": [...], "_finalOffset", "_finalScale", "_toolScale", "_animNames",
// "background": {"r", "g", "b", "a"}}).

#include <memory>
#include <string>
#include <vector>

#include "animated/draw/SkeletonDrawGroup.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/assets/ConfigReader.h"
#include "engine/skeleton/SkeletonData.h"
#include "shell/controllers/audio/AudioControllerBase.h"
#include "shell/minigames/configs/LevelConfig.h"

namespace Pigmo::Minigames::AnimatedColoring {

class AnimatedColoringLevelConfig : public Configs::Levels::LevelConfig {
public:
    // Must be set: the scenario refuses to start without it. The template's name also becomes the
    // file name of the saved picture, so renaming a template separates it from pictures saved
    // earlier.
    std::shared_ptr<Engine::TemplateAsset> SkeletonDrawTemplate;
    void Read(Engine::FieldReader& r) {
        // The base class reads its own fields from the same reader; without this call they would
        // not be filled.
        LevelConfig::Read(r);
        r("SkeletonDrawTemplate", SkeletonDrawTemplate);
    }
};

class AnimatedColoringAudioConfig : public Engine::Asset {
public:
    std::shared_ptr<Tavo::Audio::AudioConfig> _selectToolSound, _selectColorSound, _finishSound, _fireworkSound;
    // The getters pass on null for a sound that was not configured; the scenario tests the finish
    // and firework sounds before playing them.
    Controllers::Audio::AudioConfigPtr SelectToolSound() const { return _selectToolSound; }
    Controllers::Audio::AudioConfigPtr SelectColorSound() const { return _selectColorSound; }
    Controllers::Audio::AudioConfigPtr FinishSound() const { return _finishSound; }
    Controllers::Audio::AudioConfigPtr FireworkSound() const { return _fireworkSound; }
    void Read(Engine::FieldReader& r) {
        r("_selectToolSound", _selectToolSound)("_selectColorSound", _selectColorSound)(
            "_finishSound", _finishSound)("_fireworkSound", _fireworkSound);
    }
};

class AnimatedCharacterConfig : public Engine::Asset {
public:
    std::shared_ptr<Engine::SkeletonDataAsset> skeleton;
    // Held by value and in the order listed, so inserting or moving a group shifts the index of
    // those after it.
    std::vector<SkeletonDrawGroup> _skeletonDrawGroups;
    Engine::Vector2 _finalOffset{0, 0};
    float _finalScale = 1.5f;
    float _toolScale = 1;
    std::vector<std::string> _animNames;
    Engine::Color background{1, 1, 1, 1};
    void Read(Engine::FieldReader& r) {
        r("skeleton", skeleton)("_skeletonDrawGroups", _skeletonDrawGroups)("_finalOffset", _finalOffset)(
            "_finalScale", _finalScale)("_toolScale", _toolScale)("_animNames", _animNames)("background",
                                                                                           background);
    }
};

void RegisterAnimatedColoringAssetTypes();

}  // namespace Pigmo::Minigames::AnimatedColoring
