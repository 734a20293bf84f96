#pragma once
// The characters a child traces (letters, numbers, shapes), read from content/applique/characters:
//   {"name": "A", "scale": 1.6, "strokes": [[[x, y, next x, y, prev x, y], ...], ...]}
// strokes in tracing order, each a list of spline points in character units with Bezier handles
// relative to their point (a zero handle makes a straight side). Each character gives
// - its write template "Templates/Applique/Write/<name>": a CharacterWriteController with one
//   stroke per entry (faint track, guide dots, the strip that grows behind the handle, the handle)
//   and the whole character drawn faintly underneath;
// - its tutorial path template "Templates/Applique/Path/<name>": points along the strokes;
// - its line art (for the fill map): every stroke as a fat closed outline, so each stroke is a
//   region of its own, with four round spots in the corners, in the painter's 8 x 8 picture.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "splines/core/TavoSplinePoint.h"

namespace Pigmo::Minigames::AppliqueColoring {

inline constexpr float kPictureSize = 8.0f;  // world units, the painter's square

struct CharacterSource {
    std::string name;
    std::vector<std::vector<Tavo::Splines::Core::TavoSplinePoint>> strokes;  // world units
};

// Throws std::invalid_argument naming what is wrong.
CharacterSource ReadCharacter(const nlohmann::json& source);
std::filesystem::path CharacterFolder();
std::vector<std::string> CharacterNames();
// The line-art source (see coloring/maker/LineArt.h) of a character's fill map.
nlohmann::json CharacterLineArt(const CharacterSource& character);
// Points every 1/segments of each stroke, in character space.
std::vector<Engine::Vector3> CharacterPath(const CharacterSource& character, int perStroke);

Engine::GameObject* BuildWriteTemplate(const CharacterSource& character, Engine::Transform* parent);
void RegisterCharacterTemplates();

}  // namespace Pigmo::Minigames::AppliqueColoring
