/*
 * Gives the config registry a name for each coloring asset type, some directly and others through
 * the registration functions of the paint shaders, static coloring and number coloring. The names
 * are plain strings, independent of the C++ identifiers, so renaming a class does not change the
 * name it is registered under.
 */
#include "coloring/fillmap/ColoringAssetTypes.h"

#include "coloring/fillmap/TextureRLEAsset.h"
#include "coloring/numbercoloring/NumberColoringConfigs.h"
#include "coloring/painter/ColoringLevelConfig.h"
#include "coloring/painter/PaintShaders.h"
#include "coloring/sdf/TavoSdfCreationConfig.h"
#include "coloring/staticcoloring/StaticColoringConfigs.h"
#include "coloring/tools/PaintToolSet.h"
#include "coloring/tools/ToolOptions.h"
#include "engine/assets/ConfigReader.h"

namespace Pigmo::Minigames::Coloring {

void RegisterColoringAssetTypes() {
    Engine::ConfigRegistry::Register<TextureRLEAsset>("TextureRLEAsset");
    Engine::ConfigRegistry::Register<ColorCollection>("ColorCollection");
    Engine::ConfigRegistry::Register<TextureCollection>("TextureCollection");
    Engine::ConfigRegistry::Register<PaintToolSet>("PaintToolSet");
    Engine::ConfigRegistry::Register<ColoringLevelConfig>("ColoringLevelConfig");
    // These calls let one call to this function cover the other modules' types too.
    RegisterPaintShaders();
    StaticColoring::RegisterStaticColoringAssetTypes();
    NumberColoring::RegisterNumberColoringAssetTypes();
    Engine::ConfigRegistry::Register<Tavo::Fx::Sprites::SdfPipeline::TavoSdfCreationConfig>(
        "TavoSdfCreationConfig");
}

}  // namespace Pigmo::Minigames::Coloring
