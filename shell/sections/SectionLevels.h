#pragma once
// The sections' level lists (configuration assets). Every picture section's level is its block
// and its fill map (the same map the block's level colors: the saved picture is named after it);
// an animated level is its block, its saved picture's name and its character's template.

#include <string>
#include <vector>

#include "engine/assets/ConfigReader.h"

namespace Pigmo::Sections::Detail {
struct PictureLevelBlock {
    Engine::AssetRef MinigamesBlockConfig;
    Engine::AssetRef TextureRLEAsset;
    void Read(Engine::FieldReader& r) {
        r("MinigamesBlockConfig", MinigamesBlockConfig)("TextureRLEAsset", TextureRLEAsset);
    }
};
struct PictureLevelBlockRow {
    std::vector<PictureLevelBlock> Levels;
    void Read(Engine::FieldReader& r) { r("Levels", Levels); }
};
class RowsCollection : public Engine::Asset {
public:
    std::vector<PictureLevelBlockRow> _levelRows;
    const std::vector<PictureLevelBlockRow>& LevelRows() const { return _levelRows; }
    void Read(Engine::FieldReader& r) { r("_levelRows", _levelRows); }
};
class ListCollection : public Engine::Asset {
public:
    std::vector<PictureLevelBlock> _levels;
    const std::vector<PictureLevelBlock>& Levels() const { return _levels; }
    void Read(Engine::FieldReader& r) { r("_levels", _levels); }
};
}  // namespace Pigmo::Sections::Detail

namespace Pigmo::Sections::StaticColoring {
using LevelBlock = Detail::PictureLevelBlock;
using LevelBlockRow = Detail::PictureLevelBlockRow;
class StaticColoringCollection : public Detail::RowsCollection {};
}  // namespace Pigmo::Sections::StaticColoring

namespace Pigmo::Sections::NumberColoring {
using LevelBlock = Detail::PictureLevelBlock;
class NumberColoringCollection : public Detail::ListCollection {};
}  // namespace Pigmo::Sections::NumberColoring

namespace Pigmo::Sections::MusicColoring {
using LevelBlock = Detail::PictureLevelBlock;
class MusicColoringCollection : public Detail::ListCollection {};
}  // namespace Pigmo::Sections::MusicColoring

namespace Pigmo::Sections::AppliqueColoring {
using LevelBlock = Detail::PictureLevelBlock;
using LevelBlockRow = Detail::PictureLevelBlockRow;
class AppliqueColoringNumberCollection : public Detail::RowsCollection {};
}  // namespace Pigmo::Sections::AppliqueColoring

namespace Pigmo::Sections::AnimatedColoring {
struct LevelBlock {
    std::string Name;
    Engine::AssetRef MinigamesBlockConfig;
    Engine::AssetRef FillTemplate;
    void Read(Engine::FieldReader& r) {
        r("Name", Name)("MinigamesBlockConfig", MinigamesBlockConfig)("FillTemplate", FillTemplate);
    }
};
class AnimatedColoringCollection : public Engine::Asset {
public:
    std::vector<LevelBlock> _levels;
    const std::vector<LevelBlock>& Levels() const { return _levels; }
    void Read(Engine::FieldReader& r) { r("_levels", _levels); }
};
}  // namespace Pigmo::Sections::AnimatedColoring

namespace Pigmo::Sections {
void RegisterSectionAssetTypes();
}
