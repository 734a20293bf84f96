#pragma once

#include <memory>

#include "shell/sections/SectionLevels.h"
// The six section menu scenes, in the main menu's order, with their names' translation terms.

namespace Pigmo::Sections {

struct SectionEntry {
    const char* scene;
    const char* term;
    const char* icon;  // the main menu's picture of what the section is (content/ui/icons)
};

inline constexpr SectionEntry kSections[] = {
    {"Scenes/Sections/StaticColoring", "Menu/Sections/FreeColoring", "FreeColoring"},
    {"Scenes/Sections/NumberColoring", "Menu/Sections/NumberColoring", "NumberColoring"},
    {"Scenes/Sections/MusicColoring", "Menu/Sections/MusicColoring", "MusicColoring"},
    {"Scenes/Sections/AppliqueColoringNumber", "Menu/Sections/AppliqueNumbers", "AppliqueNumbers"},
    {"Scenes/Sections/AppliqueColoringShape", "Menu/Sections/AppliqueShapes", "AppliqueShapes"},
    {"Scenes/Sections/AnimatedColoring", "Menu/Sections/AnimatedColoring", "AnimatedColoring"},
};

// The sections' tutorials, in the same order.
inline constexpr const char* kSectionTutorialIds[] = {
    "tutorial.section.static",         "tutorial.section.number",        "tutorial.section.music",
    "tutorial.section.appliqueNumber", "tutorial.section.appliqueShape", "tutorial.section.animated",
};

inline constexpr const char* kLevelButtonTemplate = "Templates/LevelButton";
inline constexpr const char* kAnimatedLevelButtonTemplate = "Templates/AnimatedLevelButton";

// The level button template and the scenes of the sections that can be played.
void RegisterSectionScenes();
// Builds the free-coloring section over a level list (its scene's builder, and benchmarks).
void BuildStaticColoringSection(std::shared_ptr<StaticColoring::StaticColoringCollection> collection);
// The other sections over their level lists; each scene is registered with its minigame.
void BuildNumberColoringSection(std::shared_ptr<NumberColoring::NumberColoringCollection> collection);
void BuildMusicColoringSection(std::shared_ptr<MusicColoring::MusicColoringCollection> collection);
void BuildAppliqueColoringNumberSection(
    std::shared_ptr<AppliqueColoring::AppliqueColoringNumberCollection> collection);
void BuildAppliqueColoringShapeSection(
    std::shared_ptr<AppliqueColoring::AppliqueColoringNumberCollection> collection);
void BuildAnimatedColoringSection(std::shared_ptr<AnimatedColoring::AnimatedColoringCollection> collection);

}  // namespace Pigmo::Sections
