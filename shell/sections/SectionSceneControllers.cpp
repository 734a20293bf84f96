#include "shell/sections/SectionSceneControllers.h"

#include "engine/assets/ConfigReader.h"
#include "engine/scene/GameObject.h"
#include "shell/assets/AssetsController.h"

namespace Pigmo::Sections {

std::vector<SectionLevel> LevelsOfRows(const Detail::RowsCollection* collection) {
    std::vector<SectionLevel> out;
    if (!collection) return out;
    for (size_t r = 0; r < collection->_levelRows.size(); ++r) {
        auto& row = collection->_levelRows[r].Levels;
        for (size_t i = 0; i < row.size(); ++i) {
            SectionLevel l;
            l.block = row[i].MinigamesBlockConfig;
            l.fillMap = row[i].TextureRLEAsset;
            l.container = int(r);
            l.row = int(r);
            l.indexInRow = int(i);
            out.push_back(std::move(l));
        }
    }
    return out;
}

std::vector<SectionLevel> LevelsOfList(const Detail::ListCollection* collection) {
    std::vector<SectionLevel> out;
    if (!collection) return out;
    for (size_t i = 0; i < collection->_levels.size(); ++i) {
        SectionLevel l;
        l.block = collection->_levels[i].MinigamesBlockConfig;
        l.fillMap = collection->_levels[i].TextureRLEAsset;
        l.container = int(i & 1);
        l.indexInRow = int(i);
        out.push_back(std::move(l));
    }
    return out;
}

void RegisterSectionAssetTypes() {
    Engine::ConfigRegistry::Register<StaticColoring::StaticColoringCollection>("StaticColoringCollection");
    Engine::ConfigRegistry::Register<NumberColoring::NumberColoringCollection>("NumberColoringCollection");
    Engine::ConfigRegistry::Register<MusicColoring::MusicColoringCollection>("MusicColoringCollection");
    Engine::ConfigRegistry::Register<AppliqueColoring::AppliqueColoringNumberCollection>("AppliqueColoringNumberCollection");
    Engine::ConfigRegistry::Register<AnimatedColoring::AnimatedColoringCollection>("AnimatedColoringCollection");
}

}  // namespace Pigmo::Sections

namespace Pigmo::Sections::AppliqueColoring {

void AppliqueColoringNumberSectionSceneController::OnButtonCreated(Engine::GameObject& button, const SectionLevel& level) {
    auto* left = button.transform()->Find("LinkLeft");
    auto* right = button.transform()->Find("LinkRight");
    if (left) left->gameObject()->SetActive(true);
    if (right) right->gameObject()->SetActive(true);
    if (level.row == 1) {
        if (left) left->gameObject()->SetActive(false);
        if (right) right->gameObject()->SetActive(false);
    } else if (level.indexInRow == 0 && left) {
        left->gameObject()->SetActive(false);
    }
}

}  // namespace Pigmo::Sections::AppliqueColoring

namespace Pigmo::Sections::AnimatedColoring {

std::vector<SectionLevel> AnimatedColoringSectionSceneController::Levels() const {
    std::vector<SectionLevel> out;
    if (!_collection) return out;
    for (size_t i = 0; i < _collection->_levels.size(); ++i) {
        SectionLevel l;
        l.block = _collection->_levels[i].MinigamesBlockConfig;
        l.name = _collection->_levels[i].Name;
        l.fillTemplate = _collection->_levels[i].FillTemplate;
        l.container = int(i & 1);
        l.indexInRow = int(i);
        out.push_back(std::move(l));
    }
    return out;
}

Tavo::Core::Asyncs::Promise<> AnimatedColoringSectionSceneController::LoadPreview(Engine::GameObject& buttonObject,
                                                                                  SectionLevel level) {
    Engine::Ref<Engine::GameObject> button(&buttonObject);
    if (level.fillTemplate && !level.fillTemplate.asset() && _assetsController) {
        _addressableAssets.push_back(level.fillTemplate);
        co_await _assetsController->LoadAsset<Engine::Asset>(level.fillTemplate);
    }
    if (!button) co_return;
    if (auto* loading = button->transform()->Find(kLoadingPath)) loading->gameObject()->SetActive(false);
}

}  // namespace Pigmo::Sections::AnimatedColoring
